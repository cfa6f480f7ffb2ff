// The row writers: generated keys that grow, defaults for columns not set,
// money in cents, flags as text, the written row read back, and nothing
// stored until the rows are flushed.

#include "InsertPatAglutinacao.h"
#include "InsertPatBem.h"
#include "InsertPatBemContaContabil.h"
#include "InsertPatCFGBem.h"
#include "InsertPatEncContaContabil.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"

#include <gtest/gtest.h>

using namespace VexaTest;

namespace
{
// Adds nothing to TesteEsquema, whose schema the tests below write into and query.
class EscritoresLinha : public TesteEsquema
{
};
} // namespace

TEST_F(EscritoresLinha, BemComPadroesChaveCrescenteEFlagsComoTexto)
{
    InsertPatBem bem;
    qint64 anterior = 0;
    // One writer serves all three rows: every field is set again before each ExecSQL, and each
    // call must hand back a key above the one before.
    for (int i = 1; i <= 3; ++i) {
        bem.SetCodigoEmpresa(1);
        bem.SetNumeroBem(40 + i);
        bem.SetAdicao(0);
        bem.SetDataAquisicao(D(15, 3, 2024));
        bem.SetQuantidade(1);
        // Money is kept to cents: 100.005, 200.01 and 300.015 are read back as 100.01, 200.01 and
        // 300.02.
        bem.SetValor(100.005 * i);
        bem.SetDescrisao(QStringLiteral("Bem %1").arg(i));
        // Spaces round the tag number are dropped (" CH-1 " reads back as CH-1), and a tag of
        // spaces only is stored as null.
        bem.SetNumeroChapeira(i == 1 ? QStringLiteral(" CH-1 ") : QStringLiteral("  "));
        bem.SetBemAglutinado(i == 3 ? 1 : 0);
        // ExecSQL hands back the generated CODIGOBEM, which GetCODIGOBEM then reports too.
        const qint64 codigo = bem.ExecSQL();
        EXPECT_GT(codigo, anterior);
        EXPECT_EQ(bem.GetCODIGOBEM(), codigo);
        anterior = codigo;
    }
    // Nothing reaches PATBEM until Finalizar, which writes the held rows and returns how many,
    // here 3.
    EXPECT_EQ(Valor("select count(*) from PATBEM").toInt(), 0);
    EXPECT_EQ(bem.Finalizar(), 3);
    // DATAINCORPORACAO is never set but reads back as the acquisition date; SITUACAO 0,
    // TIPOPATRIMONIO 1 and TIPOLANCAMENTOCONTABIL 1 are the writer's defaults.
    EXPECT_EQ(Linhas("select NUMEROBEM, DATAINCORPORACAO, VALOR, NUMEROCHAPEIRA, SITUACAO, TIPOPATRIMONIO, "
                     "TIPOLANCAMENTOCONTABIL, BEMAGLUTINADO from PATBEM order by CODIGOBEM"),
              "41|2024-03-15|100.01|CH-1|0|1|1|0\n"
              "42|2024-03-15|200.01|null|0|1|1|0\n"
              "43|2024-03-15|300.02|null|0|1|1|1");
    // The flag is stored as the text '1', so it is compared as text.
    EXPECT_EQ(Valor("select count(*) from PATBEM where BEMAGLUTINADO = '1'").toInt(), 1);
}

TEST_F(EscritoresLinha, DemaisTabelasEConfiguracaoLidaDeVolta)
{
    InsertPatBem bem;
    bem.SetCodigoEmpresa(1);
    bem.SetNumeroBem(1);
    bem.SetAdicao(0);
    bem.SetDataAquisicao(D(1, 2, 2024));
    bem.SetQuantidade(1);
    bem.SetValor(500);
    bem.SetDescrisao(QStringLiteral("Bem"));
    const qint64 codigo = bem.ExecSQL();
    // Flushed here, so the asset row is stored before the rows below that carry its code are
    // written.
    bem.Finalizar();

    InsertPatBemContaContabil alocacao;
    alocacao.SetCodigoEmpresa(1);
    alocacao.SetCodigoBem(codigo);
    alocacao.SetCodigoEstab(1);
    alocacao.SetContaCtb(1234);
    // A cost centre of 0 is written as null, as the read-back below expects; the physical
    // location, never set, is null as well.
    alocacao.SetCodigoCentroCusto(0);
    alocacao.SetDataInicial(D(1, 2, 2024));
    alocacao.SetQuantidade(1);
    // 333.333 and 166.665 read back as 333.33 and 166.67.
    alocacao.SetValor(333.333);
    alocacao.SetValorSocietario(166.665);
    alocacao.SetCodigoOrigem(0);
    EXPECT_GT(alocacao.ExecSQL(), 0);
    alocacao.Finalizar();

    InsertPatCFGBem cfg;
    qint64 cfgAnterior = 0;
    // Two configurations for the same asset go through one writer: the keys still grow, and the
    // getters then show the second row.
    for (double taxa : {10.0, 40.0}) {
        cfg.SetCodigoEmpresa(1);
        cfg.SetCodigoBem(codigo);
        cfg.SetTipoDepreciacao(1);
        cfg.SetDataInicial(D(1, 2, 2024));
        cfg.SetPercentualEncargo(taxa);
        const qint64 c = cfg.ExecSQL();
        EXPECT_GT(c, cfgAnterior);
        cfgAnterior = c;
    }
    EXPECT_EQ(cfg.GetPercentualEncargo(), 40.0);
    EXPECT_EQ(cfg.GetCODIGOCFGBEM(), cfgAnterior);
    cfg.Finalizar();

    InsertPatAglutinacao aglutinacao;
    aglutinacao.SetCodigoBem(codigo);
    aglutinacao.SetCodigoBemAglutinado(codigo);
    aglutinacao.SetDataAglutinacao(D(1, 3, 2024));
    aglutinacao.ExecSQL();
    aglutinacao.Finalizar();

    InsertPatEncContaContabil encargo;
    encargo.SetCodigoEmpresa(1);
    encargo.SetCodigoBem(codigo);
    encargo.SetCodigoEstab(1);
    encargo.SetContaCtb(1234);
    encargo.SetDataInicial(D(1, 2, 2024));
    encargo.SetDataFinal(D(29, 2, 2024));
    // 4.125 reads back as 4.13.
    encargo.SetValor(4.125);
    encargo.SetTipoEncargo(1);
    encargo.SetTipoDepreciacao(1);
    encargo.ExecSQL();
    encargo.Finalizar();

    EXPECT_EQ(Linhas("select CODIGOCENTROCUSTO, CODIGOLOCALFISICO, VALOR, VALORSOCIETARIO, DATAFINAL "
                     "from PATBEMCONTACONTABIL"),
              "null|null|333.33|166.67|null");
    // TIPOCONFIGURACAO, VALORRESIDUAL, ENCARGOACUMULADO and UNIDADEMEDIDA are never set, so their
    // defaults show: 1, 0, 0 and UN.
    EXPECT_EQ(Linhas("select TIPOCONFIGURACAO, PERCENTUALENCARGO, VALORRESIDUAL, ENCARGOACUMULADO, UNIDADEMEDIDA "
                     "from PATCFGBEM order by CODIGOCFGBEM"),
              "1|10|0|0|UN\n1|40|0|0|UN");
    EXPECT_EQ(Linhas("select DATAAGLUTINACAO from PATAGLUTINACAO"), "2024-03-01");
    // TIPOCONFIGURACAO is not set on the charge writer either and reads back as 1.
    EXPECT_EQ(Linhas("select VALOR, TIPOCONFIGURACAO from PATENCCONTACONTABIL"), "4.13|1");
}
