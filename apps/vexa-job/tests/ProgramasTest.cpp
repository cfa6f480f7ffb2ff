// The three programs answer --version and refuse an unknown option alike, in
// Portuguese and before touching any database or display; the desktop started
// without a display says it needs one.

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

TEST(Programas, VersaoEOpcaoDesconhecida)
{
    struct Caso {
        const char *Programa;
        const char *Opcao;
        int Status;
        const char *Saida;   // the start of stdout (empty: nothing on it)
        const char *Erro;    // a part of stderr
    };
    const Caso casos[] = {
        {VEXA_JOB_ENTREGUE, "--version", 0, "vexa-job ", ""},
        {VEXA_JOB_ENTREGUE, "--frobnicar", 2, "", "Opção desconhecida 'frobnicar'."},
        {VEXA_DB_PROGRAMA, "--version", 0, "vexa-db ", ""},
        {VEXA_DB_PROGRAMA, "--frobnicar", 2, "", "Opção desconhecida 'frobnicar'."},
        {VEXA_DB_PROGRAMA, "--admin-password=x", 2, "", "Opção desconhecida 'admin-password'."},
#ifdef VEXA_DESKTOP
        {VEXA_DESKTOP, "--version", 0, "vexa ", ""},
        {VEXA_DESKTOP, "--frobnicar", 2, "", "Opção desconhecida: --frobnicar"},
        {VEXA_DESKTOP, "--help", 0, "Uso: vexa [opções]", ""},
        // The desktop itself needs a display: said in Portuguese, not Qt's abort.
        {VEXA_DESKTOP, "--db=sqlite:nenhum.db", 2, "", "O vexa precisa de uma sessão gráfica"},
#endif
    };
    // No database, no display: the answer comes first.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    for (const char *variavel : {"VEXA_DB", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
        ambiente.remove(QString::fromLatin1(variavel));
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.Programa) + " " + c.Opcao);
        QProcess p;
        p.setProcessEnvironment(ambiente);
        p.start(QString::fromUtf8(c.Programa), {QString::fromUtf8(c.Opcao)});
        ASSERT_TRUE(p.waitForFinished(-1));
        const QString saida = QString::fromUtf8(p.readAllStandardOutput());
        const QString erros = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), c.Status) << erros.toStdString();
        if (*c.Saida)
            EXPECT_TRUE(saida.startsWith(QString::fromUtf8(c.Saida))) << saida.toStdString();
        else
            EXPECT_EQ(saida, QString());
        EXPECT_TRUE(erros.contains(QString::fromUtf8(c.Erro))) << erros.toStdString();
        if (c.Status == 0)
            EXPECT_EQ(erros, QString());   // nothing else said: no warning of Qt's
    }
}

} // namespace
