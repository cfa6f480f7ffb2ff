// Every query and report prints and exports on the demo data as a user runs
// them with vexa-job: the demo's charges recalculated first (as scripts/run
// does), then each class with --pdf and --csv: the run succeeds, the PDF shows
// every figure whole (nothing elided), each CSV written holds rows, and both
// read as a user reads them: every column with a caption of its own, codes
// kept as text, each page with the period and the row's key, the totals as
// rows, the tabs of one query joined by one key.

#include "NesquemaAdministrador.h"
#include "TLeitorSQL.h"
#include "VexaTestEsquema.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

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

// A CSV as a spreadsheet reads it: its lines (Windows-1252) split at ";",
// quoted values unquoted.
QList<QStringList> LerCsv(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringDecoder cp1252("windows-1252");
    const QString texto = cp1252(f.readAll());
    QList<QStringList> linhas;
    for (const QString &linha : texto.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        QStringList valores{QString()};
        bool aspas = false;
        for (qsizetype i = 0; i < linha.size(); ++i) {
            const QChar c = linha.at(i);
            if (aspas && c == QLatin1Char('"') && i + 1 < linha.size() && linha.at(i + 1) == QLatin1Char('"'))
                valores.last() += linha.at(++i);
            else if (c == QLatin1Char('"'))
                aspas = !aspas;
            else if (c == QLatin1Char(';') && !aspas)
                valores << QString();
            else
                valores.last() += c;
        }
        linhas << valores;
    }
    return linhas;
}

// The values of a column (by its label) on the rows of a kind (any kind when
// empty); empty when the CSV has no such column.
QStringList Coluna(const QList<QStringList> &csv, const QString &rotulo, const QString &tipo = QString())
{
    if (csv.isEmpty())
        return {};
    const qsizetype i = csv.first().indexOf(rotulo), t = csv.first().indexOf(QStringLiteral("TipoRegistro"));
    QStringList valores;
    for (qsizetype l = 1; i >= 0 && l < csv.size(); ++l)
        if (tipo.isEmpty() || (t >= 0 && csv[l].value(t) == tipo))
            valores << csv[l].value(i);
    return valores;
}

struct Caso {
    const char *Classe;
    QStringList Parametros;
    // False where the demo holds nothing the query lists: its CSV has its
    // labels only.
    bool ComLinhas = true;
    // The labels of the columns that name a row, on every page of a report
    // printed in bands.
    QStringList Chave = {};
    // The money columns the report totals, each on its Total rows.
    QStringList Totais = {};
    // The files' name when a class has more than one case.
    const char *Arquivo = nullptr;
};

// The columns of the custom query are named by the user's own select.
const char *const ColunasDoUsuario = "TVexaDPConsultaPersonalizada";
// The general movement report's money columns.
const QStringList ValoresMovimentacao{"Saldo Inicial", "Aquisições", "Baixas", "Depreciação", "Encargos Baixados",
                                      "Saldo Final"};

// The queries and reports with their parameters on the demo (company 1).
const Caso Casos[] = {
    {"TVexaDPAuditoriaPat", {"pCodigoEstab=1", "pDataInicial=01/01/2025", "pDataFinal=31/12/2025", "pAuditoria=1"}, false},
    {"TVexaDPAuditoriaPatrimonial", {"pAuditoria=2;3;5;6;7;8"}},
    {"TVexaDPComparativoDepreciacoes", {"pPeriodoInicial=01/2025", "pPeriodoFinal=12/2025"}},
    {"TVexaDPConsultaAglutinacao", {"pDataInicial=01/01/2025", "pDataFinal=31/12/2026"}},
    {"TVexaDPConsultaAglutinado", {"pDataInicial=01/01/2025", "pDataFinal=31/12/2026"}},
    {"TVexaDPConsultaAquisicaoPeriodo", {"pDataInicial=01/01/2025", "pDataFinal=31/12/2025"}, true,
     {"Número do Bem", "Adição"}},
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
    {"TVexaDPMovimentacaoGeral", {"pDataInicial=01/01/2025", "pDataFinal=31/12/2025"}, true, {}, ValoresMovimentacao},
    {"TVexaDPMovimentacaoGeral", {"pDataInicial=01/01/2025", "pDataFinal=31/12/2025", "pModelo=2"}, true, {},
     {"Aquisições", "Baixas", "Depreciação", "Encargos Baixados", "Saldo Final"}, "TVexaDPMovimentacaoGeral-Sintetico"},
    {"TVexaDPGerarRazaoCentroCusto", {"pDataInicial=01/01/2025", "pDataFinal=31/12/2025"}},
    {"TVexaDPGerarRazaoContaCtb", {"pDataInicial=01/01/2025", "pDataFinal=31/12/2025"}},
    {"TVexaDPGerarRazaoLocalFisico", {"pDataInicial=01/01/2025", "pDataFinal=31/12/2025"}},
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
        QStringLiteral("^TVexaDP(Consulta|Relac|RELAC|Razao|GerarRazao|Comparativo|Movimentacao|Auditoria)"));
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
    // A label as a field's name is written, not as a user reads it.
    const QRegularExpression nomeCru(QStringLiteral("^[A-Za-z_]*([a-z][A-Z]|[A-Z]{4,}|_)[A-Za-z_]*$"));
    const QRegularExpression cnpj(QStringLiteral("\\d{2}\\.\\d{3}\\.\\d{3}/\\d{4}-\\d{2}"));
    const QRegularExpression comPeriodo(QStringLiteral("^p(DataInicial|PeriodoInicial|Periodo)="));
    std::map<QString, QList<QStringList>> lidos;   // each CSV by its file's name
    for (const Caso &c : Casos) {
        SCOPED_TRACE(c.Arquivo ? c.Arquivo : c.Classe);
        const QString base = FPasta.filePath(QLatin1String(c.Arquivo ? c.Arquivo : c.Classe));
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
        const QString texto = TextoDoPdf(base + QStringLiteral(".pdf"));
        QStringList paginas = texto.split(QLatin1Char('\f'));
        paginas.removeAll(QString());
        for (const QString &arquivo : csv) {
            SCOPED_TRACE(arquivo.toStdString());
            EXPECT_GE(LinhasDoArquivo(arquivo), c.ComLinhas ? 2 : 1);
            const QList<QStringList> linhas = LerCsv(arquivo);
            lidos[QFileInfo(arquivo).completeBaseName()] = linhas;
            ASSERT_FALSE(linhas.isEmpty());
            // Every column has a caption of its own, a user's words.
            const QStringList rotulos = linhas.first();
            EXPECT_EQ(QSet<QString>(rotulos.cbegin(), rotulos.cend()).size(), rotulos.size()) << rotulos.join(u';').toStdString();
            for (const QString &rotulo : rotulos)
                if (rotulo != QLatin1String("TipoRegistro") && c.Classe != QLatin1String(ColunasDoUsuario))
                    EXPECT_FALSE(nomeCru.match(rotulo).hasMatch()) << rotulo.toStdString();
            // No value keeps the blanks that placed it on the page (a ledger's
            // heading indented across its date column).
            for (qsizetype l = 1; l < linhas.size(); ++l)
                for (const QString &valor : linhas[l])
                    EXPECT_EQ(valor.toStdString(), valor.trimmed().toStdString()) << linhas[l].join(u';').toStdString();
            // A total names no asset; an asset tag keeps its zeros.
            for (const QString &numero : Coluna(linhas, QStringLiteral("Número do Bem"), QStringLiteral("Total")))
                EXPECT_FALSE(QRegularExpression(QStringLiteral("^\\d+$")).match(numero).hasMatch()) << numero.toStdString();
            for (const QString &rotulo : rotulos)
                if (rotulo.contains(QLatin1String("Chapeira")))
                    for (const QString &chapeira : Coluna(linhas, rotulo))
                        EXPECT_FALSE(QRegularExpression(QStringLiteral("^0\\d+$")).match(chapeira.trimmed()).hasMatch())
                            << rotulo.toStdString() << ": " << chapeira.toStdString();
            // A CNPJ exported is printed whole.
            for (const QStringList &linha : linhas)
                for (const QString &valor : linha)
                    for (auto it = cnpj.globalMatch(valor); it.hasNext();)
                        EXPECT_TRUE(texto.contains(it.next().captured())) << valor.toStdString();
            // The report's totals are Total rows, each money column filled.
            for (const QString &total : c.Totais) {
                const QStringList valores = Coluna(linhas, total, QStringLiteral("Total"));
                EXPECT_FALSE(valores.isEmpty()) << total.toStdString();
                EXPECT_FALSE(valores.contains(QString())) << total.toStdString();
            }
        }
        EXPECT_FALSE(texto.trimmed().isEmpty());
        EXPECT_FALSE(texto.contains(QStringLiteral("…"))) << texto.toStdString();
        // The company once a page, in the heading: not again among the parameters.
        EXPECT_EQ(texto.count(QStringLiteral("Empresa: ")), texto.count(QRegularExpression(QStringLiteral("Página \\d+ de"))));
        for (const QString &pagina : paginas) {
            // The period on every page of a report of a period, of dates or months.
            if (!c.Parametros.filter(comPeriodo).isEmpty())
                EXPECT_TRUE(pagina.contains(QStringLiteral("Período: "))) << pagina.toStdString();
            // Each band's page shows the row's key.
            for (const QString &rotulo : c.Chave)
                for (const QString &palavra : rotulo.split(u' '))
                    EXPECT_TRUE(pagina.contains(QRegularExpression(QStringLiteral("(^|\\s)%1(\\s|$)")
                                                                       .arg(QRegularExpression::escape(palavra)))))
                        << rotulo.toStdString() << '\n' << pagina.toStdString();
        }
    }

    // The general list's CSV of the README's example names each asset's
    // internal code under the column that --describe points the user to.
    const Resultado descricao = Rodar({QStringLiteral("--describe"), QStringLiteral("TVexaDPBaixarPatBem")});
    const QRegularExpression apontada(QStringLiteral("TVexaDPRelacGeralBemContaContabil\\), a coluna \"([^\"]+)\""));
    const QString colunaDoCodigo = apontada.match(descricao.Saida).captured(1);
    ASSERT_FALSE(colunaDoCodigo.isEmpty()) << descricao.Saida.toStdString();
    std::map<std::pair<qint64, qint64>, qint64> codigos;   // (number, addition) -> code
    for (TLeitorSQL l(QStringLiteral("select NUMEROBEM, ADICAO, CODIGOBEM from PATBEM where CODIGOEMPRESA = 1"));
         l.Proxima();)
        codigos[{l.Inteiro(0), l.Inteiro(1)}] = l.Inteiro(2);
    const QList<QStringList> &geral = lidos[QStringLiteral("TVexaDPRelacGeralBemContaContabil")];
    const QStringList numeros = Coluna(geral, QStringLiteral("Número do Bem"), QStringLiteral("Detalhe"));
    const QStringList adicoes = Coluna(geral, QStringLiteral("Adição"), QStringLiteral("Detalhe"));
    const QStringList chaves = Coluna(geral, colunaDoCodigo, QStringLiteral("Detalhe"));
    ASSERT_FALSE(numeros.isEmpty());
    ASSERT_EQ(chaves.size(), numeros.size()) << colunaDoCodigo.toStdString();
    int diferentes = 0;
    for (qsizetype i = 0; i < numeros.size(); ++i) {
        const qint64 codigo = codigos.at({numeros[i].toLongLong(), adicoes[i].toLongLong()});
        EXPECT_EQ(chaves[i].toLongLong(), codigo) << numeros[i].toStdString();
        diferentes += codigo != numeros[i].toLongLong();
    }
    EXPECT_GT(diferentes, 0);   // the demo's codes and numbers part ways

    // The posted-entries query's tabs join on the entry's key.
    const QString lancamentos = QStringLiteral("TVexaDPConsultaLancamentosContabeis-");
    const QStringList chavesLancamentos =
        Coluna(lidos[lancamentos + QStringLiteral("Lançamentos")], QStringLiteral("Chave do Lançamento"));
    ASSERT_FALSE(chavesLancamentos.isEmpty());
    for (const char *aba : {"Bens", "Centros de Custo"}) {
        const QStringList chavesAba = Coluna(lidos[lancamentos + QString::fromUtf8(aba)], QStringLiteral("Chave do Lançamento"));
        EXPECT_FALSE(chavesAba.isEmpty()) << aba;
        for (const QString &chave : chavesAba)
            EXPECT_TRUE(chavesLancamentos.contains(chave)) << aba << ' ' << chave.toStdString();
    }

    // The item query's tabs are led by the item's entry number, which joins
    // them to the items' file and tells apart two allocations alike (the demo's
    // items 41 and 42 share a cost centre, a location, a date and a value).
    const QString itens = QStringLiteral("TVexaDPConsultaItem-");
    const QStringList numerosItens = Coluna(lidos[itens + QStringLiteral("Itens")], QStringLiteral("Nro Lcto"));
    ASSERT_FALSE(numerosItens.isEmpty());
    for (const char *aba : {"Centros de Custo", "Locais Físicos"}) {
        const QList<QStringList> &linhas = lidos[itens + QString::fromUtf8(aba)];
        ASSERT_GT(linhas.size(), 1) << aba;
        EXPECT_EQ(linhas.first().value(0), QStringLiteral("Nro Lcto")) << aba;
        QSet<QString> distintas;
        for (qsizetype l = 1; l < linhas.size(); ++l) {
            EXPECT_TRUE(numerosItens.contains(linhas[l].value(0))) << aba << ' ' << linhas[l].join(u';').toStdString();
            distintas << linhas[l].join(u';');
        }
        EXPECT_EQ(distintas.size(), linhas.size() - 1) << aba;
    }

    // The movement report's two models total alike.
    for (const char *total : {"Aquisições", "Baixas", "Depreciação", "Encargos Baixados", "Saldo Final"}) {
        const QString rotulo = QString::fromUtf8(total);
        const QStringList analitico = Coluna(lidos[QStringLiteral("TVexaDPMovimentacaoGeral")], rotulo, QStringLiteral("Total"));
        const QStringList sintetico =
            Coluna(lidos[QStringLiteral("TVexaDPMovimentacaoGeral-Sintetico")], rotulo, QStringLiteral("Total"));
        ASSERT_FALSE(analitico.isEmpty()) << total;
        ASSERT_FALSE(sintetico.isEmpty()) << total;
        EXPECT_EQ(analitico.last(), sintetico.last()) << total;
    }
}
