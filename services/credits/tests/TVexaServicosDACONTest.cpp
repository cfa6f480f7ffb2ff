// The credit services on the database: generation replaces what it writes,
// regeneration from a month, the charges' hook for types 6 and 7, many assets at
// once, the CST replacement, the lists and the rules' row writer.

#include "InsertPatCFGDACON.h"
#include "TVexaServicos.h"
#include "TVexaServicosDACON.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"

#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

// Every test starts from TesteEsquema's schema plus a company 1 set up for the fiscal year 2020;
// the static helpers write the asset, allocation and rule rows that the services read.
class ServicosDACON : public TesteEsquema {
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        // Company 1 is the one every asset below belongs to unless a test passes another.
        Inserir("CFGEMPRESAPAT", {{"CODIGOEMPRESA", 1}, {"DATAINICIALEXERC", D(1, 1, 2020)},
                                  {"DATAFINALEXERC", D(31, 12, 2020)}, {"CONTROLEENCARGO", "1"}});
    }

    // The acquisition date doubles as the incorporation date; the default is an asset of company 1
    // worth 1000, acquired on 15/03/2020.
    static void Bem(qint64 codigo, double valor = 1000, const QDate &aquisicao = D(15, 3, 2020), int empresa = 1)
    {
        TBemTeste(codigo, {{"CODIGOEMPRESA", empresa}, {"DATAAQUISICAO", aquisicao}, {"DATAINCORPORACAO", aquisicao},
                           {"QUANTIDADE", 1}, {"VALOR", valor}, {"DESCRISAO", QStringLiteral("Bem %1").arg(codigo)}});
    }

    // The ledger account is 1000 plus the branch, so branch 2 carries account 1002, which the
    // period list filters on below.
    static void Alocacao(qint64 codigo, qint64 bem, int estab, double valor, const QDate &inicio = D(15, 3, 2020))
    {
        TBemTeste::Gravado(bem).Alocacao(codigo, {{"CODIGOESTAB", estab}, {"CONTACTB", 1000 + estab},
                                                  {"DATAINICIAL", inicio}, {"VALOR", valor}, {"VALORSOCIETARIO", 0}});
    }

    // The base is also written as the operation value, both CSTs are 50, and an invalid end-of-use
    // date is stored as null.
    static void Regra(qint64 bem, int seq, int tipo, const QDate &inicio, double base, const QDate &fimUso = {})
    {
        Inserir("PATCFGDACON", {{"CODIGOBEM", bem}, {"SEQ", seq}, {"TIPODACONCREDITO", tipo},
                                {"DATAINICIAL", inicio}, {"BASECALCULO", base}, {"VALOROPERACAO", base},
                                {"CDSITUATRIBUTPIS", 50}, {"CDSITUATRIBUTCOFINS", 50},
                                {"DATAFINALAPROVEITAMENTO", fimUso.isValid() ? QVariant(fimUso) : NuloData}});
    }

    // Instalments of one asset as text, ordered by rule, month and branch, so two runs can be
    // compared whole.
    static QString Parcelas(qint64 bem)
    {
        return Linhas("select SEQ, CODIGOESTAB, PARCELA, PERIODO, QUOTAMENSAL, VALORPIS, VALORCOFINS "
                      "from PATCREDITODACON where CODIGOBEM = :B order by SEQ, PERIODO, CODIGOESTAB",
                      {bem});
    }
};

} // namespace

TEST_F(ServicosDACON, GerarSubstituiOQueGravaERegerarRefazDesdeOMes)
{
    Bem(1);
    Alocacao(1, 1, 1, 1000);
    Regra(1, 1, tcdDozeMeses, D(15, 3, 2020), 1000);
    // The 12-month rule gives twelve monthly rows; the second call, with 1 as its last argument,
    // replaces them rather than adding 12 more, so the text and the count match.
    EXPECT_EQ(TVexaServicosDACON::GerarCreditosDaconBem(1, {}, 0).size(), 12u);
    const QString umaVez = Parcelas(1);
    EXPECT_EQ(TVexaServicosDACON::GerarCreditosDaconBem(1, {}, 1).size(), 12u);
    EXPECT_EQ(Parcelas(1), umaVez);
    // The sum is exact: 11 × 83.33 = 916.63, and the last instalment takes the rest, 83.37.
    EXPECT_EQ(Linhas("select count(*), sum(QUOTAMENSAL) from PATCREDITODACON"), "12|1000");
    // At the default rates, 83.37 × 1.65% = 1.3756 → 1.38 and 83.37 × 7.6% = 6.336 → 6.34.
    EXPECT_EQ(Linhas("select PERIODO, QUOTAMENSAL, VALORPIS, VALORCOFINS from PATCREDITODACON where PARCELA = 12"),
              "2021-02-01|83.37|1.38|6.34");

    // Rows before the month stay as they are; from the month on the current rates apply.
    Sql("update PATCREDITODACON set VALORPIS = 0 where PARCELA in (3, 4)");
    // Rates of 1% and 3% from January 2020; the rows already written keep their default-rate
    // values until they are recomputed.
    Inserir("PATALIQUOTADACON", {{"CODIGOEMPRESA", 1}, {"DATAINICIAL", D(1, 1, 2020)}, {"ALIQUOTAPIS", 1.0},
                                 {"ALIQUOTACOFINS", 3.0}});
    // From 20/06/2020 means from June, instalment 4, to February 2021: 9 rows are recomputed. May
    // keeps its zeroed PIS and its old COFINS of 6.33, while June gets 83.33 × 1% = 0.83 and 83.33
    // × 3% = 2.4999 → 2.5, replacing the zero written into it.
    EXPECT_EQ(TVexaServicosDACON::RegerarCreditosDaconBem(1, D(20, 6, 2020)).size(), 9u);
    EXPECT_EQ(Linhas("select PARCELA, VALORPIS, VALORCOFINS from PATCREDITODACON where PARCELA between 3 and 5 "
                     "order by PARCELA"),
              "3|0|6.33\n4|0.83|2.5\n5|0.83|2.5");

    // Cleaning from 31/12/2020 drops the months from December on, so December, January and
    // February go and 9 rows up to November remain.
    TVexaServicosDACON::LimparCreditosDaconBem(1, D(31, 12, 2020), 1);
    EXPECT_EQ(Texto(Valor("select max(PERIODO) from PATCREDITODACON")), "2020-11-01");
    EXPECT_EQ(Valor("select count(*) from PATCREDITODACON").toInt(), 9);
    // With a null date and 0, every instalment of the asset goes.
    TVexaServicosDACON::LimparCreditosDaconBem(1, {}, 0);
    EXPECT_EQ(Valor("select count(*) from PATCREDITODACON").toInt(), 0);
}

TEST_F(ServicosDACON, DepreciacaoAcompanhaOsEncargosRegerados)
{
    Bem(1, 1200, D(1, 1, 2020));
    Alocacao(1, 1, 1, 1200, D(1, 1, 2020));
    // A fiscal book at 10% a year gives 1200 × 10% / 12 = 10 a month, the quota expected below.
    TBemTeste::Gravado(1).Livro(1, {{"TIPODEPRECIACAO", 1}, {"TIPOCONFIGURACAO", 1}, {"DATAINICIAL", D(1, 1, 2020)},
                                    {"PERCENTUALENCARGO", 10.0}, {"VALORSOCIETARIO", 0}, {"VIDAUTIL", 0}});
    // A depreciation rule with base 0 and use ending 31/05/2020, so only March to May can be
    // credited.
    Regra(1, 1, tcdDepreciacao, D(1, 3, 2020), 0, D(31, 5, 2020));
    // Beside it, an asset whose instalments do not follow its charges: left as they are.
    Bem(2);
    Alocacao(2, 2, 1, 1000);
    Regra(2, 1, tcdDozeMeses, D(15, 3, 2020), 1000);
    // Asset 2's 12-month rule is generated once and its PIS zeroed, so any recomputation by the
    // charges would show up as a non-zero PIS.
    TVexaServicosDACON::GerarCreditosDaconBem(2, {}, 0);
    Sql("update PATCREDITODACON set VALORPIS = 0");
    TVexaServicos::RegerarEncargos(std::vector<qint64>{1, 2}, {});
    // The fiscal charges of March to May, month by month, and nothing after the end of use.
    EXPECT_EQ(Linhas("select PARCELA, PERIODO, QUOTAMENSAL from PATCREDITODACON where CODIGOBEM = 1 order by PERIODO"),
              "1|2020-03-01|10\n2|2020-04-01|10\n3|2020-05-01|10");
    // Regenerating both assets' charges rebuilt asset 1's instalments from its charges but left
    // asset 2 with its 12 rows and all its PIS still at 0.
    EXPECT_EQ(Linhas("select count(*), max(VALORPIS) from PATCREDITODACON where CODIGOBEM = 2"), "12|0");
    Sql("delete from PATCREDITODACON where CODIGOBEM = 2");
    // The end of use removed: the charges' regeneration from a month brings the rest.
    Sql("update PATCFGDACON set DATAFINALAPROVEITAMENTO = null");
    // With no end of use, regenerating the charges from June must give one instalment per kind-1
    // charge from June on, while the three rows before June stay.
    TVexaServicos::RegerarEncargos(1, D(1, 6, 2020));
    EXPECT_EQ(Valor("select count(*) from PATCREDITODACON where PERIODO >= :D", {D(1, 6, 2020)}).toInt(),
              Valor("select count(*) from PATENCCONTACONTABIL where TIPOENCARGO = 1 and DATAINICIAL >= :D",
                    {D(1, 6, 2020)})
                  .toInt());
    EXPECT_EQ(Valor("select count(*) from PATCREDITODACON where PERIODO < :D", {D(1, 6, 2020)}).toInt(), 3);
}

TEST_F(ServicosDACON, MuitosBensNumaChamadaNaOrdemDadaSemTipoUm)
{
    for (qint64 b : {1, 2, 3}) {
        Bem(b);
        Alocacao(b, b, 1, 1000);
    }
    Regra(1, 1, tcdIntegral, D(15, 3, 2020), 100);
    Regra(2, 1, tcdNaoUtiliza, D(15, 3, 2020), 100);
    // Use ending 31/03/2020 cuts the 12-month rule of 1200 to its first quota, March's 100.
    Regra(3, 1, tcdDozeMeses, D(15, 3, 2020), 1200, D(31, 3, 2020));
    Regra(3, 2, tcdIntegral, D(1, 4, 2020), 50);
    std::vector<qint64> vistos;
    // The codes go in with asset 3 twice and an unknown 99, and the callback must see each one in
    // the order given.
    EXPECT_EQ(TVexaServicosDACON::RegerarCreditosDaconBens({3, 1, 2, 3, 99}, {},
                                                           [&](qint64 b) { vistos.push_back(b); }),
              3);
    EXPECT_EQ(vistos, (std::vector<qint64>{3, 1, 2, 3, 99}));
    // Only asset 1's integral 100 and asset 3's two rules are written: asset 2's type-1 rule and
    // the unknown code leave nothing, and passing asset 3 twice does not double its rows.
    EXPECT_EQ(Linhas("select CODIGOBEM, SEQ, PERIODO, QUOTAMENSAL from PATCREDITODACON order by 1, 2"),
              "1|1|2020-03-01|100\n3|1|2020-03-01|100\n3|2|2020-04-01|50");
}

TEST_F(ServicosDACON, AtualizarCSTContaCadaLinhaUmaVez)
{
    Bem(1);
    Bem(2);
    Bem(3, 1000, D(15, 3, 2020), 2);
    // Writes one instalment directly, with rule 1, branch 1 and the given CSTs, so the CST update
    // is tested without the calculation.
    auto parcela = [](qint64 bem, int parcela, const QDate &periodo, int pis, int cofins) {
        Inserir("PATCREDITODACON", {{"CODIGOBEM", bem}, {"SEQ", 1}, {"CODIGOESTAB", 1}, {"PARCELA", parcela},
                                    {"PERIODO", periodo}, {"VALOROPERACAO", 1}, {"QUOTAMENSAL", 1},
                                    {"VALORPIS", 0}, {"VALORCOFINS", 0}, {"CDSITUATRIBUTPIS", pis},
                                    {"CDSITUATRIBUTCOFINS", cofins}});
    };
    parcela(1, 1, D(1, 1, 2025), 50, 50);
    parcela(1, 2, D(1, 2, 2025), 50, 51);
    parcela(1, 3, D(1, 3, 2025), 51, 50);
    parcela(1, 4, D(1, 1, 2026), 50, 50);   // after the months
    parcela(2, 1, D(1, 12, 2025), 50, 50);
    parcela(3, 1, D(1, 1, 2025), 50, 50);   // another company
    const QString antes = Linhas("select * from PATCREDITODACON order by 1, 4");
    // Company 1, year 2025, both CSTs from 50 to 52, asset 1 only.
    TRecAtualizacaoCST rec;
    rec.CodigoEmpresa = 1;
    rec.DataInicial = D(1, 1, 2025);
    rec.DataFinal = D(31, 12, 2025);
    rec.CstAtual = 50;
    rec.CstNova = 52;
    rec.Tipo = tcstAmbos;
    rec.Bens = QStringLiteral("1");
    // Three rows change: instalment 1 has both CSTs at 50, instalment 2 only the PIS one and
    // instalment 3 only the COFINS one, and each row counts once even when two columns change.
    // Instalment 4 lies in 2026, asset 2 is not in the list and asset 3 belongs to company 2.
    EXPECT_EQ(TVexaServicosDACON::AtualizarCSTPisCofins(rec), 3);
    EXPECT_EQ(Linhas("select CODIGOBEM, PARCELA, CDSITUATRIBUTPIS, CDSITUATRIBUTCOFINS from PATCREDITODACON "
                     "order by 1, 2"),
              "1|1|52|52\n1|2|52|51\n1|3|51|52\n1|4|50|50\n2|1|50|50\n3|1|50|50");
    // An empty list takes every asset of the company; COFINS 51 → 52 then reaches only asset 1's
    // instalment 2.
    rec.Bens.clear();
    rec.Tipo = tcstCOFINS;
    rec.CstAtual = 51;
    EXPECT_EQ(TVexaServicosDACON::AtualizarCSTPisCofins(rec), 1);
    rec.Tipo = tcstPIS;
    rec.CstAtual = 50;
    EXPECT_EQ(TVexaServicosDACON::AtualizarCSTPisCofins(rec), 1);   // asset 2 only
    EXPECT_EQ(Linhas("select CODIGOBEM, PARCELA, CDSITUATRIBUTPIS, CDSITUATRIBUTCOFINS from PATCREDITODACON "
                     "order by 1, 2"),
              "1|1|52|52\n1|2|52|52\n1|3|51|52\n1|4|50|50\n2|1|52|50\n3|1|50|50");
    // A list that is not made of asset codes raises an error instead of running.
    rec.Bens = QStringLiteral("1; drop");
    EXPECT_TRUE(ErroDe([&] { TVexaServicosDACON::AtualizarCSTPisCofins(rec); }).Houve);
}

TEST_F(ServicosDACON, ListasDoBemEDoPeriodo)
{
    // Allocations of 600 and 400 split each 83.33 quota into 50 and 33.33.
    Bem(1);
    Alocacao(1, 1, 1, 600);
    Alocacao(2, 1, 2, 400);
    Regra(1, 1, tcdDozeMeses, D(15, 3, 2020), 1000);
    TVexaServicosDACON::GerarCreditosDaconBem(1, {}, 0);
    // The asset's list for rule 1 has one entry per month, with the branches added together,
    // spanning the month's first to last day.
    const auto doBem = TVexaServicosDACON::CreditosDaconBem(1, 1);
    ASSERT_EQ(doBem.size(), 12u);
    EXPECT_EQ(doBem[0].DataInicial, D(1, 3, 2020));
    EXPECT_EQ(doBem[0].DataFinal, D(31, 3, 2020));
    EXPECT_DOUBLE_EQ(doBem[0].QuotaMensal, 83.33);
    EXPECT_DOUBLE_EQ(doBem[0].CreditoPIS, 1.38);   // 0.83 + 0.55: the branches' own roundings
    EXPECT_EQ(doBem[0].TipoDaconCredito, tcdDozeMeses);
    // Asset 2 has no instalments.
    EXPECT_TRUE(TVexaServicosDACON::CreditosDaconBem(2, 1).empty());

    // May 2020 lists one row per branch; for branch 2 the appropriated total of 249.99 equals 3 ×
    // 83.33 for March to May, with 3 instalments appropriated.
    const auto mes = TVexaServicosDACON::CreditosDaconPeriodo("1", "", D(10, 5, 2020), "", "", "", "", "", false);
    ASSERT_EQ(mes.size(), 2u);
    EXPECT_EQ(mes[1].CodigoEstab, 2);
    EXPECT_EQ(mes[1].ContaCtb, 1002);
    EXPECT_DOUBLE_EQ(mes[1].QuotaMensal, 33.33);
    EXPECT_DOUBLE_EQ(mes[1].TotalApropriado, 249.99);
    EXPECT_EQ(mes[1].ParcelasApropriadas, 3);
    // Filtering by account 1002 leaves branch 2 only.
    EXPECT_EQ(TVexaServicosDACON::CreditosDaconPeriodo("1", "", D(10, 5, 2020), "1002", "", "", "", "", false).size(), 1u);
    // In May 2022, after the instalments end, the list is empty unless the last argument is true,
    // which brings one row.
    EXPECT_TRUE(TVexaServicosDACON::CreditosDaconPeriodo("1", "", D(10, 5, 2022), "", "", "", "", "", false).empty());
    EXPECT_EQ(TVexaServicosDACON::CreditosDaconPeriodo("1", "", D(10, 5, 2022), "", "", "", "", "", true).size(), 1u);
}

TEST_F(ServicosDACON, EscritorDeRegrasUsaOsPadroesEGravaEmLote)
{
    Bem(1);
    // Two rules go through one writer; the first sets only the asset, sequence and start date, so
    // its other columns show the writer's defaults.
    InsertPatCFGDACON w;
    w.SetCodigoBem(1);
    w.SetSeq(1);
    w.SetDataInicial(D(15, 3, 2020));
    EXPECT_EQ(w.GetDataInicial(), D(15, 3, 2020));
    w.ExecSQL();
    w.SetCodigoBem(1);
    w.SetSeq(2);
    w.SetTipoDaconCredito(tcdDozeMeses);
    w.SetDataInicial(D(1, 4, 2021));
    w.SetDataFinal(D(31, 3, 2022));
    // 100.005 reads back as 100.01.
    w.SetBaseCalculo(100.005);
    w.SetValorOperacao(50);
    w.SetCdSituacaoTributPis(50);
    w.SetCdSituacaoTributCofins(51);
    w.SetIdentificacaoBem(4);
    w.SetOrigemBem(1);
    w.SetUtilizacaoBem(9);
    w.SetTipoApuracao(62);
    w.ExecSQL();
    // Nothing reaches the table until Finalizar returns the count of rows written.
    EXPECT_EQ(Valor("select count(*) from PATCFGDACON").toInt(), 0);   // held until written
    EXPECT_EQ(w.Finalizar(), 2);
    // The first row's defaults are credit type 1, identification 1, origin 0 and use 1, with the
    // rest null.
    EXPECT_EQ(Linhas("select SEQ, TIPODACONCREDITO, DATAINICIAL, DATAFINAL, BASECALCULO, VALOROPERACAO, TIPOAPURACAO, "
                     "IDENTIFICACAOBEM, ORIGEMBEM, UTILIZACAOBEM, CDSITUATRIBUTPIS, CDSITUATRIBUTCOFINS, "
                     "DATAFINALAPROVEITAMENTO from PATCFGDACON order by SEQ"),
              "1|1|2020-03-15|null|null|null|null|1|0|1|null|null|null\n"
              "2|2|2021-04-01|2022-03-31|100.01|50|62|4|1|9|50|51|null");
}
