/*
 * Tests the report output: CSV export, the line layout with groups, totals and row kinds, the
 * reports taken from processes (a grid, a named report, tabs), and PDF printing, which is checked
 * by running the pdftotext and pdfinfo tools on the file. DefinirAmostra and Amostra build a small
 * dataset that most tests share, Linha appends its rows, and Descrever turns laid-out lines into
 * short strings that are easy to compare. The fields must be defined before CreateDataSet and
 * before any Append. The injected clock is set only around the call that stamps the issue instant.
 */
#include "EnErro.h"
#include "Nutil.h"
#include "Nprocesso.h"
#include "Nrelatorio.h"
#include "TnDMPowerParamGrid.h"
#include "TnDMPowerParamTab.h"
#include "TnPowerParam.h"
#include "TnClientDataSet.h"
#include "VexaTestKit.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// CODIGO, DESCRICAO, GRUPO, DATA, VALOR, QTDE and a hidden INTERNO.
void DefinirAmostra(TnClientDataSet *cds)
{
    // Field order fixes the column order in every expected line (Código, Descrição, Data, Valor);
    // INTERNO is hidden so that the tests can check it never shows up.
    cds->AddField(QStringLiteral("CODIGO"), ftLargeint)->SetDisplayLabel(QStringLiteral("Código"));
    cds->AddField(QStringLiteral("DESCRICAO"), ftString, 60)->SetDisplayLabel(QStringLiteral("Descrição"));
    cds->AddField(QStringLiteral("DATA"), ftDate)->SetDisplayLabel(QStringLiteral("Data"));
    TnField *valor = cds->AddField(QStringLiteral("VALOR"), ftFloat);
    valor->SetDisplayLabel(QStringLiteral("Valor"));
    // This format gives the expected texts such as "1.000,00" and "10,00": dot for thousands,
    // comma for decimals, two decimals.
    valor->DisplayFormat = QStringLiteral("#,##0.00");
    cds->AddField(QStringLiteral("INTERNO"), ftInteger)->Visible = false;
    // Called once, after every field is added, so that rows can be appended.
    cds->CreateDataSet();
}

// Gives an owned, created and empty sample dataset; callers pass cds.get() and keep the ownership.
std::unique_ptr<TnClientDataSet> Amostra()
{
    auto cds = std::make_unique<TnClientDataSet>();
    DefinirAmostra(cds.get());
    return cds;
}

// Appends and posts one row. An invalid QDate leaves DATA empty and a null QVariant leaves VALOR
// empty, and both show as empty texts ("D|3|B||1.000,00"). INTERNO is always 99, so the hidden
// field does hold a value that must not leak.
void Linha(TnClientDataSet *cds, qint64 codigo, const QString &descricao, const QDate &data, const QVariant &valor)
{
    cds->Append();
    cds->FieldByName(QStringLiteral("CODIGO"))->SetAsLargeInt(codigo);
    cds->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(descricao);
    if (data.isValid())
        cds->FieldByName(QStringLiteral("DATA"))->SetAsDate(data);
    cds->FieldByName(QStringLiteral("VALOR"))->SetValue(valor);
    cds->FieldByName(QStringLiteral("INTERNO"))->SetAsInteger(99);
    cds->Post();
}

// Reads the whole file as bytes, so comparisons are exact, encoding and CR LF included. If the
// open fails, the test records a failure and still returns the (empty) contents.
QByteArray Ler(const QString &caminho)
{
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
    return f.readAll();
}

} // namespace

TEST(Relatorio, CsvDosCamposVisiveisEmWindows1252ComCrLf)
{
    auto cds = Amostra();
    // The rows cover accents, a ';' with quotes (quoted, with the quotes doubled), a euro sign and
    // an arrow, an embedded CR LF, formula-like texts, and empty dates and values; the expected
    // file fixes how each one comes out.
    Linha(cds.get(), 1, QStringLiteral("Máquina de solda"), QDate(2026, 1, 15), 1234.5);
    // -0.5 stays a plain negative number and gets no apostrophe, since only text fields are
    // neutralised.
    Linha(cds.get(), 2, QStringLiteral("Mesa; cadeira \"extra\""), QDate(), -0.5);
    Linha(cds.get(), 3, QStringLiteral("Euro € e seta →"), QDate(2026, 12, 31), QVariant());
    Linha(cds.get(), 4, QStringLiteral("Duas\r\nlinhas"), QDate(), 1000000.0);
    // Texts a spreadsheet would run as formulas; a negative number stays a number.
    Linha(cds.get(), 5, QStringLiteral("=HYPERLINK(\"http://x\";\"y\")"), QDate(), -1234.5);
    Linha(cds.get(), 6, QStringLiteral("+1"), QDate(), QVariant());
    Linha(cds.get(), 7, QStringLiteral("-2 unidades"), QDate(), QVariant());
    Linha(cds.get(), 8, QStringLiteral("@SOMA(A1)"), QDate(), QVariant());
    // '=' in the middle of a text is no formula start, so this one goes as it is.
    Linha(cds.get(), 9, QStringLiteral("a=b"), QDate(), QVariant());
    // Moves the cursor away from the start so that the check below proves the export puts it back.
    cds->SetRecNo(3);

    // The directory and its files are removed when dir goes out of scope.
    QTemporaryDir dir;
    // The extension is appended once, whether given or not.
    for (const QString &nome : {QStringLiteral("exportacao"), QStringLiteral("exportacao2.CSV")}) {
        // Both names must give the same bytes. The second one's ".CSV" is not doubled: the result
        // must end in ".csv" and hold no ".CSV".
        const QString gravado = Nrelatorio::ExportarCSV(cds.get(), dir.filePath(nome));
        EXPECT_TRUE(gravado.endsWith(QLatin1String(".csv")) && !gravado.contains(QLatin1String(".CSV")))
            << gravado.toStdString();
        // The expected file is opened by a relative path, so the test needs its working directory
        // to hold it.
        EXPECT_EQ(Ler(gravado), Ler(QStringLiteral("exportacao_esperada.csv")));
    }
    EXPECT_EQ(cds->RecNo(), 3);   // the cursor is kept

    // The folder "falta" does not exist under the temporary directory, so the write fails and
    // EnErro is raised.
    EXPECT_THROW(Nrelatorio::ExportarCSV(cds.get(), dir.filePath(QStringLiteral("falta/x"))), EnErro);
    // A dataset that was never created has no fields or rows; LinhasCSV refuses it with EnErro.
    TnClientDataSet fechado;
    EXPECT_THROW(Nrelatorio::LinhasCSV(&fechado), EnErro);
}

// Lines as "kind|text|text...", kinds D(etail), T(itle), S(um).
QStringList Descrever(const QList<TnLinhaRelatorio> &linhas)
{
    // The letter is taken from "DTSBM" at the enum's integer value, so reordering
    // TnTipoLinhaRelatorio changes every expected string. The B lines are the ones the CSV names
    // "SubTitulo".
    QStringList r;
    for (const TnLinhaRelatorio &l : linhas)
        r << QString(QLatin1String("DTSBM")[int(l.Tipo)]) + QLatin1Char('|') + l.Textos.join(QLatin1Char('|'));
    return r;
}

TEST(Relatorio, LinhasComGruposTotaisETiposDoDataSet)
{
    auto cds = Amostra();
    // Values 10, 5.25, 1000 and a row 9 of 1015.25 that is itself a sum of the others; the cases
    // show when it is counted.
    Linha(cds.get(), 1, QStringLiteral("A"), QDate(2026, 1, 1), 10.0);
    Linha(cds.get(), 2, QStringLiteral("A"), QDate(2026, 1, 2), 5.25);
    Linha(cds.get(), 3, QStringLiteral("B"), QDate(), 1000.0);
    Linha(cds.get(), 9, QStringLiteral("Subtotal"), QDate(), 1015.25);

    struct Caso {
        const char *nome;
        QString grupo;
        QStringList totais;
        bool tipos;
        QStringList esperado;
    };
    // Case two sums all four rows: 10 + 5.25 + 1000 + 1015.25 = 2030.50. In case three TipoLinha
    // marks row 9 as a total, so it is left out of the sums: group A 15.25, group B 1000, general
    // 1015.25. Row 9 then stays inside group B instead of opening a "Subtotal" group. The group
    // field is given in lowercase there and still matches DESCRICAO. Without row kinds (case four)
    // row 9 is a detail and heads its own group.
    const QString tot = QStringLiteral("VALOR");
    const std::vector<Caso> casos = {
        {"sem grupos nem totais", {}, {}, false,
         {"D|1|A|01/01/2026|10,00", "D|2|A|02/01/2026|5,25", "D|3|B||1.000,00", "D|9|Subtotal||1.015,25"}},
        {"total geral", {}, {tot}, false,
         {"D|1|A|01/01/2026|10,00", "D|2|A|02/01/2026|5,25", "D|3|B||1.000,00", "D|9|Subtotal||1.015,25",
          "S|Total Geral|||2.030,50"}},
        {"grupos com totais; a linha de total do dataset fica fora das somas", QStringLiteral("descricao"), {tot},
         true,
         {"T|Descrição: A", "D|1|A|01/01/2026|10,00", "D|2|A|02/01/2026|5,25", "S|Total A|||15,25",
          "T|Descrição: B", "D|3|B||1.000,00", "S|9|Subtotal||1.015,25", "S|Total B|||1.000,00",
          "S|Total Geral|||1.015,25"}},
        {"grupos sem totais", QStringLiteral("DESCRICAO"), {}, false,
         {"T|Descrição: A", "D|1|A|01/01/2026|10,00", "D|2|A|02/01/2026|5,25", "T|Descrição: B",
          "D|3|B||1.000,00", "T|Descrição: Subtotal", "D|9|Subtotal||1.015,25"}},
    };
    for (const Caso &c : casos) {
        TnRelatorio r;
        r.DataSet = cds.get();
        r.CampoGrupo = c.grupo;
        r.CamposTotal = c.totais;
        // Only case three sets row kinds; the others leave TipoLinha unset, so every row is a
        // detail.
        if (c.tipos)
            r.TipoLinha = [](TnClientDataSet *d) {
                return d->FieldByName(QStringLiteral("CODIGO"))->AsLargeInt() == 9 ? tlrTotal : tlrDetalhe;
            };
        // The case name is streamed so that a failure shows which case broke.
        EXPECT_EQ(Descrever(Nrelatorio::MontarLinhas(r)), c.esperado) << c.nome;
    }

    TnRelatorio vazio;
    vazio.DataSet = cds.get();
    // Emptied only after the cases, which use the four rows.
    cds->EmptyDataSet();
    vazio.CamposTotal = {tot};
    // An empty dataset with a total field still gives the general total line, summing to 0,00.
    EXPECT_EQ(Descrever(Nrelatorio::MontarLinhas(vazio)), QStringList{QStringLiteral("S|Total Geral|||0,00")});
}

namespace {

// A grid process whose parameters cover each kind of panel item; Nomeia chooses between the grid's
// own report and a named one.
class TGradeTeste : public TnDMPowerParamGrid {
public:
    // False by default, so Relatorio() returns nullopt and RelatorioDoProcesso builds the report
    // from the grid.
    bool Nomeia = false;
    TGradeTeste()
    {
        // The caption becomes the report's title ("Bens").
        npqPowerParam->Caption = QStringLiteral("Bens");
        npqPowerParam->Add(QStringLiteral("pTexto"), QStringLiteral("Texto"))->SetAsString(QStringLiteral("x"));
        // Left without a value; the expected Parametros list has no "Vazio" entry.
        npqPowerParam->Add(QStringLiteral("pVazio"), QStringLiteral("Vazio"));
        TnPowerParamItem *combo = npqPowerParam->Add(QStringLiteral("pLivro"), QStringLiteral("Livro"), TnTipoParam::Combo);
        combo->ListaItens = QStringLiteral("Fiscal=0;Societario=1;");
        // The stored value "1" is shown by its caption, "Societario".
        combo->SetAsString(QStringLiteral("1"));
        npqPowerParam->Add(QStringLiteral("pSaldos"), QStringLiteral("Só saldos"), TnTipoParam::SimNao)
            ->SetAsString(QStringLiteral("0"));
        TnPowerParamItem *marcas =
            npqPowerParam->Add(QStringLiteral("pMarcas"), QStringLiteral("Marcas"), TnTipoParam::CheckList);
        marcas->ListaItens = QStringLiteral("Venda=1;Perda=2;Devolução=7");
        // The checked values "1;7" show as their captions joined by ", ": "Venda, Devolução".
        marcas->SetAsString(QStringLiteral("1;7"));
        // The initial and final dates form the period "01/01/2026 a 31/01/2026".
        npqPowerParam->Add(QStringLiteral("pDataInicial"), QStringLiteral("Data Inicial"))
            ->SetAsString(QStringLiteral("01/01/2026"));
        npqPowerParam->Add(QStringLiteral("pDataFinal"), QStringLiteral("Data Final"))
            ->SetAsString(QStringLiteral("31/01/2026"));
        DefinirAmostra(nClientDataSet);
        // Only VALOR then DESCRICAO appear, in this order ("Valor;Descrição"); CODIGO is used by
        // the row style but not shown.
        nDBGrid.Colunas = {QStringLiteral("VALOR"), QStringLiteral("DESCRICAO")};
        nDBGrid.CamposTotal = {QStringLiteral("VALOR")};
        // Row 1 becomes a highlighted heading (a B line, "SubTitulo" in CSV), row 9 a total (an S
        // line, "Total"), and the rest are details.
        nDBGrid.EstiloLinha = [](TnClientDataSet *d) {
            const qint64 c = d->FieldByName(QStringLiteral("CODIGO"))->AsLargeInt();
            return c == 1 ? elTituloDestacado : c == 9 ? elTotal : elNormal;
        };
    }
    std::optional<TnRelatorio> Relatorio() override
    {
        if (!Nomeia)
            return std::nullopt;
        // The heading fields (title, parameters, period, issue) come from CabecalhoRelatorio; the
        // named report then has only the CODIGO column.
        TnRelatorio r = CabecalhoRelatorio();
        r.DataSet = nClientDataSet;
        r.Colunas = {QStringLiteral("CODIGO")};
        return r;
    }
};

} // namespace

// The report of a process: the one it names, else a grid process's grid (its
// columns and totals, the heading and total rows by its row style); a process
// that is no grid and names none has none.
TEST(Relatorio, RelatorioDoProcessoNomeadoOuDaGrade)
{
    TGradeTeste grade;
    // Row 1 has no VALOR, so its heading line has an empty first column ("B||Grupo").
    Linha(grade.nClientDataSet, 1, QStringLiteral("Grupo"), QDate(), QVariant());
    Linha(grade.nClientDataSet, 2, QStringLiteral("Mesa"), QDate(), 7.5);
    Linha(grade.nClientDataSet, 9, QStringLiteral("Soma"), QDate(), 7.5);

    // The heading: parameters as the panel shows them (choices by caption), the
    // period, the issue instant of the clock.
    const QDateTime agora(QDate(2026, 2, 3), QTime(14, 25));
    // The clock is fixed only around the call that stamps Emissao, then reset, so the expected
    // instant is exact.
    Nutil::DefinirRelogio([agora] { return agora; });
    std::optional<TnRelatorio> r = Nprocesso::RelatorioDoProcesso(grade);
    Nutil::DefinirRelogio({});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Titulo, QStringLiteral("Bens"));
    EXPECT_EQ(r->Parametros, (QList<QPair<QString, QString>>{{QStringLiteral("Texto"), QStringLiteral("x")},
                                                            {QStringLiteral("Livro"), QStringLiteral("Societario")},
                                                            {QStringLiteral("Só saldos"), QStringLiteral("Não")},
                                                            {QStringLiteral("Marcas"), QStringLiteral("Venda, Devolução")},
                                                            {QStringLiteral("Data Inicial"), QStringLiteral("01/01/2026")},
                                                            {QStringLiteral("Data Final"), QStringLiteral("31/01/2026")}}));
    EXPECT_EQ(r->Periodo, QStringLiteral("01/01/2026 a 31/01/2026"));
    EXPECT_EQ(r->Emissao, agora);
    // Only Mesa is summed (7,50); the Soma row is a total by its style and is left out, so "Total
    // Geral" is 7,50 and not 15,00.
    EXPECT_EQ(Descrever(Nrelatorio::MontarLinhas(*r)),
              (QStringList{"B||Grupo", "D|7,50|Mesa", "S|7,50|Soma", "S|7,50|Total Geral"}));
    // Row kinds add the leading TipoRegistro column, naming each row's kind.
    EXPECT_EQ(Nrelatorio::LinhasCSV(*r), (QStringList{"TipoRegistro;Valor;Descrição", "SubTitulo;;Grupo", "Detalhe;7,50;Mesa", "Total;7,50;Soma",
                          "Total;7,50;Total Geral"}));

    // Switching to the named report: it has no row kinds, so its CSV has just the Código column
    // and the three rows.
    grade.Nomeia = true;
    r = Nprocesso::RelatorioDoProcesso(grade);
    ASSERT_TRUE(r);
    EXPECT_EQ(Nrelatorio::LinhasCSV(*r), (QStringList{"Código", "1", "2", "9"}));

    // A plain process has neither a grid nor a named report, so RelatorioDoProcesso gives nothing.
    TnDMPowerParam simples;
    EXPECT_FALSE(Nprocesso::RelatorioDoProcesso(simples));
}

namespace {

// A query with its results in tabs: entries, their assets (detail rows of the
// current entry), a tab without a grid and a declared result no grid shows.
class TAbasTeste : public TnDMPowerParamTab {
public:
    // The two datasets are owned by the process (created with this as parent).
    TnClientDataSet *Entradas, *Bens;
    TAbasTeste()
        : TnDMPowerParamTab({.Caption = QStringLiteral("Lançamentos"),
                             .Resultados = {{QStringLiteral("cdsResumo"),
                                             {{.Nome = QStringLiteral("TOTAL"), .Tipo = ftFloat}}}}})
    {
        Entradas = new TnClientDataSet(this);
        DefinirAmostra(Entradas);
        Bens = new TnClientDataSet(this);
        DefinirAmostra(Bens);
        // Bens is a detail of Entradas linked by CODIGO, so it shows only the current entry's
        // rows.
        Bens->SetIndexFieldNames(QStringLiteral("CODIGO;DESCRICAO"));
        Bens->SetMasterSource(Entradas, QStringLiteral("CODIGO"));
        CriarTab(QStringLiteral("Entradas"))->FDBGrid.DataSet = Entradas;
        // A tab without a dataset in its grid gives no report, which is why there are three
        // reports for four sources.
        CriarTab(QStringLiteral("Informações"));
        TnTabProcesso *bens = CriarTab(QStringLiteral("Bens"));
        bens->FDBGrid.DataSet = Bens;
        // The Bens report uses only these columns, in this order.
        bens->FDBGrid.Colunas = {QStringLiteral("DESCRICAO"), QStringLiteral("VALOR")};
    }
};

} // namespace

// Each result dataset of a tab process is a report of its own, named after its
// tab (a declared result without one after the dataset), and a grid of detail
// rows gives all of them, not only the current entry's.
TEST(Relatorio, RelatoriosDasAbasDeUmaConsulta)
{
    TAbasTeste abas;
    for (qint64 codigo : {1, 2})
        Linha(abas.Entradas, codigo, QStringLiteral("Lançamento %1").arg(codigo), QDate(2026, 1, 31), 10.0 * codigo);
    // Codes 1, 2, 2: one asset for entry 1 and two for entry 2.
    for (qint64 codigo : {1, 2, 2})
        Linha(abas.Bens, codigo, QStringLiteral("Bem de %1").arg(codigo), QDate(), 1.0);
    abas.Entradas->First();
    // With the cursor on entry 1, the detail holds a single row.
    ASSERT_EQ(abas.Bens->RecordCount(), 1);

    const QList<TnRelatorio> r = Nprocesso::RelatoriosDoProcesso(abas);
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0].Parte, QStringLiteral("Entradas"));
    // The title joins the process caption and the tab name with " - ".
    EXPECT_EQ(r[0].Titulo, QStringLiteral("Lançamentos - Entradas"));
    EXPECT_EQ(r[1].Parte, QStringLiteral("Bens"));
    // The report of the detail grid holds all three assets, not only entry 1's.
    EXPECT_EQ(Nrelatorio::LinhasCSV(r[1]),
              (QStringList{"Descrição;Valor", "Bem de 1;1,00", "Bem de 2;1,00", "Bem de 2;1,00"}));
    EXPECT_EQ(abas.Bens->RecordCount(), 1);   // the tab still follows its entry
    EXPECT_EQ(r[2].Parte, QStringLiteral("Resumo"));

    // One dataset: one report, without a part.
    TnDMPowerParamTab uma;
    // A tab process with only its own dataset defined gives one report, with no part name.
    DefinirAmostra(uma.nClientDataSet);
    const QList<TnRelatorio> so = Nprocesso::RelatoriosDoProcesso(uma);
    ASSERT_EQ(so.size(), 1);
    EXPECT_TRUE(so[0].Parte.isEmpty());
}

TEST(Relatorio, PdfComPaginasTitulosParametrosETotais)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    ASSERT_FALSE(pdftotext.isEmpty() || pdfinfo.isEmpty()) << "poppler-utils is needed (scripts/setup)";

    auto cds = Amostra();
    // 150 rows, so the report needs more than one page. Values are i * 1.5: row 100 gives 150,00,
    // row 150 gives 225,00, and the total is 1.5 * 11325 = 16.987,50.
    for (int i = 1; i <= 150; ++i)
        Linha(cds.get(), i, QStringLiteral("Bem número %1").arg(i), QDate(2026, 1, 1).addDays(i), i * 1.5);
    TnRelatorio r;
    r.Nome = QStringLiteral("VexaRRTeste");
    r.Titulo = QStringLiteral("Relação de bens");
    r.Parametros = {{QStringLiteral("Empresa"), QStringLiteral("1 - Matriz")},
                    {QStringLiteral("Período"), QStringLiteral("01/2026 a 12/2026")}};
    r.DataSet = cds.get();
    r.CamposTotal = {QStringLiteral("VALOR")};

    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("relatorio.pdf"));
    int paginas = 0;
    // The name already ends in ".pdf", so the returned path is the given one.
    EXPECT_EQ(Nrelatorio::ImprimirPDF(r, arquivo, &paginas), arquivo);
    ASSERT_GE(paginas, 2);

    QProcess info;
    info.start(pdfinfo, {arquivo});
    ASSERT_TRUE(info.waitForFinished(-1));
    // The page count the printer reports must match the count in the file itself.
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput())
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(paginas))));

    QProcess texto;
    // -layout keeps each printed line's columns together, and "-" sends the text to stdout.
    texto.start(pdftotext, {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    ASSERT_TRUE(texto.waitForFinished(-1));
    const QString t = QString::fromUtf8(texto.readAllStandardOutput());
    const QStringList pedacos{QStringLiteral("Relação de bens"), QStringLiteral("Empresa: 1 - Matriz"),
                              QStringLiteral("Período: 01/2026 a 12/2026"), QStringLiteral("Descrição"),
                              QStringLiteral("Bem número 1"), QStringLiteral("Bem número 150"),
                              QStringLiteral("150,00"), QStringLiteral("225,00"),
                              QStringLiteral("Total Geral"), QStringLiteral("16.987,50"),
                              QStringLiteral("Página 1 de %1").arg(paginas),
                              QStringLiteral("Página %1 de %1").arg(paginas)};
    for (const QString &p : pedacos)
        EXPECT_TRUE(t.contains(p)) << p.toStdString();
    // No row text holds "Descrição", so the count equals the pages only if the column labels are
    // printed once on each page.
    EXPECT_EQ(t.count(QStringLiteral("Descrição")), paginas);   // labels on every page
    // The hidden field's name never appears in the printed text.
    EXPECT_FALSE(t.contains(QStringLiteral("INTERNO")));

    EXPECT_THROW(Nrelatorio::ImprimirPDF(r, dir.filePath(QStringLiteral("falta/r.pdf"))), EnErro);
}

namespace {

// Same extraction as above, shared by the PDF tests below.
QString TextoDoPdf(const QString &arquivo)
{
    QProcess texto;
    texto.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
                {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    EXPECT_TRUE(texto.waitForFinished(-1));
    return QString::fromUtf8(texto.readAllStandardOutput());
}

} // namespace

// A report wider than the page: 15 columns, figures above 100.000,00, long
// descriptions, several pages. Every figure, date and total is printed whole,
// each page carries the heading; the first one the parameters, issue and user.
TEST(Relatorio, PdfLargoComCadaValorInteiro)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        << "poppler-utils is needed (scripts/setup)";
    auto cds = std::make_unique<TnClientDataSet>();
    cds->AddField(QStringLiteral("CODIGO"), ftLargeint)->SetDisplayLabel(QStringLiteral("Código"));
    // A 200-character text column, so the descriptions must wrap to fit.
    cds->AddField(QStringLiteral("DESCRICAO"), ftString, 200)->SetDisplayLabel(QStringLiteral("Descrição"));
    cds->AddField(QStringLiteral("DATA"), ftDate)->SetDisplayLabel(QStringLiteral("Data Aquisição"));
    // An identifier in a text column is whole too.
    cds->AddField(QStringLiteral("INSCRFEDERAL"), ftString, 20)->SetDisplayLabel(QStringLiteral("Inscrição"));
    QStringList valores;
    for (const char *rotulo : {"Valor Aquisição", "Encargo Acumulado", "Encargo Período", "Valor Residual",
                               "Quota Mensal", "Valor Contábil", "Valor Fiscal", "Valor Societário", "Crédito PIS",
                               "Crédito COFINS", "Valor Reavaliado", "Valor Baixado"}) {
        // Value columns V0 to V11, all in the same display format.
        const QString nome = QStringLiteral("V%1").arg(valores.size());
        TnField *f = cds->AddField(nome, ftFloat);
        f->SetDisplayLabel(QString::fromUtf8(rotulo));
        f->DisplayFormat = QStringLiteral("#,##0.00");
        valores << nome;
    }
    cds->CreateDataSet();
    for (int i = 1; i <= 100; ++i) {
        cds->Append();
        cds->FieldByName(QStringLiteral("CODIGO"))->SetAsLargeInt(1000000 + i);
        cds->FieldByName(QStringLiteral("DESCRICAO"))
            ->SetAsString(QStringLiteral("Centro de usinagem vertical número %1 com comando numérico, trocador de "
                                         "ferramentas e sistema de refrigeração")
                              .arg(i));
        // Dates 17 days apart from 2020, so each date text is different.
        cds->FieldByName(QStringLiteral("DATA"))->SetAsDate(QDate(2020, 1, 1).addDays(i * 17));
        cds->FieldByName(QStringLiteral("INSCRFEDERAL"))
            ->SetAsString(QStringLiteral("08.765.%1/0001-19").arg(i, 3, 10, QLatin1Char('0')));
        for (int v = 0; v < valores.size(); ++v)
            cds->FieldByName(valores[v])->SetAsFloat(100000.0 * (v + 1) + i * 1234.56 + (v == 3 ? -900000.0 : 0.0));
        cds->Post();
    }
    TnRelatorio r;
    r.Titulo = QStringLiteral("Relação Geral de Bens");
    r.Empresa = QStringLiteral("1 - Metalúrgica Vale do Itajaí Ltda.");
    r.Periodo = QStringLiteral("01/01/2026 a 31/01/2026");
    r.Parametros = {{QStringLiteral("Forma de Depreciação"), QStringLiteral("Fiscal")},
                    {QStringLiteral("Modelo"), QStringLiteral("Analítico")}};
    r.Emissao = QDateTime(QDate(2026, 2, 3), QTime(14, 25));
    r.Usuario = QStringLiteral("contador");
    r.Resumo = {QStringLiteral("Total de baixas no período R$ 1.234.567,89")};
    r.DataSet = cds.get();
    // Every value column is totalled, so the total line is as wide as a row.
    r.CamposTotal = valores;

    QTemporaryDir dir;
    int paginas = 0;
    // No extension was given, so ".pdf" is appended (checked next).
    const QString arquivo = Nrelatorio::ImprimirPDF(r, dir.filePath(QStringLiteral("largo")), &paginas);
    EXPECT_EQ(arquivo, dir.filePath(QStringLiteral("largo.pdf")));
    ASSERT_GE(paginas, 3);
    const QString t = TextoDoPdf(arquivo);

    // Every figure and date, as the dataset shows it, the totals too.
    QStringList inteiros;
    // Gathers every non-empty text of the laid-out lines except column 1, the description, which
    // may wrap. Each one must then appear whole in the PDF text, bounded by blanks or line ends,
    // so that no figure, date or total is split.
    for (const TnLinhaRelatorio &l : Nrelatorio::MontarLinhas(r))
        for (int i = 0; i < l.Textos.size(); ++i)
            if (i != 1 && !l.Textos[i].isEmpty())
                inteiros << l.Textos[i];
    for (const QString &v : inteiros)
        EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("(^|\\s)%1(\\s|$)")
                                                      .arg(QRegularExpression::escape(v)),
                                                  QRegularExpression::MultilineOption)))
            << v.toStdString();
    // An ellipsis would mean a text was shortened.
    EXPECT_FALSE(t.contains(QStringLiteral("…")));
    for (const QString &cabecalho : {QStringLiteral("Relação Geral de Bens"),
                                     QStringLiteral("Empresa: 1 - Metalúrgica Vale do Itajaí Ltda."),
                                     QStringLiteral("Período: 01/01/2026 a 31/01/2026")})
        EXPECT_EQ(t.count(cabecalho), paginas) << cabecalho.toStdString();
    for (int pg = 1; pg <= paginas; ++pg)
        EXPECT_TRUE(t.contains(QStringLiteral("Página %1 de %2").arg(pg).arg(paginas)));
    // The whole extracted text is compared with the stored expected text.
    VexaTest::ConferirTexto(QStringLiteral("relatorio_largo_esperado.txt"), t);

    // Five times the columns fit no page: they go on in bands, every figure
    // still whole.
    for (int i = 0; i < 4; ++i)
        r.Colunas << Nrelatorio::CamposVisiveis(cds.get());
    int paginasFaixas = 0;
    const QString faixas = Nrelatorio::ImprimirPDF(r, dir.filePath(QStringLiteral("faixas.pdf")), &paginasFaixas);
    // Bands print the same rows once per band, so there are more pages.
    EXPECT_GT(paginasFaixas, paginas);
    const QString tf = TextoDoPdf(faixas);
    for (const QString &v : inteiros)
        EXPECT_TRUE(tf.contains(QRegularExpression(QStringLiteral("(^|\\s)%1(\\s|$)")
                                                       .arg(QRegularExpression::escape(v)),
                                                   QRegularExpression::MultilineOption)))
            << v.toStdString();
    EXPECT_FALSE(tf.contains(QStringLiteral("…")));
}

namespace {

// Columns V01..Vnn of figures, a key CODIGO, a text and a column never filled.
std::unique_ptr<TnClientDataSet> Larga(int colunas, int linhas)
{
    auto cds = std::make_unique<TnClientDataSet>();
    cds->AddField(QStringLiteral("CODIGO"), ftLargeint)->SetDisplayLabel(QStringLiteral("Código"));
    cds->AddField(QStringLiteral("NOME"), ftString, 100)->SetDisplayLabel(QStringLiteral("Nome"));
    cds->AddField(QStringLiteral("VAZIA"), ftString, 20)->SetDisplayLabel(QStringLiteral("Nunca"));
    for (int v = 1; v <= colunas; ++v) {
        TnField *f = cds->AddField(QStringLiteral("V%1").arg(v, 2, 10, QLatin1Char('0')), ftFloat);
        f->SetDisplayLabel(QStringLiteral("Coluna%1").arg(v, 2, 10, QLatin1Char('0')));
        f->DisplayFormat = QStringLiteral("#,##0.00");
    }
    cds->CreateDataSet();
    for (int i = 1; i <= linhas; ++i) {
        cds->Append();
        cds->FieldByName(QStringLiteral("CODIGO"))->SetAsLargeInt(7000 + i);
        cds->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("Bem %1").arg(i));
        for (int v = 1; v <= colunas; ++v)
            cds->Fields(2 + v)->SetAsFloat(1000000.0 * v + i + 0.25);
        cds->Post();
    }
    return cds;
}

QString InfoDoPdf(const QString &arquivo, int paginas)
{
    QProcess info;
    info.start(QStandardPaths::findExecutable(QStringLiteral("pdfinfo")),
               {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QString::number(paginas), arquivo});
    EXPECT_TRUE(info.waitForFinished(-1));
    return QString::fromUtf8(info.readAllStandardOutput());
}

} // namespace

// Columns that need more than a landscape page at the smallest font go on in
// bands, as a spreadsheet prints them: each run of rows once per band, the key
// column repeated on each; a column without a value anywhere is left out; no
// figure is cut. Several reports share one file, each in its own orientation.
TEST(Relatorio, PdfEmFaixasQuandoAsColunasNaoCabem)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        << "poppler-utils is needed (scripts/setup)";
    // 30 figure columns over 12 rows: too wide even for a landscape page at the smallest font.
    auto cds = Larga(30, 12);
    TnRelatorio r;
    r.Titulo = QStringLiteral("Comparativo");
    r.DataSet = cds.get();
    // Only V30 is totalled: sum of 30000000 + i + 0.25 for i = 1..12 gives 360000000 + 78 + 3 =
    // 360.000.081,00.
    r.CamposTotal = {QStringLiteral("V30")};
    QTemporaryDir dir;
    int paginas = 0;
    const QString arquivo = Nrelatorio::ImprimirPDF(r, dir.filePath(QStringLiteral("faixas.pdf")), &paginas);
    ASSERT_GE(paginas, 2);
    const QString t = TextoDoPdf(arquivo);
    EXPECT_FALSE(t.contains(QStringLiteral("…")));
    // VAZIA's label "Nunca" is left out, since the column has no value on any line.
    EXPECT_FALSE(t.contains(QStringLiteral("Nunca")));
    // The key column Código is repeated at the left of every band page.
    EXPECT_EQ(t.count(QStringLiteral("Código")), paginas);
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(t.count(QString::number(7000 + i)), paginas) << i;
    for (int v = 1; v <= 30; ++v) {
        // The other columns are not repeated: each label is printed in exactly one band.
        EXPECT_EQ(t.count(QStringLiteral("Coluna%1").arg(v, 2, 10, QLatin1Char('0'))), 1) << v;
        for (int i = 1; i <= 12; ++i)
            EXPECT_TRUE(t.contains(Nutil::FormatFloat(QStringLiteral("#,##0.00"), 1000000.0 * v + i + 0.25))) << v;
    }
    EXPECT_TRUE(t.contains(QStringLiteral("360.000.081,00")));   // the total of V30
    // The total line is printed in every band.
    EXPECT_EQ(t.count(QStringLiteral("Total Geral")), paginas);
    for (int pg = 1; pg <= paginas; ++pg)
        EXPECT_TRUE(t.contains(QStringLiteral("Página %1 de %2").arg(pg).arg(paginas)));
    const QString infoFaixas = InfoDoPdf(arquivo, paginas);
    // 842 x 595 points is A4 in landscape; every page of the wide report must have turned.
    const QRegularExpression paisagem(QStringLiteral("Page +\\d+ size: +842 x 595 "));
    EXPECT_EQ(infoFaixas.count(paisagem), paginas) << infoFaixas.toStdString();

    // A narrow report then the wide one: one file, the first page portrait, the
    // pages numbered through it.
    auto estreito = Amostra();
    Linha(estreito.get(), 1, QStringLiteral("Mesa"), QDate(2026, 1, 5), 10.0);
    TnRelatorio primeiro;
    primeiro.Titulo = QStringLiteral("Estreito");
    primeiro.DataSet = estreito.get();
    int juntas = 0;
    const QString ambos =
        Nrelatorio::ImprimirPDF(QList<TnRelatorio>{primeiro, r}, dir.filePath(QStringLiteral("ambos")), &juntas);
    // The narrow report takes one page of its own and the wide one follows from a new page.
    EXPECT_EQ(juntas, paginas + 1);
    const QString info = InfoDoPdf(ambos, juntas);
    // The first page keeps portrait A4 (595 x 842), while the wide report's pages stay landscape.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page +1 size: +595 x 842 ")))) << info.toStdString();
    EXPECT_EQ(info.count(paisagem), paginas);
    const QString ta = TextoDoPdf(ambos);
    EXPECT_TRUE(ta.contains(QStringLiteral("Página 1 de %1").arg(juntas)));
    EXPECT_TRUE(ta.contains(QStringLiteral("Mesa")));
    // "Comparativo" appears only on the wide report's pages.
    EXPECT_EQ(ta.count(QStringLiteral("Comparativo")), paginas);
}
