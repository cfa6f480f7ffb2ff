/*
 * Tests how TnUtilCFGPat and the configuration control read each company's asset settings from
 * CFGEMPRESAPAT. It checks that a company without a row yields defaults and that values are reread
 * only when the company changes or on Refresh. It also checks that, without a company of its own,
 * the control follows the company selected in Selecao. A last test checks which setting rows
 * ChecarConfiguracaoPat accepts.
 */
#include "TnControleConfiguracaoPat.h"
#include "TnSelecao.h"
#include "TnUtilCFGPat.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"

using namespace VexaTest;

namespace {

// The same column order serves the SetUp rows and the extra rows of ChecarConfiguracao, so the
// values in each row must follow it.
const QStringList ColunasCfg{"CODIGOEMPRESA", "DATAINICIALEXERC", "DATAFINALEXERC", "USACONTROLECHAPEIRA",
                             "USACONTROLEGARANTIA", "USACONTROLEGRUPO", "DEPRECIACAORETROATIVA", "UTILCENTROCUSTO",
                             "UTILLOCALFISICO", "TIPOCONTABILIZACAO", "CONTROLEENCARGO", "ALTERARBSCALCULOVLOPERACAO"};

class ControlePatTeste : public VexaTest::TesteEsquema {
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        // Each flag has its own pattern over companies 1, 2, 7 and 8, so that a flag
        // read from another column shows; company 3 has no row.
        //           chapeira garantia grupo retroativa c.custo l.fisico tipo encargo dacon
        Inserir("CFGEMPRESAPAT", ColunasCfg,
                {{1, D(1, 1, 2026), D(31, 12, 2026), "1", "0", "0", "0", "1", "1", 2, "2", "1"},
                 {2, D(1, 1, 2026), D(31, 12, 2026), "1", "1", "1", "0", "0", "0", 1, "1", "0"},
                 {7, D(1, 1, 2026), D(31, 12, 2026), "0", "0", "1", "1", "0", "1", 1, "2", "0"},
                 {8, D(1, 1, 2026), D(31, 12, 2026), "0", "1", "0", "1", "1", "0", 2, "1", "0"}});
    }
    void TearDown() override
    {
        // Clears the selected company so that a later test does not inherit the company chosen in
        // SemEmpresaPropriaServeAEmpresaAtiva.
        Selecao().LimparEmpresa();
        TesteEsquema::TearDown();
    }
};

// Holds one company's flags in a single record so the expected and the read values can be compared
// field by field.
struct TFlags {
    bool CentroCusto, LocalFisico, Grupo, Chapeira, Garantia;
    int TipoContabilizacao;
    int ControleEncargo;
    bool Retroativa, EditarDacon;
};

// Sets the same company on both controls before reading, because DepreciacaoRetroativa and
// EditarValoresDaconDepreciacao come from ControleConfiguracaoPat, not from TnUtilCFGPat.
TFlags Ler(int empresa)
{
    TnUtilCFGPat &c = ControlePat();
    c.SetCodigoEmpresa(empresa);
    ControleConfiguracaoPat().SetCodigoEmpresa(empresa);
    return {c.UtilizaCentroCusto(), c.UtilizaLocalFisico(), c.UtilizaControleGrupo(), c.UtilizaControleChapeira(),
            c.UtilizaControleGarantia(), c.TipoContabilizacao(), c.ControleEncargo(),
            ControleConfiguracaoPat().DepreciacaoRetroativa(), ControleConfiguracaoPat().EditarValoresDaconDepreciacao()};
}

// The company goes into the trace so that a failing field also reports which company it was read
// for.
void Comparar(const TFlags &a, const TFlags &b, int empresa)
{
    SCOPED_TRACE(empresa);
    EXPECT_EQ(a.CentroCusto, b.CentroCusto);
    EXPECT_EQ(a.LocalFisico, b.LocalFisico);
    EXPECT_EQ(a.Grupo, b.Grupo);
    EXPECT_EQ(a.Chapeira, b.Chapeira);
    EXPECT_EQ(a.Garantia, b.Garantia);
    EXPECT_EQ(a.TipoContabilizacao, b.TipoContabilizacao);
    EXPECT_EQ(a.ControleEncargo, b.ControleEncargo);
    EXPECT_EQ(a.Retroativa, b.Retroativa);
    EXPECT_EQ(a.EditarDacon, b.EditarDacon);
}

} // namespace

// Company 3 has no row and must give all flags false with both numeric settings at 1. Company 1 is
// read again last, after company 3, so its values must be reloaded rather than left at those
// defaults. Text columns such as CONTROLEENCARGO "2" are read as the integer 2.
TEST_F(ControlePatTeste, FlagsDaEmpresaEPadraoSemLinha)
{
    const struct {
        int Empresa;
        TFlags Esperado;
    } casos[] = {
        // CentroCusto, LocalFisico, Grupo, Chapeira, Garantia, TipoContabilizacao, ControleEncargo, Retroativa, Dacon
        {1, {true, true, false, true, false, 2, 2, false, true}},
        {2, {false, false, true, true, true, 1, 1, false, false}},
        {7, {false, true, true, false, false, 1, 2, true, false}},
        {8, {true, false, false, false, true, 2, 1, true, false}},
        {3, {false, false, false, false, false, 1, 1, false, false}},
        {1, {true, true, false, true, false, 2, 2, false, true}},
    };
    for (const auto &c : casos)
        Comparar(Ler(c.Empresa), c.Esperado, c.Empresa);
    ControlePat().SetCodigoEmpresa(1);
    // The exercise dates come from the same row as the flags.
    EXPECT_EQ(ControlePat().DataInicialExerc(), D(1, 1, 2026));
    EXPECT_EQ(ControlePat().DataFinalExerc(), D(31, 12, 2026));
}

// Setting the same company again after the database changes keeps the cached true value, and only
// Refresh picks up the new '0'.
TEST_F(ControlePatTeste, RecarregaSoQuandoAEmpresaMudaOuNoRefresh)
{
    ControlePat().SetCodigoEmpresa(1);
    Sql("UPDATE CFGEMPRESAPAT SET UTILCENTROCUSTO = '0' WHERE CODIGOEMPRESA = 1");
    ControlePat().SetCodigoEmpresa(1);
    EXPECT_TRUE(ControlePat().UtilizaCentroCusto());
    ControlePat().Refresh();
    EXPECT_FALSE(ControlePat().UtilizaCentroCusto());
}

// LOCALFISICO is '1' for company 1 and '0' for company 2, so the flag shows which company is being
// served, and CodigoEmpresa reports the selected one.
TEST_F(ControlePatTeste, SemEmpresaPropriaServeAEmpresaAtiva)
{
    Selecao().SetCodigoEmpresa(1);
    EXPECT_TRUE(ControlePat().UtilizaLocalFisico());
    Selecao().SetCodigoEmpresa(2);
    EXPECT_FALSE(ControlePat().UtilizaLocalFisico());
    EXPECT_EQ(ControlePat().CodigoEmpresa(), 2);
}

// Rejected cases: company 3 has no row, company 4 ends before it starts, company 5 starts and ends
// on the same day, and company 6 has a null TIPOCONTABILIZACAO. Companies 1 and 2 have complete
// rows and are accepted.
TEST_F(ControlePatTeste, ChecarConfiguracao)
{
    Inserir("CFGEMPRESAPAT", ColunasCfg,
            {{4, D(31, 12, 2026), D(1, 1, 2026), "0", "0", "0", "0", "0", "0", 1, "1", "0"},
             {5, D(1, 1, 2026), D(1, 1, 2026), "0", "0", "0", "0", "0", "0", 1, "1", "0"},
             {6, D(1, 1, 2026), D(31, 12, 2026), "0", "0", "0", "0", "0", "0", NuloInteiro, "1", "0"}});
    const struct {
        int Empresa;
        bool Esperado;
    } casos[] = {{1, true}, {2, true}, {3, false}, {4, false}, {5, false}, {6, false}};
    for (const auto &c : casos)
        EXPECT_EQ(ChecarConfiguracaoPat(c.Empresa), c.Esperado) << c.Empresa;
}
