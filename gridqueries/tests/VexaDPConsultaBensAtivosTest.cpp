// The active-assets query and its CSV export on one small company: four assets
// active in January 2026 (a fiscal and corporate one with two purchase
// documents, one fully depreciated, one with only a negative fair value, one in
// an unknown situation; the last three, posted the normal way without a
// corporate configuration, hold their fiscal figures in the corporate book),
// one sold before, and another company without cost centres.

#include "Nprocesso.h"
#include "Nutilarquivo.h"
#include "TnClientDataSet.h"
#include "TnConfigGridDataSet.h"
#include "TnField.h"
#include "TnGerentecxGrid.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "VexaDPConsultaBensAtivos_U.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestProcesso.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

using namespace VexaTest;

// Every test gets two companies and six assets with their books, charges and documents. Only
// company 1 has its asset configuration, which turns cost centres on.
class BensAtivos : public TesteEsquema
{
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        // The export's folder lies under the temporary folder.
        FTmpAnterior = qgetenv("TMPDIR");
        qputenv("TMPDIR", FTemp.path().toLocal8Bit());
        Inserir("EMPRESA", {"CODIGOEMPRESA", "NOMEEMPRESA"}, {{1, "Empresa Um"}, {2, "Empresa Dois"}});
        Inserir("ESTAB", {"CODIGOEMPRESA", "CODIGOESTAB", "INSCRFEDERAL"},
                {{1, 1, "11.111.111/0001-11"}, {1, 2, "11.111.111/0002-22"}, {2, 1, "22.222.222/0001-22"}});
        Inserir("CFGEMPRESAPAT", {{"CODIGOEMPRESA", 1}, {"UTILCENTROCUSTO", "1"}, {"UTILLOCALFISICO", "0"}});
        // The third person's name starts with "=", and asset 3's description is a formula, so the
        // CSV export has text of both kinds to neutralise.
        Inserir("PESSOA", {"CODIGOPESSOA", "NOMEPESSOA"},
                {{1, "Fornecedor A"}, {2, "Fornecedor B"}, {3, "=Fornecedor C"}});
        // code, company, number, description, situation, branch, account, cost centre, value
        const QList<QVariantList> bens = {
            {1, 1, 1, "Torno", 0, 1, 100, 10, 1200.0},
            {2, 1, 2, "Caminhão; \"Baú\"", 5, 2, 200, 0, 600.0},
            {3, 1, 3, "=SOMA(A1)", 0, 1, 100, 20, 500.0},
            {4, 1, 4, "Mesa", 8, 1, 100, 0, 100.0},
            {5, 1, 5, "Vendido", 2, 1, 100, 0, 80.0},
            {6, 2, 1, "Outro", 0, 1, 100, 0, 50.0},
        };
        // code, asset, depreciation kind, configuration kind, value, rate
        const QList<QVariantList> cfgs = {{1, 1, 1, 1, NuloReal, 10.0}, {2, 1, 2, 1, 1000.0, NuloReal},
                                          {3, 2, 1, 1, NuloReal, 20.0}, {4, 3, 1, 1, NuloReal, 10.0},
                                          {5, 3, 2, 2, -300.0, NuloReal}, {6, 4, 1, 1, NuloReal, 15.0},
                                          {7, 5, 1, 1, NuloReal, 10.0}, {8, 6, 1, 1, NuloReal, 10.0}};
        // asset, from, to, value, charge kind, depreciation kind, configuration kind
        const QList<QVariantList> encargos = {
            {1, D(1, 12, 2025), D(31, 12, 2025), 40.0, 6, 1, 1}, {1, D(1, 1, 2026), D(31, 1, 2026), 10.0, 1, 1, 1},
            {1, D(1, 12, 2025), D(31, 12, 2025), 8.0, 1, 2, 1},  {1, D(1, 1, 2026), D(31, 1, 2026), 8.0, 1, 2, 1},
            {1, D(1, 2, 2026), D(28, 2, 2026), 10.0, 1, 1, 1},   {2, D(1, 1, 2026), D(31, 1, 2026), 10.0, 1, 1, 1},
            {3, D(1, 1, 2026), D(31, 1, 2026), 4.17, 1, 1, 1},
        };
        // One counter numbers the charges across all assets, so charge codes never repeat.
        int codigo = 0;
        for (const QVariantList &b : bens) {
            // A cost centre of 0 becomes a null integer, so only assets 1 and 3 carry a centre,
            // namely 10 and 20.
            const QVariant centro = b[7].toInt() ? b[7] : NuloInteiro;
            // DATASITUACAO is set only for situation 2; that asset has a December 2025 date and is
            // left out of January 2026.
            const TBemTeste bem(b[0].toLongLong(),
                                {{"CODIGOEMPRESA", b[1]},
                                 {"NUMEROBEM", b[2]},
                                 {"DESCRISAO", b[3]},
                                 {"SITUACAO", b[4]},
                                 {"DATASITUACAO", b[4].toInt() == 2 ? QVariant(D(15, 12, 2025)) : NuloData},
                                 {"DATAAQUISICAO", D(10, 3, 2025)},
                                 {"DATAINCORPORACAO", D(10, 3, 2025)},
                                 {"NUMEROCHAPEIRA", QStringLiteral("CH-%1").arg(b[0].toInt())},
                                 {"VALOR", b[8]}});
            bem.Alocacao(b[0].toLongLong(), {{"CODIGOESTAB", b[5]},
                                             {"CONTACTB", b[6]},
                                             {"CODIGOCENTROCUSTO", centro},
                                             {"VALOR", b[8]}});
            // An asset gets every book whose second member is its code. Asset 1, for example, has
            // books 1 and 2.
            for (const QVariantList &c : cfgs)
                if (c[1] == b[0])
                    bem.Livro(c[0].toLongLong(), {{"TIPODEPRECIACAO", c[2]},
                                                  {"TIPOCONFIGURACAO", c[3]},
                                                  {"VALORSOCIETARIO", c[4]},
                                                  {"PERCENTUALENCARGO", c[5]},
                                                  {"VIDAUTIL", 60}});
            // Charges are matched to assets the same way, and they reuse the asset's branch,
            // account and centre.
            for (const QVariantList &e : encargos)
                if (e[0] == b[0])
                    bem.Encargo(++codigo, {{"CODIGOESTAB", b[5]},
                                           {"CONTACTB", b[6]},
                                           {"CODIGOCENTROCUSTO", centro},
                                           {"DATAINICIAL", e[1]},
                                           {"DATAFINAL", e[2]},
                                           {"VALOR", e[3]},
                                           {"TIPOENCARGO", e[4]},
                                           {"TIPODEPRECIACAO", e[5]},
                                           {"TIPOCONFIGURACAO", e[6]}});
        }
        // document, person, number, asset
        for (const QVariantList &d : QList<QVariantList>{{11, 1, 501, 1}, {12, 2, 502, 1}, {13, 3, 601, 2}}) {
            // Documents 11 and 12 both belong to asset 1 and document 13 to asset 2, so asset 1
            // has two documents to detail.
            Inserir("LCTODOCUMENTOFISCAL",
                    {{"CODIGODOCUMENTOFISCAL", d[0]}, {"CODIGOPESSOA", d[1]}, {"NUMERONF", d[2]}, {"ESPECIENF", "NF"}});
            Inserir("PATBEMDOCUMENTOFISCAL", {{"CODIGOBEM", d[3]}, {"CODIGODOCUMENTOFISCAL", d[0]}});
        }
    }
    void TearDown() override
    {
        // TMPDIR is restored before the base TearDown, so later tests do not export into a deleted
        // folder.
        qputenv("TMPDIR", FTmpAnterior);
        TesteEsquema::TearDown();
    }
    static QDir Pasta() { return QDir(TVexaDPConsultaBensAtivos::PegarPastaArquivos()); }
    static QStringList Arquivos() { return Pasta().entryList(QDir::Files); }
    // Each value is set as text through the parameter's alias, the same way a run by name fills
    // the parameters.
    static void Preencher(TVexaDPConsultaBensAtivos &q, const TParametros &parametros)
    {
        for (const auto &[alias, valor] : parametros)
            q.Param(alias)->SetAsString(valor);
    }
    // The fields shown after a run.
    static QString Visiveis(TnClientDataSet *ds)
    {
        QStringList r;
        for (int i = 0; i < ds->FieldCount(); ++i)
            if (ds->Fields(i)->Visible)
                r << ds->Fields(i)->FieldName();
        return r.join(QLatin1Char(','));
    }

    QTemporaryDir FTemp;
    QByteArray FTmpAnterior;
};

// Each case runs by name with company 1 and January 2026 and compares both datasets against the
// expected folder.
TEST_F(BensAtivos, LinhasPorLivroTaxaEDocumentos)
{
    const struct {
        const char *Esperado;
        TParametros Parametros;
    } casos[] = {
        // The first run with the panel's defaults: the fiscal book, documents as a detail level.
        {"esperado/bens-ativos-fiscal", {}},
        {"esperado/bens-ativos-fiscal", {{"pFormaDepreciacao", "1"}, {"pDetalhaTodosDocumentosFiscais", "1"}}},
        // Rate 10 only, the first document in the row.
        {"esperado/bens-ativos-taxa-10",
         {{"pFormaDepreciacao", "1"}, {"pPercentualEncargo", "10"}, {"pDetalhaTodosDocumentosFiscais", "0"}}},
        // The rate counts only in the fiscal book.
        {"esperado/bens-ativos-societario", {{"pFormaDepreciacao", "2"}, {"pPercentualEncargo", "10"}}},
        // A negative fair value is listed.
        {"esperado/bens-ativos-justo", {{"pFormaDepreciacao", "3"}}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.Esperado);
        ConferirExecucao(QLatin1String(c.Esperado), QStringLiteral("TVexaDPConsultaBensAtivos"),
                         TParametros{{"pCodigoEmpresa", "1"}, {"pPeriodo", "01/2026"}} + c.Parametros,
                         {QStringLiteral("cdsDados"), QStringLiteral("cdsDocumentoFis")});
    }
}

TEST_F(BensAtivos, ColunasDoLivroDoDetalheEDaEmpresa)
{
    // The identity columns come first in every layout; the book's columns follow them, and the
    // situation text always comes last.
    const QString identidade = QStringLiteral("CodigoEstab,NumeroBem,Adicao,Descricao,DataAquisicao,ContaCtb");
    const struct {
        const char *Empresa, *Forma, *Detalhar;
        QString Colunas;
        bool CentroHabilitado;
    } casos[] = {
        {"1", "1", "1", identidade + ",CentroCusto,Quantidade,PercentualEncargo,Valor,EncargoMesFiscal,EncargoFiscal,"
                                     "ResidualFiscal,SituacaoDesc", true},
        {"1", "2", "0", identidade + ",CentroCusto,Quantidade,ValorSocietario,EncargoMesSocietario,EncargoSocietario,"
                                     "ResidualSocietario,NumeroNF,NomePessoa,SituacaoDesc", true},
        {"1", "3", "1", identidade + ",CentroCusto,Quantidade,ValorJusto,EncargoMesJusto,EncargoJusto,ResidualJusto,"
                                     "SituacaoDesc", true},
        // No cost centres in the company: the column and the filter off, whatever it holds.
        {"2", "1", "1", identidade + ",Quantidade,PercentualEncargo,Valor,EncargoMesFiscal,EncargoFiscal,"
                                     "ResidualFiscal,SituacaoDesc", false},
    };
    // The cost centre filter 10 is passed in every case, including company 2, whose centres are
    // off.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.Forma);
        const Nprocesso::TExecucaoPorNome r = ExecutarPorNome(
            QStringLiteral("TVexaDPConsultaBensAtivos"),
            {{"pCodigoEmpresa", QLatin1String(c.Empresa)}, {"pPeriodo", "01/2026"}, {"pCentroCusto", "10"},
             {"pFormaDepreciacao", QLatin1String(c.Forma)}, {"pDetalhaTodosDocumentosFiscais", QLatin1String(c.Detalhar)}});
        ASSERT_EQ(r.Status, 0) << r.Erro.toStdString() << r.Mensagens.toStdString();
        auto *q = qobject_cast<TVexaDPConsultaBensAtivos *>(r.Dm.get());
        EXPECT_EQ(Visiveis(q->cdsDados), c.Colunas);
        EXPECT_EQ(q->Param(QStringLiteral("pCentroCusto"))->Enabled(), c.CentroHabilitado);
        // The documents' detail level is visible only when every document is detailed, that is
        // when the flag is 1.
        EXPECT_EQ(q->GetGerenteGrid()->GetDetalhes(QStringLiteral("ViewdsDocumentoFis"))->NivelVisivel(),
                  QLatin1String(c.Detalhar) == QLatin1String("1"));
    }
}

TEST_F(BensAtivos, TitulosDasBandas)
{
    // Branch 2 is chosen so that the CNPJ band shows that branch's number and not the company's
    // first branch.
    const Nprocesso::TExecucaoPorNome r = ExecutarPorNome(
        QStringLiteral("TVexaDPConsultaBensAtivos"), {{"pCodigoEmpresa", "1"}, {"pPeriodo", "01/2026"}, {"pCodigoEstab", "2"}});
    ASSERT_EQ(r.Status, 0) << r.Mensagens.toStdString();
    auto *q = qobject_cast<TVexaDPConsultaBensAtivos *>(r.Dm.get());
    TnConfigGridDataSet *grade = TnConfigGridDataSet::De(q->cdsDados);
    QStringList titulos;
    for (const char *banda : {"TnGridBandsItemEmpresa", "TnGridBandsItemCnpj", "TnGridBandsItemTitulo",
                              "TnGridBandsItemPeriodo"})
        titulos << grade->Banda(QLatin1String(banda))->Caption;
    EXPECT_EQ(titulos, (QStringList{"1 - Empresa Um", "CNPJ: 11.111.111/0002-22", "Consulta dos Bens Ativos",
                                    "Período: 01/2026"}));
    // Only the prefix of the emission band is checked, since the rest of its caption is not fixed.
    EXPECT_TRUE(grade->Banda(QStringLiteral("TnGridBandsItemEmissao"))->Caption.startsWith(QStringLiteral("Emissão: ")));
}

TEST_F(BensAtivos, ExportacaoComTodosOsLivros)
{
    // Zero rows: the header only; rows of every book whatever the grid shows, quotes
    // removed, ";" kept, a text a spreadsheet would run neutralised.
    const struct {
        const char *Periodo, *Forma, *Esperado;
    } casos[] = {{"01/2020", "1", "esperado/bens-ativos-vazio.csv"},
                 {"01/2026", "1", "esperado/bens-ativos-fiscal.csv"},
                 {"01/2026", "3", "esperado/bens-ativos-justo.csv"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.Esperado);
        // The folder is cleared before each case, so exactly one exported file is expected.
        QDir(TVexaDPConsultaBensAtivos::PegarPastaArquivos()).removeRecursively();
        TVexaDPConsultaBensAtivos q;
        Preencher(q, {{"pCodigoEmpresa", "1"},
                      {"pPeriodo", QLatin1String(c.Periodo)},
                      {"pFormaDepreciacao", QLatin1String(c.Forma)},
                      {"pDetalhaTodosDocumentosFiscais", "0"}});
        // The export is called directly on an unexecuted module, with no prior run.
        q.nActExportarDadosCSVExecute();
        const QStringList arquivos = Arquivos();
        ASSERT_EQ(arquivos.size(), 1);
        // The file name is the query name followed by fifteen digits and .csv.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^ConsultaBensAtivos\\d{15}\\.csv$")).match(arquivos[0]).hasMatch())
            << arquivos[0].toStdString();
        ConferirArquivo(QLatin1String(c.Esperado), Pasta().filePath(arquivos[0]));
        // The confirmation message names the file with native separators.
        EXPECT_EQ(q.GetMsgTreeLista()->Texto().trimmed(),
                  QStringLiteral("Confirmação: Dados da consulta gerados em: ") +
                      QDir::toNativeSeparators(Pasta().filePath(arquivos[0])));
    }
}

TEST_F(BensAtivos, ExportacaoAntesEDepoisDeUmaExecucao)
{
    TVexaDPConsultaBensAtivos q;
    Preencher(q, {{"pCodigoEmpresa", "1"}, {"pPeriodo", "01/2026"}});
    // Before any run the grid stays empty.
    q.nActExportarDadosCSVExecute();
    EXPECT_EQ(q.cdsDados->RecordCount(), 0);
    EXPECT_EQ(q.cdsDocumentoFis->RecordCount(), 0);
    ASSERT_TRUE(Nprocesso::ExecutarProcesso(q));
    // Four assets are active in January 2026; the one sold in December is left out.
    ASSERT_EQ(q.cdsDados->RecordCount(), 4);
    // After a run it keeps the rows just exported: those of the new parameters.
    Preencher(q, {{"pFormaDepreciacao", "3"}});
    // After a run, the export uses the new parameters. Under the fair-value book only one asset
    // appears, so the grid keeps that single row.
    q.nActExportarDadosCSVExecute();
    EXPECT_EQ(q.cdsDados->RecordCount(), 1);
    // Both exports are in the folder, which was not cleared between them.
    EXPECT_EQ(Arquivos().size(), 2);
}

TEST_F(BensAtivos, ExportacaoRecusadaOuQueFalha)
{
    // Company first, then the period; nothing is written.
    const struct {
        TParametros Parametros;
        const char *Erro;
    } recusas[] = {{{{"pPeriodo", "01/2026"}}, "Parâmetro 'Empresa' requerido"},
                   {{{"pCodigoEmpresa", "1"}}, "Parâmetro 'Periodo' requerido"}};
    for (const auto &c : recusas) {
        TVexaDPConsultaBensAtivos q;
        Preencher(q, c.Parametros);
        // The company is checked before the period, and each refusal throws before any file is
        // written.
        EXPECT_EQ(ErroDe([&] { q.nActExportarDadosCSVExecute(); }), Erro(QString::fromUtf8(c.Erro)));
        EXPECT_TRUE(Arquivos().isEmpty());
    }
    // The folder cannot be made: the error reported, no file and no success entry.
    QDir().mkpath(QFileInfo(Pasta().path()).path());
    {
        // A file created at the folder's path makes creating the folder fail.
        QFile bloqueio(Pasta().path());
        ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    }
    TVexaDPConsultaBensAtivos q;
    Preencher(q, {{"pCodigoEmpresa", "1"}, {"pPeriodo", "01/2026"}});
    q.nActExportarDadosCSVExecute();
    EXPECT_EQ(q.GetMsgTreeLista()->Texto().trimmed(),
              QStringLiteral("Erro: Erro ao exportar dados:Não foi possível criar a pasta %1.")
                  .arg(QDir::toNativeSeparators(Pasta().path())));
    // A failed export is reported as an error only; no confirmation entry is added.
    EXPECT_EQ(q.GetMsgTreeLista()->Quantidade(ntMsgConfirmacao), 0);
    // The blocking file stays a file, which shows the export neither replaced it nor created the
    // folder.
    EXPECT_TRUE(QFileInfo(Pasta().path()).isFile());
}

} // namespace
