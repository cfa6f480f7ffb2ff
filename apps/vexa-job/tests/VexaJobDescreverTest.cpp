// What --describe says of a class's parameters holds when the class runs: every
// class --list lists runs on the demo database with exactly the parameters its
// --describe marks required (always, or under a condition it names), each
// valued by its default or from the demo, and no run is refused for a required
// parameter left out. A run may still fail for other reasons (a question
// answered "Não", a period already posted, a dialog the job cannot show).

#include "NesquemaAdministrador.h"
#include "TnDMConexao.h"
#include "VexaJob.h"
#include "VexaPacotes.h"
#include "VexaTestEsquema.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// One parameter as --describe prints it.
struct TItemDescrito {
    QString Alias;
    QStringList Detalhes;   // kind; "obrigatório"; "padrão: x"; ...
    QStringList Codigos;    // a combo's or check list's codes
    QString Dicionario;     // "códigos de X"
    bool DaExecucao = false;
};

QList<TItemDescrito> LerDescricao(const QString &texto)
{
    QList<TItemDescrito> itens;
    for (const QString &linha : texto.split(QLatin1Char('\n'))) {
        if (linha.startsWith(QStringLiteral("      ")) && !itens.isEmpty())
            itens.last().Codigos << linha.trimmed().section(QStringLiteral(" = "), 0, 0);
        else if (linha.startsWith(QStringLiteral("    códigos de ")) && !itens.isEmpty())
            itens.last().Dicionario = linha.mid(15).trimmed().toUpper();
        else if (linha.startsWith(QStringLiteral("    a empresa de --company")) && !itens.isEmpty())
            itens.last().DaExecucao = true;
        else if (linha.startsWith(QStringLiteral("    ")) && !itens.isEmpty() && itens.last().Detalhes.isEmpty())
            itens.last().Detalhes = linha.trimmed().split(QStringLiteral("; "));
        else if (linha.startsWith(QStringLiteral("  ")) && !linha.startsWith(QStringLiteral("   ")))
            itens << TItemDescrito{.Alias = linha.trimmed().section(QLatin1Char(':'), 0, 0)};
    }
    return itens;
}

bool Obrigatorio(const TItemDescrito &item)
{
    return std::any_of(item.Detalhes.begin(), item.Detalhes.end(),
                       [](const QString &d) { return d.startsWith(QStringLiteral("obrigatório")); });
}

class DescreverNoDemo : public VexaTest::TesteEsquemaDemo {
protected:
    void SetUp() override
    {
        TesteEsquemaDemo::SetUp();
        NesquemaAdministrador::CriarAdministrador(Conexao(), QStringLiteral("admin"), QStringLiteral("s3nha-Varre"));
        qputenv("VEXA_PASSWORD", "s3nha-Varre");
    }
    void TearDown() override
    {
        qunsetenv("VEXA_PASSWORD");
        Conexao().TornarAtual();
        TesteEsquemaDemo::TearDown();
    }

    struct TSaida {
        int Status;
        QString Texto;
    };
    // vexa-job in this process, as the user types it.
    TSaida Job(const QStringList &args)
    {
        QString saida, erros;
        QTextStream s(&saida), e(&erros);
        const int status = VexaJob::Executar(
            QStringList{QStringLiteral("vexa-job"), QStringLiteral("--db"), Configuracao(), QStringLiteral("--user"),
                        QStringLiteral("admin")}
                + args,
            s, e, VexaPacotes());
        s.flush();
        e.flush();
        Conexao().TornarAtual();
        return {status, saida + erros};
    }
};

} // namespace

TEST_F(DescreverNoDemo, CadaClasseRodaComOsObrigatoriosQueDescreve)
{
    // Codes of the demo for the lookups a required parameter names.
    const QMap<QString, QString> doDemo{
        {QStringLiteral("CODIGOEMPRESA"), QStringLiteral("1")},
        {QStringLiteral("CODIGOESTAB"), QStringLiteral("1")},
        // An asset (number 9) whose corporate configuration depreciates in a straight line.
        {QStringLiteral("CODIGOBEM"), QStringLiteral("11")},
        {QStringLiteral("NUMEROBEM"), QStringLiteral("9")},
        {QStringLiteral("CODIGOCENTROCUSTO"), QStringLiteral("11")},
        {QStringLiteral("CODIGOLOCALFISICO"), QStringLiteral("3")},
        {QStringLiteral("CONTACTB"), QStringLiteral("201")},
        {QStringLiteral("CONTACTBIMOB"), QStringLiteral("201")},
        {QStringLiteral("CODIGOTABCTBPAT"), QStringLiteral("201")},
        {QStringLiteral("CODIGOPATRIMONIOOBJCTB"), QStringLiteral("1")},
        {QStringLiteral("CODIGOCONTROLEBAIXA"), QStringLiteral("101")},
        {QStringLiteral("CODIGOCONTROLETRANSF"), QStringLiteral("102")},
        // The demo has none: the run refuses the code, not the missing parameter.
        {QStringLiteral("CODIGOREAVALIACAO"), QStringLiteral("1")},
    };
    QTemporaryDir pasta;
    const TSaida lista = Job({QStringLiteral("--list")});
    ASSERT_EQ(lista.Status, 0) << lista.Texto.toStdString();
    QStringList problemas;
    int rodadas = 0;
    for (const QString &linha : lista.Texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString classe = linha.section(QLatin1Char('\t'), 0, 0).trimmed();
        const TSaida descricao = Job({QStringLiteral("--describe"), classe});
        // Abstract classes and table modules are not run.
        if (descricao.Status != 0)
            continue;
        QStringList args{QStringLiteral("--company"), QStringLiteral("1"), classe};
        for (const TItemDescrito &item : LerDescricao(descricao.Texto)) {
            if (!Obrigatorio(item) || item.DaExecucao)
                continue;
            QString valor;
            const QString tipo = item.Detalhes.value(0);
            for (const QString &d : item.Detalhes)
                if (d.startsWith(QStringLiteral("padrão: ")))
                    valor = d.mid(8);
            if (!valor.isEmpty()) {
                // The default the panel holds, given as typed.
            } else if (!item.Codigos.isEmpty())
                valor = item.Codigos.first();
            else if (tipo.startsWith(QStringLiteral("data")))
                valor = QStringLiteral("28/02/2026");
            else if (tipo.startsWith(QStringLiteral("mês/ano")))
                valor = QStringLiteral("02/2026");
            else if (tipo.startsWith(QStringLiteral("número")))
                valor = QStringLiteral("1");
            else if (tipo.startsWith(QStringLiteral("sim/não")))
                valor = QStringLiteral("0");
            else if (tipo == QStringLiteral("arquivo a gravar"))
                valor = pasta.filePath(classe + QLatin1Char('-') + item.Alias + QStringLiteral(".txt"));
            else if (tipo == QStringLiteral("pasta"))
                valor = pasta.path();
            else if (tipo == QStringLiteral("texto"))
                valor = QStringLiteral("Varredura");
            else if (doDemo.contains(item.Dicionario))
                valor = doDemo.value(item.Dicionario);
            else {
                problemas << QStringLiteral("%1: sem valor do demo para %2 (%3 %4)")
                                 .arg(classe, item.Alias, tipo, item.Dicionario);
                continue;
            }
            args << item.Alias + QLatin1Char('=') + valor;
        }
        const TSaida r = Job(args);
        ++rodadas;
        if (r.Texto.contains(QStringLiteral("Falta o parâmetro obrigatório")))
            problemas << args.join(QLatin1Char(' ')) + QStringLiteral(": ") + r.Texto.trimmed();
    }
    EXPECT_GE(rodadas, 100);
    EXPECT_EQ(problemas.join(QLatin1Char('\n')).toStdString(), "");
}

// Under each parameter: what its codes are (an asset's code is not the number
// the reports show) and when it is required.
TEST_F(DescreverNoDemo, DizOQueCadaParametroRecebeEQuandoEObrigatorio)
{
    const QString codigoDoBem = QStringLiteral(
        "o código interno do bem, não o \"Número do Bem\" que os relatórios mostram: no CSV da relação geral de bens "
        "(TVexaDPRelacGeralBemContaContabil), a coluna \"Chave do Lançamento\"");
    const struct {
        const char *Classe, *Alias;
        QString Detalhe;
    } casos[] = {
        {"TVexaDPBaixarPatBem", "pCodigoBem", codigoDoBem},
        {"TVexaDPTransferirPatBemLote", "pCodigoBem", codigoDoBem},
        {"TVexaDPCustoAtribuido", "pVidaUtil",
         QStringLiteral("obrigatório quando a configuração societária do bem deprecia em linha reta, decrescente ou "
                        "crescente")},
        {"TVexaDPAglutinarBem", "pCentroCusto", QStringLiteral("obrigatório quando a empresa utiliza centro de custo")},
    };
    for (const auto &c : casos) {
        const TSaida r = Job({QStringLiteral("--describe"), QLatin1String(c.Classe)});
        ASSERT_EQ(r.Status, 0) << r.Texto.toStdString();
        // The item's lines: from its own to the next item's.
        const QString inicio = QStringLiteral("\n  %1:").arg(QLatin1String(c.Alias));
        const qsizetype de = r.Texto.indexOf(inicio);
        ASSERT_GE(de, 0) << c.Classe << ' ' << c.Alias << '\n' << r.Texto.toStdString();
        static const QRegularExpression proximo(QStringLiteral("\n  \\S"));
        const qsizetype ate = r.Texto.indexOf(proximo, de + 1);
        EXPECT_TRUE(r.Texto.mid(de, ate < 0 ? -1 : ate - de).contains(c.Detalhe))
            << c.Classe << ' ' << c.Alias << '\n' << r.Texto.toStdString();
    }
}
