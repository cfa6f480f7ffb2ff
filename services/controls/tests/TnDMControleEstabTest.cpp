/*
 * Tests three settings services against one fixture: company 1's CFGEMPRESAPAT row, two branches
 * in ESTAB, and three accounts in PLANOESPEC. The first test checks TnDMControleEstab's company
 * and branch lookups, defaults, unknown names, the account rule, and caching until Refresh. The
 * others check per-account settings with their defaults and positioning, and accounting table
 * lookups that may fall back to branch 0.
 */
#include "ErroServico.h"
#include "TVexaDMControleContabil.h"
#include "TVexaDMControleContaCtb.h"
#include "TnDMControleEstab.h"
#include "VexaTestKit.h"
#include "VexaTestEsquema.h"

using namespace VexaTest;

namespace {

class ConfiguracoesTeste : public VexaTest::TesteEsquema {
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        // NuloData leaves INICIOUTILLOCALFISICO NULL, so its getter must give an invalid date.
        Inserir("CFGEMPRESAPAT",
                {"CODIGOEMPRESA", "DATAINICIALEXERC", "DATAFINALEXERC", "UTILCENTROCUSTO", "INICIOUTILCENTROCUSTO",
                 "UTILLOCALFISICO", "INICIOUTILLOCALFISICO", "TIPOCONTABILIZACAO", "CONTROLEENCARGO", "USACONTROLEGARANTIA"},
                {{1, D(1, 1, 2026), D(31, 12, 2026), "1", D(1, 2, 2026), "0", NuloData, 2, "2", "1"}});
        Inserir("ESTAB", {"CODIGOEMPRESA", "CODIGOESTAB", "NOMEESTAB", "APELIDOESTAB", "USACONTABILIDADE"},
                {{1, 1, "Matriz", "MATRIZ", "1"}, {1, 2, "Filial", "FILIAL", "0"}});
        const QStringList plano{"CODIGOEMPRESA", "CONTACTB", "CLASSIFCONTA", "DESCRCONTA", "TIPOCONTA",
                                "TAXAENCARGO", "TIPOENCARGO", "LIMITEENCARGO", "CONTAGERENCIAL"};
        Inserir("PLANOESPEC", plano,
                {{1, 201, "1.2.3.01", "Máquinas", 2, 10.0, 2, 80.0, "0"},
                 {1, 206, "1.2.3.06", "Terrenos", 2, 0.0, 1, 100.0, "0"},
                 {1, 501, "4.1.01", "Despesa", 2, NuloReal, NuloInteiro, NuloReal, "1"}});
    }
};

} // namespace

TEST_F(ConfiguracoesTeste, ControleEstabPorEmpresaEPorEstabelecimento)
{
    TnDMControleEstab &c = ControleEstab();
    // Company settings answer the same for branch 0, 1 and a real branch.
    for (int estab : {0, 1, 2, 7}) {
        SCOPED_TRACE(estab);
        EXPECT_EQ(c.AsDateTime(1, estab, QStringLiteral("DataInicialExerc")), D(1, 1, 2026));
        EXPECT_TRUE(c.AsBoolean(1, estab, QStringLiteral("utilcentrocusto")));
        EXPECT_FALSE(c.AsBoolean(1, estab, QStringLiteral("UtilLocalFisico")));
        EXPECT_EQ(c.AsDateTime(1, estab, QStringLiteral("InicioUtilCentroCusto")), D(1, 2, 2026));
        EXPECT_FALSE(c.AsDateTime(1, estab, QStringLiteral("InicioUtilLocalFisico")).isValid());
        EXPECT_EQ(c.AsInteger(1, estab, QStringLiteral("TipoContabilizacao")), 2);
        EXPECT_EQ(c.AsInteger(1, estab, QStringLiteral("ControleEncargo")), 2);
        EXPECT_TRUE(c.AsBoolean(1, estab, QStringLiteral("UsaControleGarantia")));
    }
    const struct {
        int Estab;
        bool UsaContabilidade;
        const char *Apelido;
    } casos[] = {{1, true, "MATRIZ"}, {2, false, "FILIAL"}, {3, false, ""}};
    for (const auto &k : casos) {
        EXPECT_EQ(c.AsBoolean(1, k.Estab, QStringLiteral("UsaContabilidade")), k.UsaContabilidade) << k.Estab;
        EXPECT_EQ(c.AsString(1, k.Estab, QStringLiteral("ApelidoEstab")), QString::fromLatin1(k.Apelido)) << k.Estab;
    }
    // Company 5 has no settings row, which gives false rather than an error.
    EXPECT_FALSE(c.AsBoolean(5, 1, QStringLiteral("UtilCentroCusto")));   // company without settings
    EXPECT_EQ(ErroDe<ErroServico>([&] { c.AsString(1, 1, QStringLiteral("Inexistente")); }),
              Erro("Configuração desconhecida: Inexistente"));
    EXPECT_TRUE(c.ContaExigeRateioGerencial(1, 501));
    EXPECT_FALSE(c.ContaExigeRateioGerencial(1, 201));
    EXPECT_FALSE(c.ContaExigeRateioGerencial(1, 999));

    // The cached branch row hides this update until Refresh reads it again.
    Sql("UPDATE ESTAB SET USACONTABILIDADE = '0' WHERE CODIGOESTAB = 1");
    EXPECT_TRUE(c.AsBoolean(1, 1, QStringLiteral("UsaContabilidade")));
    c.Refresh();
    EXPECT_FALSE(c.AsBoolean(1, 1, QStringLiteral("UsaContabilidade")));
}

TEST_F(ConfiguracoesTeste, ControleContaCtb)
{
    TVexaDMControleContaCtb &c = ControleContaCtb();
    // Account 501 has NULL settings and accounts 999 and 0 do not exist; these read as rate 0,
    // type 0 and limit 100. Posicionar is true only for an existing row, and the one-argument
    // AsInteger then reads from the positioned account.
    const struct {
        qint64 Conta;
        double Taxa;
        int Tipo;
        double Limite;
        bool Existe;
    } casos[] = {
        {201, 10, 2, 80, true},
        {206, 0, 1, 100, true},
        {501, 0, 0, 100, true},    // empty settings
        {999, 0, 0, 100, false},   // missing: never TipoEncargo 1
        {0, 0, 0, 100, false},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.Conta);
        EXPECT_DOUBLE_EQ(c.AsFloat(1, k.Conta, QStringLiteral("TaxaEncargo")), k.Taxa);
        EXPECT_EQ(c.AsInteger(1, k.Conta, QStringLiteral("TIPOENCARGO")), k.Tipo);
        EXPECT_DOUBLE_EQ(c.AsFloat(1, k.Conta, QStringLiteral("LimiteEncargo")), k.Limite);
        EXPECT_DOUBLE_EQ(c.GetPercentualEncargo(1, k.Conta), k.Taxa);
        EXPECT_EQ(c.Posicionar(1, k.Conta), k.Existe);
        EXPECT_EQ(c.AsInteger(QStringLiteral("TipoEncargo")), k.Tipo);
    }
    EXPECT_THROW(c.AsFloat(1, 201, QStringLiteral("Outra")), ErroServico);
}

TEST_F(ConfiguracoesTeste, ControleContabilComRetornoAoEstabelecimentoZero)
{
    const QStringList colunas{"CODIGOEMPRESA", "CONTACTB", "CODIGOESTAB", "CONTACTBDEBENC", "CODIGOHISTCTBDEBENC",
                              "COMPLHISTCTBDEBENC"};
    // Account 201 has a company-wide row on branch 0 and its own row on branch 2.
    Inserir("TABELACTBPAT", colunas, {{1, 201, 0, 501, 1, "Empresa"}, {1, 201, 2, 502, 3, "Filial"}});
    TVexaDMControleContabil &c = ControleContabil();
    const struct {
        int Estab;
        bool Fallback;
        bool Achou;
        qint64 Conta;
        const char *Complemento;
    } casos[] = {
        {2, true, true, 502, "Filial"},
        {1, true, true, 501, "Empresa"},
        {1, false, false, 0, ""},
        {0, false, true, 501, "Empresa"},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.Estab);
        EXPECT_EQ(c.ProcurarTabelaCtb(1, 201, k.Estab, k.Fallback), k.Achou);
        EXPECT_EQ(c.AsInteger(QStringLiteral("ContaCtbDebEnc")), k.Conta);
        EXPECT_EQ(c.AsString(QStringLiteral("COMPLHISTCTBDEBENC")), QString::fromLatin1(k.Complemento));
        EXPECT_EQ(c.AsInteger(QStringLiteral("CONTACTBCREDENC")), 0);
    }
    // Account 202 has no row even on branch 0.
    EXPECT_FALSE(c.ProcurarTabelaCtb(1, 202, 0));
    ASSERT_TRUE(c.ProcurarTabelaCtb(1, 201, 2));
    // An unknown column name is refused with ErroServico.
    EXPECT_THROW(c.AsString(QStringLiteral("NAOEXISTE")), ErroServico);
}
