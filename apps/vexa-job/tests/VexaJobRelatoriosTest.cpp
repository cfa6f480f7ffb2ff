// Every query and report prints and exports on the demo data as a user runs
// them with vexa-job: the demo's charges recalculated first (as scripts/run
// does), then each class with --pdf and --csv: the run succeeds, the PDF shows
// every figure whole (nothing elided), and each CSV written holds rows.

#include "NesquemaAdministrador.h"
#include "VexaTestEsquema.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class RelatoriosDemo : public VexaTest::TesteEsquemaDemo {
protected:
    void SetUp() override
    {
        TesteEsquemaDemo::SetUp();
        NesquemaAdministrador::CriarAdministrador(Conexao(), QStringLiteral("admin"), QStringLiteral("s3nha-Forte"));
    }

    struct Resultado {
        int Status;
        QString Saida;
        QString Erros;
    };
    Resultado Rodar(const QStringList &args)
    {
        QStringList todos{QStringLiteral("--db"), Configuracao(), QStringLiteral("--user"), QStringLiteral("admin")};
        todos << args;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("VEXA_PASSWORD"), QStringLiteral("s3nha-Forte"));
        QProcess p;
        p.setProcessEnvironment(ambiente);
        p.start(QStringLiteral(VEXA_JOB_PROGRAMA), todos);
        p.waitForFinished(-1);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    QTemporaryDir FPasta;
};

QString TextoDoPdf(const QString &arquivo)
{
    QProcess texto;
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    texto.waitForFinished(-1);
    return QString::fromUtf8(texto.readAllStandardOutput());
}

int LinhasDoArquivo(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return int(f.readAll().count("\r\n"));
}

struct Caso {
    const char *Classe;
    QStringList Parametros;
    // False where the demo holds nothing the query lists: its CSV has its
    // labels only.
    bool ComLinhas = true;
};

// The queries and reports with their parameters on the demo (company 1).
const Caso Casos[] = {
    {"TVexaDPAuditoriaPat", {"pCodigoEstab=1", "pDataInicial=01/01/2025", "pDataFinal=31/12/2025", "pAuditoria=1"}, false},
    {"TVexaDPAuditoriaPatrimonial", {"pAuditoria=2;3;5;6;7;8"}},
    {"TVexaDPComparativoDepreciacoes", {"pPeriodoInicial=01/2025", "pPeriodoFinal=12/2025"}},
    {"TVexaDPConsultaAglutinacao", {"pDataInicial=01/01/2025", "pDataFinal=31/12/2026"}},
    {"TVexaDPConsultaAglutinado", {"pDataInicial=01/01/2025", "pDataFinal=31/12/2026"}},
    {"TVexaDPConsultaAquisicaoPeriodo", {"pDataInicial=01/01/2025", "pDataFinal=31/12/2025"}},
    {"TVexaDPConsultaBaixasBem", {"pCodigoBem=21"}},
    {"TVexaDPConsultaBaixasPeriodo", {"pDataInicial=01/01/2026", "pDataFinal=31/01/2026"}},
    {"TVexaDPConsultaBen", {"pCodigoBem=3"}},
    {"TVexaDPConsultaBensAtivos", {"pPeriodo=01/2026"}},
    {"TVexaDPConsultaBensDepreciados", {"pDataInicial=01/01/2020", "pDataFinal=31/12/2026"}},
    {"TVexaDPConsultaCreditosDACON", {"pPeriodo=01/2026"}},
    {"TVexaDPConsultaCustoAtribuido", {"pDataInicial=01/01/2020", "pDataFinal=31/12/2026"}, false},
    {"TVexaDPConsultaEncargos", {"pPeriodo=01/2026"}},
    {"TVexaDPConsultaEncargosBem", {"pCodigoBem=3"}},
    {"TVexaDPConsultaHistoricoConversao", {}, false},
    {"TVexaDPConsultaItem", {"pDataInicial=01/01/2020", "pDataFinal=31/12/2026"}},
    {"TVexaDPConsultaLancamentosContabeis", {"pPeriodoInicial=01/2026", "pPeriodoFinal=01/2026", "pTipoLancamento=LN;LF;LS"}},
    {"TVexaDPConsultaPeriodoApurado", {"pDataInicial=01/01/2020", "pDataFinal=31/12/2026"}},
    {"TVexaDPConsultaPeriodoContabilizado", {"pCodigoEstab=1", "pPeriodoInicial=01/2025", "pPeriodoFinal=12/2026"}, false},
    {"TVexaDPConsultaPersonalizada", {"pConsulta=1"}},
    {"TVexaDPConsultaTransCCtb", {"pDataInicial=01/01/2020", "pDataFinal=31/12/2026"}},
    {"TVexaDPConsultaTransCCusto", {"pDataInicial=01/01/2020", "pDataFinal=31/12/2026"}, false},
    {"TVexaDPConsultaTransLFisico", {"pDataInicial=01/01/2020", "pDataFinal=31/12/2026"}},
    {"TVexaDPConsultaTransferenciasBem", {"pCodigoBem=29"}},
    {"TVexaDPConsultaTransferenciasPeriodo", {"pDataInicial=01/01/2025", "pDataFinal=31/12/2026"}},
    {"TVexaDPMovimentacaoGeral", {"pDataInicial=01/01/2025", "pDataFinal=31/12/2025"}},
    {"TVexaDPRazaoCentroCusto", {"pDataInicial=01/01/2025", "pDataFinal=31/12/2025"}},
    {"TVexaDPRazaoContaCtb", {"pDataInicial=01/01/2025", "pDataFinal=31/12/2025"}},
    {"TVexaDPRazaoLocalFisico", {"pDataInicial=01/01/2025", "pDataFinal=31/12/2025"}},
    {"TVexaDPRelacBensTransfCentroCusto", {"pDataInicial=01/01/2025", "pDataFinal=31/12/2026"}},
    {"TVexaDPRelacBensTransfContaContabil", {"pDataInicial=01/01/2025", "pDataFinal=31/12/2026"}},
    {"TVexaDPRelacBensTransfLocalFisico", {"pDataInicial=01/01/2025", "pDataFinal=31/12/2026"}},
    {"TVexaDPRelacGeralBemCentroCusto",
     {"pDataInicial=01/01/2026", "pDataFinal=31/01/2026", "pDataAquisicaoInicial=01/01/2000",
      "pDataAquisicaoFinal=31/12/2026", "pModelo=0", "pRelacionarContaCtb=1"}},
    {"TVexaDPRelacGeralBemContaContabil",
     {"pDataInicial=01/01/2026", "pDataFinal=31/01/2026", "pDataAquisicaoInicial=01/01/2000",
      "pDataAquisicaoFinal=31/12/2026"}},
    {"TVexaDPRelacGeralBemLocalFisico",
     {"pDataInicial=01/01/2026", "pDataFinal=31/01/2026", "pDataAquisicaoInicial=01/01/2000",
      "pDataAquisicaoFinal=31/12/2026", "pModelo=1", "pRelacionarContaCtb=0", "pCodigoLocal=1..99999"}},
};

// Classes of those families that print nowhere here: abstract bases, and the
// interactive one that only the desktop runs.
const char *const Fora[] = {"TVexaDPRazao", "TVexaDPRelacBensTransf", "TVexaDPRelacGeralBem",
                            "TVexaDPConsultaTransferencia", "TVexaDPRELACBEMLCTOCTB"};

} // namespace

TEST_F(RelatoriosDemo, CadaConsultaImprimeEExporta)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        << "poppler-utils is needed (scripts/setup)";
    // Every query and report of the menu has its case.
    const Resultado lista = Rodar({QStringLiteral("--list")});
    ASSERT_EQ(lista.Status, 0) << lista.Erros.toStdString();
    QSet<QString> conhecidas;
    for (const Caso &c : Casos)
        conhecidas << QLatin1String(c.Classe);
    for (const char *c : Fora)
        conhecidas << QLatin1String(c);
    const QRegularExpression familias(
        QStringLiteral("^TVexaDP(Consulta|Relac|RELAC|Razao|Comparativo|Movimentacao|Auditoria)"));
    for (const QString &linha : lista.Saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString classe = linha.section(QLatin1Char('\t'), 0, 0);
        if (familias.match(classe).hasMatch())
            EXPECT_TRUE(conhecidas.contains(classe)) << classe.toStdString() << " has no case";
    }

    const QStringList empresa{QStringLiteral("--company"), QStringLiteral("1")};
    const Resultado calculo = Rodar(empresa + QStringList{QStringLiteral("TVexaDPRecalculoEncargo"),
                                                          QStringLiteral("pCodigoEmpresa=1"), QStringLiteral("pCodigoBem=1..999"),
                                                          QStringLiteral("pPeriodoInicial=01/2019")});
    ASSERT_EQ(calculo.Status, 0) << calculo.Erros.toStdString();

    const QRegularExpression gravado(QStringLiteral("^Arquivo gravado: (.*)$"), QRegularExpression::MultilineOption);
    for (const Caso &c : Casos) {
        SCOPED_TRACE(c.Classe);
        const QString base = FPasta.filePath(QLatin1String(c.Classe));
        const Resultado r = Rodar(empresa + QStringList{QStringLiteral("--pdf"), base + QStringLiteral(".pdf"),
                                                        QStringLiteral("--csv"), base + QStringLiteral(".csv"),
                                                        QLatin1String(c.Classe)}
                                  + c.Parametros);
        ASSERT_EQ(r.Status, 0) << r.Erros.toStdString() << r.Saida.toStdString();
        QStringList csv;
        for (auto it = gravado.globalMatch(r.Saida); it.hasNext();) {
            const QString arquivo = it.next().captured(1);
            if (arquivo.endsWith(QLatin1String(".csv")))
                csv << arquivo;
        }
        ASSERT_FALSE(csv.isEmpty()) << r.Saida.toStdString();
        for (const QString &arquivo : csv)
            EXPECT_GE(LinhasDoArquivo(arquivo), c.ComLinhas ? 2 : 1) << arquivo.toStdString();
        const QString texto = TextoDoPdf(base + QStringLiteral(".pdf"));
        EXPECT_FALSE(texto.trimmed().isEmpty());
        EXPECT_FALSE(texto.contains(QStringLiteral("…"))) << texto.toStdString();
        // The company once a page, in the heading: not again among the parameters.
        EXPECT_EQ(texto.count(QStringLiteral("Empresa: ")), texto.count(QRegularExpression(QStringLiteral("Página \\d+ de"))));
    }
}
