#include "TnControleConfiguracaoPat.h"
#include "TnSelecao.h"
#include "TnUtilCFGPat.h"
#include "VexaControlesTeste.h"
#include "VexaTestEsquema.h"

using namespace VexaControlesTeste;

namespace {

const QStringList ColunasCfg{"CODIGOEMPRESA", "DATAINICIALEXERC", "DATAFINALEXERC", "USACONTROLECHAPEIRA",
                             "USACONTROLEGARANTIA", "USACONTROLEGRUPO", "DEPRECIACAORETROATIVA", "UTILCENTROCUSTO",
                             "UTILLOCALFISICO", "TIPOCONTABILIZACAO", "CONTROLEENCARGO", "ALTERARBSCALCULOVLOPERACAO"};

class ControlePatTeste : public VexaTest::TesteEsquema {
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        // Company 1 uses everything, company 2 nothing, company 3 has no row.
        Inserir("CFGEMPRESAPAT", ColunasCfg,
                {1, D(2026, 1, 1), D(2026, 12, 31), "1", "1", "1", "1", "1", "1", 2, "2", "1"});
        Inserir("CFGEMPRESAPAT", ColunasCfg,
                {2, D(2026, 1, 1), D(2026, 12, 31), "0", "0", "0", "0", "0", "0", 1, "1", "0"});
    }
    void TearDown() override
    {
        Selecao().LimparEmpresa();
        TesteEsquema::TearDown();
    }
};

struct TFlags {
    bool CentroCusto, LocalFisico, Grupo, Chapeira, Garantia;
    int TipoContabilizacao;
    int ControleEncargo;
    bool Retroativa, EditarDacon;
};

TFlags Ler(int empresa)
{
    TnUtilCFGPat &c = ControlePat();
    c.SetCodigoEmpresa(empresa);
    ControleConfiguracaoPat().SetCodigoEmpresa(empresa);
    return {c.UtilizaCentroCusto(), c.UtilizaLocalFisico(), c.UtilizaControleGrupo(), c.UtilizaControleChapeira(),
            c.UtilizaControleGarantia(), c.TipoContabilizacao(), c.ControleEncargo(),
            ControleConfiguracaoPat().DepreciacaoRetroativa(), ControleConfiguracaoPat().EditarValoresDaconDepreciacao()};
}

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

TEST_F(ControlePatTeste, FlagsDaEmpresaEPadraoSemLinha)
{
    const struct {
        int Empresa;
        TFlags Esperado;
    } casos[] = {
        {1, {true, true, true, true, true, 2, 2, true, true}},
        {2, {false, false, false, false, false, 1, 1, false, false}},
        {3, {false, false, false, false, false, 1, 1, false, false}},
        {1, {true, true, true, true, true, 2, 2, true, true}},
    };
    for (const auto &c : casos)
        Comparar(Ler(c.Empresa), c.Esperado, c.Empresa);
    ControlePat().SetCodigoEmpresa(1);
    EXPECT_EQ(ControlePat().DataInicialExerc(), D(2026, 1, 1));
    EXPECT_EQ(ControlePat().DataFinalExerc(), D(2026, 12, 31));
}

TEST_F(ControlePatTeste, RecarregaSoQuandoAEmpresaMudaOuNoRefresh)
{
    ControlePat().SetCodigoEmpresa(1);
    Nutildb::ExecutarSQLDireto(QStringLiteral("UPDATE CFGEMPRESAPAT SET UTILCENTROCUSTO = '0' WHERE CODIGOEMPRESA = 1"));
    ControlePat().SetCodigoEmpresa(1);
    EXPECT_TRUE(ControlePat().UtilizaCentroCusto());
    ControlePat().Refresh();
    EXPECT_FALSE(ControlePat().UtilizaCentroCusto());
}

TEST_F(ControlePatTeste, SemEmpresaPropriaServeAEmpresaAtiva)
{
    Selecao().SetCodigoEmpresa(1);
    EXPECT_TRUE(ControlePat().UtilizaLocalFisico());
    Selecao().SetCodigoEmpresa(2);
    EXPECT_FALSE(ControlePat().UtilizaLocalFisico());
    EXPECT_EQ(ControlePat().CodigoEmpresa(), 2);
}

TEST_F(ControlePatTeste, ChecarConfiguracao)
{
    Inserir("CFGEMPRESAPAT", ColunasCfg, {4, D(2026, 12, 31), D(2026, 1, 1), "0", "0", "0", "0", "0", "0", 1, "1", "0"});
    Inserir("CFGEMPRESAPAT", ColunasCfg, {5, D(2026, 1, 1), D(2026, 1, 1), "0", "0", "0", "0", "0", "0", 1, "1", "0"});
    Inserir("CFGEMPRESAPAT", ColunasCfg,
            {6, D(2026, 1, 1), D(2026, 12, 31), "0", "0", "0", "0", "0", "0", QVariant(QMetaType::fromType<qint64>()), "1", "0"});
    const struct {
        int Empresa;
        bool Esperado;
    } casos[] = {{1, true}, {2, true}, {3, false}, {4, false}, {5, false}, {6, false}};
    for (const auto &c : casos)
        EXPECT_EQ(ChecarConfiguracaoPat(c.Empresa), c.Esperado) << c.Empresa;
}
