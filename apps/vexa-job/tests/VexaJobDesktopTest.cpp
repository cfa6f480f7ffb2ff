// The desktop's "Imprimir PDF" and "Exportar CSV" write what vexa-job writes for
// the parameters the report names: the query's form is opened offscreen over
// the demo database with every package loaded, its panel filled as the job's
// command line fills it, and its files are compared with those vexa-job writes
// for the same parameters in the same sitting (the PDFs as text, but for the
// instant of issue).

#include "Ndireito.h"
#include "NesquemaAdministrador.h"
#include "Nutilform.h"
#include "Nutilformprocesso.h"
#include "TnDMPowerParam.h"
#include "TnFrmPowerParam.h"
#include "TnMsgTreeLista.h"
#include "TnPainelParametros.h"
#include "TnPowerParam.h"
#include "TnSelecao.h"
#include "VexaPacotes.h"
#include "VexaTestEsquema.h"
#include "VexaTestProcesso.h"
#include "VexaTestRespostas.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

using TValores = QList<QPair<QString, QString>>;

class DesktopComoJob : public VexaTest::TesteEsquemaDemo {
protected:
    static void SetUpTestSuite() { VexaTest::CarregarPacotesConstruidos(VexaPacotes()); }
    void SetUp() override
    {
        TesteEsquemaDemo::SetUp();
        NesquemaAdministrador::CriarAdministrador(Conexao(), QStringLiteral("admin"), QStringLiteral("s3nha-Forte"));
        Ndireito::LoginLocal(QStringLiteral("admin"));
        Selecao().SetCodigoEmpresa(1);
        Nutilformprocesso::InstalarFormsProcesso();
        FEscolhaAnterior = TnFrmPowerParam::SetEscolhaArquivo(
            [this](const QString &, const QString &, const QString &filtro) {
                return FPasta.filePath(filtro.startsWith(QLatin1String("PDF")) ? QStringLiteral("desktop.pdf")
                                                                                : QStringLiteral("desktop.csv"));
            });
    }
    void TearDown() override
    {
        TnFrmPowerParam::SetEscolhaArquivo(FEscolhaAnterior);
        Nutilform::DestruirTodosDM();
        Ndireito::Logout();
        Selecao().LimparEmpresa();
        TesteEsquemaDemo::TearDown();
    }

    // vexa-job as a user types it; the files it names as written.
    QStringList Job(const QString &classe, const TValores &valores, const QStringList &opcoes = {})
    {
        QStringList args{QStringLiteral("--db"),      Configuracao(),          QStringLiteral("--user"),
                         QStringLiteral("admin"),     QStringLiteral("--company"), QStringLiteral("1")};
        args << opcoes << classe;
        for (const auto &[alias, valor] : valores)
            args << alias + QLatin1Char('=') + valor;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("VEXA_PASSWORD"), QStringLiteral("s3nha-Forte"));
        QProcess p;
        p.setProcessEnvironment(ambiente);
        p.start(QStringLiteral(VEXA_JOB_PROGRAMA), args);
        p.waitForFinished(-1);
        const QString saida = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_EQ(p.exitCode(), 0) << saida.toStdString() << p.readAllStandardError().toStdString();
        QStringList gravados;
        static const QRegularExpression gravado(QStringLiteral("^Arquivo gravado: (.*)$"),
                                                QRegularExpression::MultilineOption);
        for (auto it = gravado.globalMatch(saida); it.hasNext();)
            gravados << it.next().captured(1);
        return gravados;
    }

    // The class's form as it opens, its panel filled as vexa-job fills it (the
    // company of --company).
    std::unique_ptr<TnFrmPowerParam> Form(const QString &classe, const TValores &valores)
    {
        FDm = Nutilform::CriarDMNovo(classe);
        auto *dm = qobject_cast<TnDMPowerParam *>(FDm.get());
        EXPECT_NE(dm, nullptr);
        std::unique_ptr<TnFrmPowerParam> form(Nutilformprocesso::CriarFormProcesso(dm, nullptr));
        TValores todos = valores;
        if (dm->npqPowerParam->Find(QStringLiteral("pCodigoEmpresa")))
            todos.prepend({QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")});
        Preencher(*form, todos);
        return form;
    }
    static void Preencher(TnFrmPowerParam &form, const TValores &valores)
    {
        form.DM()->npqPowerParam->PreencherComoUsuario(valores);
        form.Parametros()->Ler();
    }
    // A tool bar button pressed; each file written named by the message.
    static void Pressionar(TnFrmPowerParam &form, const char *acao)
    {
        VexaTest::Respostas r;
        r.EsperarContendo(QStringLiteral("Arquivo gravado: "), 0);
        form.Acao(QLatin1String(acao))->trigger();
    }

    TnFrmPowerParam::EscolhaArquivo FEscolhaAnterior;
    TnDMPtr FDm;
    QTemporaryDir FPasta;
};

// The PDF's text, the instant of issue left out.
QString TextoDoPdf(const QString &arquivo)
{
    QProcess texto;
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    texto.waitForFinished(-1);
    static const QRegularExpression emissao(QStringLiteral("Emissão: \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d"));
    return QString::fromUtf8(texto.readAllStandardOutput()).replace(emissao, QStringLiteral("Emissão:"));
}

QByteArray Conteudo(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(sem arquivo)");
}

} // namespace

// Ledger by account run for the fiscal charges, switched to the corporate ones
// and printed without a run: the PDF holds the corporate figures its heading
// names, as vexa-job prints them.
TEST_F(DesktopComoJob, ImpressaoMostraOsValoresDosParametrosQueNomeia)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty());
    Job(QStringLiteral("TVexaDPRecalculoEncargo"), {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
                                                    {QStringLiteral("pCodigoBem"), QStringLiteral("1..999")},
                                                    {QStringLiteral("pPeriodoInicial"), QStringLiteral("01/2019")}});
    const QString classe = QStringLiteral("TVexaDPRazaoContaCtb");
    const TValores periodo{{QStringLiteral("pDataInicial"), QStringLiteral("01/02/2026")},
                           {QStringLiteral("pDataFinal"), QStringLiteral("28/02/2026")}};
    const TValores fiscal = periodo + TValores{{QStringLiteral("pTipoEncargo"), QStringLiteral("0")}};
    const TValores societario = periodo + TValores{{QStringLiteral("pTipoEncargo"), QStringLiteral("1")}};
    const QString jobFiscal = FPasta.filePath(QStringLiteral("fiscal.pdf"));
    const QString jobSocietario = FPasta.filePath(QStringLiteral("societario.pdf"));
    Job(classe, fiscal, {QStringLiteral("--pdf"), jobFiscal});
    Job(classe, societario, {QStringLiteral("--pdf"), jobSocietario});
    // The two books differ in the month: the case tells them apart.
    ASSERT_NE(TextoDoPdf(jobFiscal).section(QStringLiteral("Emissão:"), 1),
              TextoDoPdf(jobSocietario).section(QStringLiteral("Emissão:"), 1));

    auto form = Form(classe, fiscal);
    ASSERT_TRUE(form->Executar());
    Preencher(*form, {{QStringLiteral("pTipoEncargo"), QStringLiteral("1")}});
    Pressionar(*form, "actImprimirPDF");
    const QString texto = TextoDoPdf(FPasta.filePath(QStringLiteral("desktop.pdf")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Tipo de Encargo: Societario"))) << texto.toStdString();
    EXPECT_EQ(texto.toStdString(), TextoDoPdf(jobSocietario).toStdString());
}

namespace {

// The queries whose results fill several tabs, with their parameters on the demo.
struct CasoAbas {
    const char *Classe;
    TValores Valores;
};
const CasoAbas CasosAbas[] = {
    {"TVexaDPConsultaLancamentosContabeis",
     {{"pPeriodoInicial", "01/2026"}, {"pPeriodoFinal", "01/2026"}, {"pTipoLancamento", "LN;LF;LS"}}},
    {"TVexaDPConsultaBen", {{"pCodigoBem", "3"}}},
    {"TVexaDPAuditoriaPatrimonial", {{"pAuditoria", "2;3;5;6;7;8"}}},
    {"TVexaDPConsultaAglutinado", {{"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/12/2026"}}},
    {"TVexaDPConsultaItem", {{"pDataInicial", "01/01/2020"}, {"pDataFinal", "31/12/2026"}}},
};

} // namespace

// Run, the last tab shown, printed and exported: one PDF with every tab that
// has rows and one CSV per tab, named and filled as vexa-job's.
TEST_F(DesktopComoJob, ConsultaDeVariasAbasGravaTodasComoOJob)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty());
    for (const CasoAbas &c : CasosAbas) {
        SCOPED_TRACE(c.Classe);
        const QString classe = QLatin1String(c.Classe);
        QDir(FPasta.path()).removeRecursively();
        QDir().mkpath(FPasta.path());
        const QString job = FPasta.filePath(QStringLiteral("job"));
        const QStringList gravados = Job(classe, c.Valores,
                                         {QStringLiteral("--pdf"), job + QStringLiteral(".pdf"), QStringLiteral("--csv"),
                                          job + QStringLiteral(".csv")});
        QStringList partes;
        for (const QString &arquivo : gravados)
            if (arquivo.endsWith(QLatin1String(".csv")))
                partes << QFileInfo(arquivo).fileName().mid(3);   // "-Bens.csv"
        ASSERT_FALSE(partes.isEmpty()) << gravados.join(' ').toStdString();

        auto form = Form(classe, c.Valores);
        {
            VexaTest::Respostas r;
            ASSERT_TRUE(form->Executar()) << form->DM()->GetMsgTreeLista()->Texto().toStdString();
        }
        for (QTabWidget *abas : form->findChildren<QTabWidget *>())
            abas->setCurrentIndex(abas->count() - 1);
        Pressionar(*form, "actExportarCSV");
        Pressionar(*form, "actImprimirPDF");
        QStringList desktop = QDir(FPasta.path()).entryList({QStringLiteral("desktop-*.csv")}, QDir::Files, QDir::Name);
        for (QString &arquivo : desktop)
            arquivo = arquivo.mid(7);
        QStringList esperadas = partes;
        esperadas.sort();
        EXPECT_EQ(desktop, esperadas);
        for (const QString &parte : std::as_const(partes))
            EXPECT_EQ(Conteudo(FPasta.filePath(QStringLiteral("desktop") + parte)),
                      Conteudo(FPasta.filePath(QStringLiteral("job") + parte)))
                << parte.toStdString();
        EXPECT_EQ(TextoDoPdf(FPasta.filePath(QStringLiteral("desktop.pdf"))).toStdString(),
                  TextoDoPdf(job + QStringLiteral(".pdf")).toStdString());
    }
}
