// The charges query on a small company: January 2026 charges of four assets in
// the three books, the chart of accounts with a synthetic level whose
// classification lies inside another entry's ("1.1" in "2.1.1.05"), cost
// centres under a synthetic level and one location.

#include "Nutil.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnGerentecxGrid.h"
#include "VexaDPConsultaEncargos_U.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestProcesso.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{

using namespace VexaTest;

class Encargos : public TesteEsquema
{
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        Inserir("EMPRESA", {{"CODIGOEMPRESA", 1}, {"NOMEEMPRESA", "Empresa Um"}});
        Inserir("ESTAB", {"CODIGOEMPRESA", "CODIGOESTAB"}, {{1, 1}, {1, 2}});
        Inserir("PLANOESPEC", {"CODIGOEMPRESA", "CONTACTB", "CLASSIFCONTA", "DESCRCONTA", "TIPOCONTA"},
                {{1, 1, "1", "Ativo", 1},
                 {1, 2, "1.1", "Circulante", 1},
                 {1, 3, "1.2", "Imobilizado", 1},
                 {1, 100, "1.2.01", "Máquinas", 2},
                 {1, 200, "1.2.02", "Veículos", 2},
                 {1, 210, "1.2.03", "Móveis", 2},
                 {1, 5, "2", "Compensação", 1},
                 {1, 400, "2.1.1.05", "Bens de terceiros", 2}});
        // Centre 1 is the only type 1 centre and has children 1.01 and 1.02; centre 30 ("2")
        // appears in no row of the default cost-centre output checked below.
        Inserir("CENTROCUSTO",
                {"CODIGOEMPRESA", "CODIGOCENTROCUSTO", "CLASSIFCENTROCUSTO", "DESCRCENTROCUSTO", "TIPOCENTROCUSTO"},
                {{1, 1, "1", "Fábrica", 1}, {1, 10, "1.01", "Produção", 2}, {1, 20, "1.02", "Manutenção", 2},
                 {1, 30, "2", "Administração", 2}});
        Inserir("LOCALFISICO",
                {"CODIGOEMPRESA", "CODIGOLOCALFISICO", "CLASSIFLOCALFISICO", "DESCRLOCALFISICO", "TIPOLOCALFISICO"},
                {{1, 5, "1", "Galpão", 2}});
        // asset, branch, account, centre, location, from, value, kind, depreciation kind, configuration kind
        const QList<QVariantList> encargos = {
            {1, 1, 100, 10, 5, D(1, 1, 2026), 10.0, 1, 1, 1},   {2, 2, 200, 10, 5, D(1, 1, 2026), 20.0, 1, 1, 1},
            {3, 1, 400, 20, 0, D(1, 1, 2026), 5.0, 1, 1, 1},    {1, 1, 100, 10, 5, D(1, 1, 2026), 8.0, 1, 2, 1},
            {4, 1, 100, 30, 0, D(1, 1, 2026), 3.0, 1, 3, 2},    {1, 1, 100, 10, 5, D(1, 12, 2025), 99.0, 1, 1, 1},
            {1, 1, 100, 10, 5, D(1, 1, 2026), 50.0, 6, 1, 1},   {2, 1, 200, 20, 0, D(16, 1, 2026), 7.5, 1, 1, 1},
        };
        // Indexed by asset code minus 1 below, so asset codes must run 1 to 4 with no gaps.
        const std::vector<TBemTeste> bens = {TBemTeste(1), TBemTeste(2), TBemTeste(3), TBemTeste(4)};
        // Charge codes run 1 to 8 in list order, across all assets.
        int codigo = 0;
        for (const QVariantList &e : encargos) {
            const QDate inicio = e[5].toDate();
            // Each charge covers its start date to the end of that month, e.g. 16/01/2026 to
            // 31/01/2026, so the last row still falls in January.
            bens[e[0].toInt() - 1].Encargo(++codigo, {{"CODIGOESTAB", e[1]},
                                                      {"CONTACTB", e[2]},
                                                      {"CODIGOCENTROCUSTO", e[3].toInt() ? e[3] : NuloInteiro},
                                                      {"CODIGOLOCALFISICO", e[4].toInt() ? e[4] : NuloInteiro},
                                                      {"DATAINICIAL", inicio},
                                                      {"DATAFINAL", Nutil::EndOfTheMonth(inicio)},
                                                      {"VALOR", e[6]},
                                                      {"TIPOENCARGO", e[7]},
                                                      {"TIPODEPRECIACAO", e[8]},
                                                      {"TIPOCONFIGURACAO", e[9]}});
        }
    }
};

TEST_F(Encargos, ArvoreDoPlanoPorDimensaoELivro)
{
    const struct {
        const char *Esperado;
        TParametros Parametros;
    } casos[] = {
        // Accounts: the tree depth first, a synthetic level by prefix only; no account detail whatever is asked.
        {"esperado/encargos-conta", {{"pTipoEncargo", "1"}, {"pRelacionarConta", "1"}}},
        // Cost centres, alone and with their accounts; one branch.
        {"esperado/encargos-centro", {{"pTipoEncargo", "2"}, {"pRelacionarConta", "0"}}},
        {"esperado/encargos-centro-contas", {{"pTipoEncargo", "2"}, {"pRelacionarConta", "1"}}},
        {"esperado/encargos-centro-filial", {{"pTipoEncargo", "2"}, {"pCodigoEstab", "2"}, {"pRelacionarConta", "1"}}},
        // Locations in the corporate book; the fair-value book (depreciation kind 1, configuration kind 2).
        {"esperado/encargos-local-societario", {{"pTipoEncargo", "3"}, {"pTipoDepreciacao", "1"}}},
        {"esperado/encargos-centro-justo", {{"pTipoEncargo", "2"}, {"pTipoDepreciacao", "2"}, {"pRelacionarConta", "1"}}},
    };
    for (const auto &c : casos) {
        // Labels any failure with the expected-output folder of the case being run.
        SCOPED_TRACE(c.Esperado);
        // The case's parameters are added after company 1 and January 2026; both cdsDados and
        // cdsContas are compared.
        ConferirExecucao(QLatin1String(c.Esperado), QStringLiteral("TVexaDPConsultaEncargos"),
                         TParametros{{"pCodigoEmpresa", "1"}, {"pPeriodo", "01/2026"}} + c.Parametros,
                         {QStringLiteral("cdsDados"), QStringLiteral("cdsContas")});
    }
}

TEST_F(Encargos, SinteticosEmDestaqueESemExpandirVazios)
{
    // Cost-centre view with no pRelacionarConta and no book chosen.
    const Nprocesso::TExecucaoPorNome r =
        ExecutarPorNome(QStringLiteral("TVexaDPConsultaEncargos"),
                        {{"pCodigoEmpresa", "1"}, {"pPeriodo", "01/2026"}, {"pTipoEncargo", "2"}});
    ASSERT_EQ(r.Status, 0) << r.Mensagens.toStdString();
    auto *q = qobject_cast<TVexaDPConsultaEncargos *>(r.Dm.get());
    // Must run before the grid manager is asked for its views and row styles.
    q->ConfigurarCxGrid();
    TnDetalhecxGrid *v = q->GetGerenteGrid()->ActiveView();
    QStringList estilos;
    // Each row yields its classification, plus " negrito" when the view styles it as a total; only
    // the type 1 centre "1" is expected to be one.
    for (q->cdsDados->First(); !q->cdsDados->Eof(); q->cdsDados->Next())
        estilos << q->cdsDados->FieldByName(QStringLiteral("Classificacao"))->AsString() +
                       (v->Grade.EstiloLinha(q->cdsDados) == elTotal ? QStringLiteral(" negrito") : QString());
    EXPECT_EQ(estilos, (QStringList{"1 negrito", "1.01", "1.02"}));
    const TnDetalhecxGrid *contas = q->GetGerenteGrid()->GetDetalhes(QStringLiteral("ViewnDSConta"));
    // Stops before the dereference below if the account detail view is not found.
    ASSERT_NE(contas, nullptr);
    EXPECT_FALSE(contas->MostrarBotoesExpandirDetalhesVazios);
}

} // namespace
