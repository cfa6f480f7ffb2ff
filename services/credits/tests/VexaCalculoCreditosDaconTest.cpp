// The credits' computing core: instalments of the fixed types and of the types
// that follow the charges, the branch split, the rates, and the end-date rule.

#include "EnErro.h"
#include "VexaCalculoCreditosDacon.h"
#include "VexaTestKit.h"

#include <gtest/gtest.h>

using VexaTest::D;

namespace {

// A rule of asset 7 whose operation value equals its base; the PIS and COFINS CSTs differ (50 and
// 51), so each can be seen copied to the instalments.
TRegraDacon Regra(int tipo, const QDate &inicio, double base, int seq = 1)
{
    TRegraDacon r;
    r.CodigoBem = 7;
    r.Seq = seq;
    r.TipoDaconCredito = tipo;
    r.DataInicial = inicio;
    r.BaseCalculo = base;
    r.ValorOperacao = base;
    r.CdSituacaoTributPis = 50;
    r.CdSituacaoTributCofins = 51;
    return r;
}

// By default the asset is worth 1000, has a fiscal configuration and has one current allocation of
// 1000 on branch 1 from 15/03/2020.
TEntradaCreditosDacon Entrada(std::vector<TAlocacaoDacon> alocacoes = {{1, D(15, 3, 2020), {}, 1000}})
{
    TEntradaCreditosDacon e;
    e.CodigoBem = 7;
    e.ValorBem = 1000;
    e.PossuiConfiguracaoFiscal = true;
    e.Alocacoes = std::move(alocacoes);
    return e;
}

// Runs CalcularRegra into an empty vector, so the result holds this rule's rows only.
std::vector<TCreditoDacon> Calcular(const TEntradaCreditosDacon &e, const TRegraDacon &r, const QDate &desde = {})
{
    std::vector<TCreditoDacon> saida;
    VexaCalculoCreditosDacon::CalcularRegra(e, r, desde, saida);
    return saida;
}

// "parcela estab yyyy-MM quota operacao pis cofins"
QString Texto(const std::vector<TCreditoDacon> &linhas)
{
    // Money is shown with two decimals and the month as yyyy-MM, so rows compare as text.
    QStringList t;
    for (const TCreditoDacon &c : linhas)
        t << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                 .arg(c.Parcela)
                 .arg(c.CodigoEstab)
                 .arg(c.Periodo.toString(QStringLiteral("yyyy-MM")))
                 .arg(c.QuotaMensal, 0, 'f', 2)
                 .arg(c.ValorOperacao, 0, 'f', 2)
                 .arg(c.ValorPis, 0, 'f', 2)
                 .arg(c.ValorCofins, 0, 'f', 2);
    return t.join(QLatin1Char('\n'));
}

} // namespace

TEST(CalculoCreditosDacon, DozeMesesUmaFilialUltimaParcelaLevaOResto)
{
    // A rule from 15/03/2020 counts from March: 1000 / 12 = 83.33, with PIS 83.33 × 1.65% = 1.3749
    // → 1.37 and COFINS 83.33 × 7.6% = 6.333 → 6.33.
    const auto linhas = Calcular(Entrada(), Regra(tcdDozeMeses, D(15, 3, 2020), 1000));
    ASSERT_EQ(linhas.size(), 12u);
    EXPECT_EQ(Texto({linhas.front()}), "1 1 2020-03 83.33 83.33 1.37 6.33");
    EXPECT_EQ(Texto({linhas[10]}), "11 1 2021-01 83.33 83.33 1.37 6.33");
    // The last instalment takes the rest: 1000 − 11 × 83.33 = 83.37, with PIS 1.38 and COFINS
    // 6.34.
    EXPECT_EQ(Texto({linhas.back()}), "12 1 2021-02 83.37 83.37 1.38 6.34");
    EXPECT_EQ(linhas.back().CdSituacaoTributPis, 50);
    EXPECT_EQ(linhas.back().CdSituacaoTributCofins, 51);
    // From a month on: the earlier months are not written, the numbering stays.
    const auto desde = Calcular(Entrada(), Regra(tcdDozeMeses, D(15, 3, 2020), 1000), D(20, 1, 2021));
    // From 20/01/2021 only January and February 2021 remain, still numbered 11 and 12.
    EXPECT_EQ(Texto(desde), "11 1 2021-01 83.33 83.33 1.37 6.33\n12 1 2021-02 83.37 83.37 1.38 6.34");
}

TEST(CalculoCreditosDacon, FiliaisRepartemPeloValorDasAlocacoesEmVigor)
{
    // 600 and 400; from June the branch-3 allocation has ended and branch 2 holds it all.
    const auto e = Entrada({{2, D(1, 1, 2020), {}, 600}, {3, D(1, 1, 2020), D(31, 5, 2020), 400}});
    const auto linhas = Calcular(e, Regra(tcdDozeMeses, D(15, 3, 2020), 1000));
    // March's 83.33 is split 600:400 into 50.00 and 33.33, and each branch is rounded on its own:
    // PIS 0.825 → 0.83 and 0.549 → 0.55, COFINS 3.80 and 2.533 → 2.53.
    EXPECT_EQ(Texto({linhas[0], linhas[1]}), "1 2 2020-03 50.00 50.00 0.83 3.80\n1 3 2020-03 33.33 33.33 0.55 2.53");
    // Index 6 is June, after three months of two rows each; branch 3's allocation ended in May, so
    // branch 2 takes the whole 83.33.
    EXPECT_EQ(Texto({linhas[6]}), "4 2 2020-06 83.33 83.33 1.37 6.33");
}

TEST(CalculoCreditosDacon, MesesLimitadosPeloFimDoUsoFimDoCreditoEBaixaTotal)
{
    struct Caso {
        const char *nome;
        QDate dataFinal, fimUso, baixa;
        const char *ultima;
        size_t quantas;
    };
    // Whichever end comes first wins: a credit end in April gives 2 months, an end of use in June
    // gives 4 even with a later credit end, a total write-off in August gives 6, and a credit end
    // beyond the twelve months still gives 12.
    const Caso casos[] = {
        {"sem limite", {}, {}, {}, "2021-02", 12},
        {"fim do crédito antes das 12", D(30, 4, 2020), {}, {}, "2020-04", 2},
        {"fim do uso", D(28, 2, 2021), D(10, 6, 2020), {}, "2020-06", 4},
        {"baixa total", {}, {}, D(3, 8, 2020), "2020-08", 6},
        {"fim informado além das 12", D(31, 12, 2021), {}, {}, "2021-02", 12},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TRegraDacon r = Regra(tcdDozeMeses, D(15, 3, 2020), 1000);
        r.DataFinal = c.dataFinal;
        r.DataFinalAproveitamento = c.fimUso;
        TEntradaCreditosDacon e = Entrada();
        e.DataBaixaTotal = c.baixa;
        const auto linhas = Calcular(e, r);
        ASSERT_EQ(linhas.size(), c.quantas);
        EXPECT_EQ(linhas.back().Periodo.toString(QStringLiteral("yyyy-MM")), QLatin1String(c.ultima));
    }
}

TEST(CalculoCreditosDacon, TiposFixosIntegralEOutraPeriodicidade)
{
    // The integral type gives one instalment of the whole 500, with PIS 8.25 and COFINS 38.00.
    EXPECT_EQ(Texto(Calcular(Entrada(), Regra(tcdIntegral, D(20, 3, 2020), 500))),
              "1 1 2020-03 500.00 500.00 8.25 38.00");
    TRegraDacon nove = Regra(tcdOutraPeriodicidade, D(15, 3, 2020), 100);
    nove.DataFinal = D(2, 5, 2020);
    // Type 9 from 15/03 to 02/05 spans three months: 100 / 3 = 33.33 twice, and 33.34 last.
    EXPECT_EQ(Texto(Calcular(Entrada(), nove)), "1 1 2020-03 33.33 33.33 0.55 2.53\n"
                                                "2 1 2020-04 33.33 33.33 0.55 2.53\n"
                                                "3 1 2020-05 33.34 33.34 0.55 2.53");
    // Type 1 writes nothing.
    EXPECT_TRUE(Calcular(Entrada(), Regra(tcdNaoUtiliza, D(15, 3, 2020), 100)).empty());
    EXPECT_EQ(Calcular(Entrada(), Regra(tcdSeisMeses, D(15, 3, 2020), 100)).size(), 6u);
    EXPECT_EQ(Calcular(Entrada(), Regra(tcdQuarentaOitoMeses, D(15, 3, 2020), 100)).size(), 48u);
}

TEST(CalculoCreditosDacon, AliquotasDaEmpresaNoMesDaParcela)
{
    TEntradaCreditosDacon e = Entrada();
    // The rates are given out of order, and each month takes the latest one starting on or before
    // it: April takes the 2019 rates (100 → 1.00 and 5.00), May the 2020 ones (2.00 and 10.00).
    e.Aliquotas = {{D(1, 5, 2020), 2.0, 10.0}, {D(1, 1, 2019), 1.0, 5.0}};
    const auto linhas = Calcular(e, Regra(tcdDozeMeses, D(15, 3, 2020), 1200));
    EXPECT_EQ(Texto({linhas[1], linhas[2]}), "2 1 2020-04 100.00 100.00 1.00 5.00\n3 1 2020-05 100.00 100.00 2.00 10.00");
}

TEST(CalculoCreditosDacon, DepreciacaoSegueOsEncargosFiscaisAteOFimDoUso)
{
    // Charges fall in every month of 2020: 5.00 on branch 1 and 3.33 on branch 2.
    TEntradaCreditosDacon e = Entrada({{1, D(1, 1, 2020), {}, 600}, {2, D(1, 1, 2020), {}, 400}});
    for (int mes = 1; mes <= 12; ++mes)
        for (int estab : {1, 2})
            e.Encargos.push_back({D(1, mes, 2020), estab, estab == 1 ? 5.0 : 3.33});
    TRegraDacon r = Regra(tcdDepreciacao, D(1, 3, 2020), 0);
    // With use ending mid-May, only March to May are credited; PIS is 5 × 1.65% = 0.0825 → 0.08
    // and 3.33 × 1.65% = 0.0549 → 0.05.
    r.DataFinalAproveitamento = D(15, 5, 2020);
    // Base 0: the charges as they are, per branch; the operation value follows the quota.
    EXPECT_EQ(Texto(Calcular(e, r)), "1 1 2020-03 5.00 5.00 0.08 0.38\n"
                                     "1 2 2020-03 3.33 3.33 0.05 0.25\n"
                                     "2 1 2020-04 5.00 5.00 0.08 0.38\n"
                                     "2 2 2020-04 3.33 3.33 0.05 0.25\n"
                                     "3 1 2020-05 5.00 5.00 0.08 0.38\n"
                                     "3 2 2020-05 3.33 3.33 0.05 0.25");
    // A base of half the value halves the quotas; rule 1 stops once its quotas and
    // the charge accumulated before the first configuration reach the base.
    r = Regra(tcdDepreciacao, D(1, 3, 2020), 500);
    // With the operation value at 0, it follows the quota; a base of 500 against the asset's 1000
    // halves each charge, giving 2.50 and 1.665 → 1.67.
    r.ValorOperacao = 0;
    // With 490 already charged, March and April add 4.17 each to reach 498.34, so May gets only
    // the 1.66 left, on branch 1, and branch 2 gets nothing.
    e.EncargoAcumulado = 490;
    EXPECT_EQ(Texto(Calcular(e, r)), "1 1 2020-03 2.50 2.50 0.04 0.19\n"
                                     "1 2 2020-03 1.67 1.67 0.03 0.13\n"
                                     "2 1 2020-04 2.50 2.50 0.04 0.19\n"
                                     "2 2 2020-04 1.67 1.67 0.03 0.13\n"
                                     "3 1 2020-05 1.66 1.66 0.03 0.13");
    // Rule 2 carries no accumulated charge; no fiscal configuration means no instalments.
    r.Seq = 2;
    // Without the accumulated charge and with no end of use, March to December on two branches
    // give 20 rows, well below the base of 500.
    EXPECT_EQ(Calcular(e, r).size(), 20u);
    e.PossuiConfiguracaoFiscal = false;
    // Without a fiscal configuration, no instalments are made.
    EXPECT_TRUE(Calcular(e, r).empty());
}

TEST(CalculoCreditosDacon, DataFinalSugeridaPorTipo)
{
    struct Caso {
        int tipo;
        QDate inicio;
        double taxa;
        QDate esperada;
    };
    // 15/03/2020 plus 11 months is February 2021, ending 28/02; types 1 and 5 add nothing and end
    // in the start month. Type 6 at 10% gives 100 / 10 = 10 years, or 120 months, to 01/03/2030,
    // and one day back is 28/02/2030.
    const Caso casos[] = {
        {tcdDozeMeses, D(15, 3, 2020), 0, D(28, 2, 2021)},
        {tcdDozeMeses, D(31, 1, 2020), 0, D(31, 12, 2020)},
        {tcdVinteQuatroMeses, D(10, 5, 2021), 0, D(30, 4, 2023)},
        {tcdQuarentaOitoMeses, D(10, 5, 2021), 0, D(30, 4, 2025)},
        {tcdSeisMeses, D(10, 5, 2021), 0, D(31, 10, 2021)},
        {tcdNaoUtiliza, D(10, 5, 2021), 0, D(31, 5, 2021)},
        {tcdIntegral, D(10, 5, 2021), 0, D(31, 5, 2021)},
        {tcdDepreciacao, D(1, 3, 2020), 10, D(28, 2, 2030)},
        {tcdAmortizacao, D(1, 3, 2020), 8, D(29, 2, 2032)},      // 12.5 years: 12, 144 months
        {tcdDepreciacao, D(1, 3, 2020), 40, D(28, 2, 2022)},     // 2.5 years: 2, 24 months
        {tcdDepreciacao, D(1, 3, 2020), 0, D(29, 2, 2020)},      // no rate: the month before
        {tcdOutraPeriodicidade, D(1, 3, 2020), 10, QDate()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(QStringLiteral("tipo %1 taxa %2").arg(c.tipo).arg(c.taxa).toStdString());
        EXPECT_EQ(VexaCalculoCreditosDacon::DataFinalCredito(c.tipo, c.inicio, c.taxa), c.esperada);
    }
}

// A month without an allocation in force has no branch to credit on: the
// computation stops naming the asset and the month instead of dropping it.
TEST(CalculoCreditosDacon, MesSemAlocacaoInterrompeOCalculo)
{
    // The allocation starts on 15/03/2020 but the rule starts in January, so January has no branch
    // and instalment 1 fails, with the error naming the asset by number/addition and code.
    // Computing from March skips January and February, so March to December give 10 instalments
    // with no error.
    TEntradaCreditosDacon e = Entrada();
    e.NumeroBem = 12;
    e.Adicao = 1;
    std::vector<TCreditoDacon> saida;
    try {
        VexaCalculoCreditosDacon::CalcularRegra(e, Regra(tcdDozeMeses, D(20, 1, 2020), 1200), {}, saida);
        ADD_FAILURE() << "sem erro";
    } catch (const EnErro &erro) {
        EXPECT_EQ(erro.Mensagem(), "O bem 12/1 (código 7) não tem alocação em vigor em 01/2020: a parcela 1 da regra 1 "
                                   "de crédito de PIS/COFINS não tem filial onde ser creditada.");
    }
    // From March on the allocation holds every month.
    EXPECT_EQ(Calcular(e, Regra(tcdDozeMeses, D(20, 1, 2020), 1200), D(1, 3, 2020)).size(), 10u);
}
