// The PIS/COFINS credits query over a small register: the rule rows in
// ascending order with their totals over their assets, the filters handed to the
// credit services, the balance still to appropriate, the CST shown with two
// digits, and the named report with each rule's total line before its assets.

#include "Nprocesso.h"
#include "Nrelatorio.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "VexaDPConsultaCreditosDACON_U.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestProcesso.h"

#include <gtest/gtest.h>

namespace
{

using namespace VexaTest;

class CreditosDACON : public TesteEsquema
{
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        // Company 2 exists so that asset 13, filed under it, can show that the pCodigoEmpresa
        // filter keeps it out of every company 1 result.
        Inserir("EMPRESA", {"CODIGOEMPRESA", "NOMEEMPRESA"}, {{1, "Um"}, {2, "Dois"}});
        // Company 1 has branches 1 and 2, and the assets below use both, which is what the
        // pCodigoEstab case needs.
        Inserir("ESTAB", {"CODIGOEMPRESA", "CODIGOESTAB"}, {{1, 1}, {1, 2}, {2, 1}});
        // asset, company, rule, base, CST, instalments (month of 2025/2026 counted from
        // December 2025 = 0, quota)
        struct TBem {
            int Bem, Empresa, Regra;
            double Base;
            int Cst, Estab;
            // Each pair is a month offset from December 2025 and the monthly quota, so offset 1 is
            // January 2026, the period every test asks for; each pair becomes one credit row.
            QList<std::pair<int, double>> Parcelas;
        };
        // For January 2026 only assets 10, 11 and 12 of company 1 have an instalment, so rule 3
        // (asset 14, offset 3 = March) and asset 13 never reach the January results.
        const TBem bens[] = {
            // 12 months: the second instalment in January.
            {10, 1, 2, 1200, 1, 1, {{0, 100}, {1, 100}}},
            // By depreciation, all of it in January: nothing left.
            {11, 1, 6, 500, 50, 2, {{1, 500}}},
            // 12 months too, another branch and account.
            {12, 1, 2, 2400, 1, 2, {{1, 200}}},
            // No instalment in January.
            {14, 1, 3, 2400, 1, 1, {{3, 100}}},
            // Another company.
            {13, 2, 2, 1200, 1, 1, {{1, 100}}},
        };
        for (const TBem &b : bens) {
            // VALOR is Base + 100, so the asset's value differs from the credit base (asset 10:
            // 1300 against 1200); CONTACTB is 200 + branch, so branch 1 maps to account 201 and
            // branch 2 to 202.
            TBemTeste(b.Bem, {{"CODIGOEMPRESA", b.Empresa},
                              {"NUMEROBEM", b.Bem * 10},
                              {"DESCRISAO", QStringLiteral("Bem %1").arg(b.Bem)},
                              {"DATAAQUISICAO", D(1, 12, 2025)},
                              {"VALOR", b.Base + 100}})
                .Alocacao(b.Bem, {{"CODIGOESTAB", b.Estab}, {"CONTACTB", 200 + b.Estab}});
            // One configuration row per asset with SEQ 1 and the same CST for PIS and COFINS,
            // which lets the single pCSTPISCOFINS = 50 filter match asset 11 on both taxes.
            Inserir("PATCFGDACON", {{"CODIGOBEM", b.Bem},
                                    {"SEQ", 1},
                                    {"TIPODACONCREDITO", b.Regra},
                                    {"BASECALCULO", b.Base},
                                    {"CDSITUATRIBUTPIS", b.Cst},
                                    {"CDSITUATRIBUTCOFINS", b.Cst}});
            // The instalment number restarts at 1 for each asset and follows the order of its
            // Parcelas list.
            int parcela = 0;
            // PERIODO is 01/12/2025 moved by the offset, and the taxes are the quota times 0.0165
            // and 0.076 (a quota of 100 gives 1.65 and 7.6).
            for (const auto &[mes, quota] : b.Parcelas)
                Inserir("PATCREDITODACON", {{"CODIGOBEM", b.Bem},
                                            {"SEQ", 1},
                                            {"CODIGOESTAB", b.Estab},
                                            {"PARCELA", ++parcela},
                                            {"PERIODO", D(1, 12, 2025).addMonths(mes)},
                                            {"VALOROPERACAO", b.Base},
                                            {"QUOTAMENSAL", quota},
                                            {"VALORPIS", quota * 0.0165},
                                            {"VALORCOFINS", quota * 0.076},
                                            {"CDSITUATRIBUTPIS", b.Cst},
                                            {"CDSITUATRIBUTCOFINS", b.Cst}});
        }
    }

    // Assumes the run built a TVexaDPConsultaCreditosDACON, since the cast result is dereferenced
    // without a check.
    static TVexaDPConsultaCreditosDACON &Consulta(const Nprocesso::TExecucaoPorNome &r)
    {
        return *qobject_cast<TVexaDPConsultaCreditosDACON *>(r.Dm.get());
    }
};

TEST_F(CreditosDACON, RegrasEmOrdemComTotaisEOsBensDeCadaUma)
{
    // Compares cdsDados and cdsDadosDetalhe for company 1 in January 2026 with the files stored
    // under esperado/creditos-dacon.
    ConferirExecucao(QStringLiteral("esperado/creditos-dacon"), QStringLiteral("TVexaDPConsultaCreditosDACON"),
                     {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
                      {QStringLiteral("pPeriodo"), QStringLiteral("01/2026")}},
                     {QStringLiteral("cdsDados"), QStringLiteral("cdsDadosDetalhe")});
}

// The rule rows and, after ":", the assets under each.
TEST_F(CreditosDACON, FiltrosChegamAosServicos)
{
    struct TCaso {
        TParametros Parametros;
        const char *Esperado;
    };
    // The pContaCTB 201 case keeps only asset 10, because 11 and 12 sit on branch 2 (account 202)
    // and 14 has no January row; May 2026 matches no offset, so the result is empty.
    const TCaso casos[] = {
        {{}, "Regra 1/12 Avos:10,12 Depreciação:11"},
        {{{"pTipoDaconCredito", "6"}}, "Depreciação:11"},
        {{{"pTipoDaconCredito", "2;6"}}, "Regra 1/12 Avos:10,12 Depreciação:11"},
        // One CST filters both taxes.
        {{{"pCSTPISCOFINS", "50"}}, "Depreciação:11"},
        {{{"pCodigoEstab", "2"}}, "Regra 1/12 Avos:12 Depreciação:11"},
        {{{"pContaCTB", "201"}}, "Regra 1/12 Avos:10"},
        // A month without credits.
        {{{"pPeriodo", "05/2026"}}, ""},
    };
    for (const TCaso &c : casos) {
        // The case's values given after the common ones take their place.
        const TParametros p = TParametros{{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
                                          {QStringLiteral("pPeriodo"), QStringLiteral("01/2026")}} +
                              c.Parametros;
        const auto r = ExecutarPorNome(QStringLiteral("TVexaDPConsultaCreditosDACON"), p);
        // A failing run prints its error and messages and stops the test before the query is cast.
        ASSERT_EQ(r.Status, 0) << QString(r.Erro + r.Mensagens).toStdString();
        TVexaDPConsultaCreditosDACON &q = Consulta(r);
        QStringList regras;
        // For each rule row the whole detail set is scanned and filtered by TipoDaconCredito, so
        // the check does not rely on any master-detail link between the two datasets.
        for (q.cdsDados()->First(); !q.cdsDados()->Eof(); q.cdsDados()->Next()) {
            const int regra = q.cdsDados()->FieldByName(QStringLiteral("TipoDaconCredito"))->AsInteger();
            QStringList bens;
            for (q.cdsDadosDetalhe->First(); !q.cdsDadosDetalhe->Eof(); q.cdsDadosDetalhe->Next())
                if (q.cdsDadosDetalhe->FieldByName(QStringLiteral("TipoDaconCredito"))->AsInteger() == regra)
                    bens << q.cdsDadosDetalhe->FieldByName(QStringLiteral("CodigoBem"))->AsString();
            regras << q.cdsDados()->FieldByName(QStringLiteral("Descricao"))->AsString() + QLatin1Char(':') +
                          bens.join(QLatin1Char(','));
        }
        // With no rule rows the join yields an empty string, which is what the May case expects.
        EXPECT_EQ(regras.join(QLatin1Char(' ')), QString::fromUtf8(c.Esperado)) << c.Esperado;
    }
}

TEST_F(CreditosDACON, CstComDoisDigitosERelatorioComOTotalDeCadaRegraAntesDosBens)
{
    const auto r = ExecutarPorNome(QStringLiteral("TVexaDPConsultaCreditosDACON"),
                                   {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
                                    {QStringLiteral("pPeriodo"), QStringLiteral("01/2026")}});
    ASSERT_EQ(r.Status, 0) << QString(r.Erro + r.Mensagens).toStdString();
    TVexaDPConsultaCreditosDACON &q = Consulta(r);
    // Stops the test if asset 10 is missing, so the CST checks below read asset 10's row.
    ASSERT_TRUE(q.cdsDadosDetalhe->Locate(QStringLiteral("CodigoBem"), 10.0));
    // Asset 10 was stored with CST 1, and it must be displayed padded to two digits.
    EXPECT_EQ(q.cdsDadosDetalhe->FieldByName(QStringLiteral("CSTPIS"))->DisplayText(), "01");
    EXPECT_EQ(q.cdsDadosDetalhe->FieldByName(QStringLiteral("CSTCOFINS"))->DisplayText(), "01");

    // The query must offer exactly one report, and that report's name.
    EXPECT_EQ(q.PegarRelatorios(), QStringList{QStringLiteral("VexaRRCreditosDacon")});
    const std::optional<TnRelatorio> relatorio = Nprocesso::RelatorioDoProcesso(q);
    ASSERT_TRUE(relatorio);
    EXPECT_EQ(relatorio->Nome, "VexaRRCreditosDacon");
    QStringList linhas;
    // Each report line becomes T or D by its type, then its texts joined by '|'; the file ends
    // with a newline, so the expected text ends with one too.
    for (const TnLinhaRelatorio &l : Nrelatorio::MontarLinhas(*relatorio))
        linhas << QStringLiteral("%1|%2").arg(l.Tipo == tlrTotal ? QStringLiteral("T") : QStringLiteral("D"),
                                               l.Textos.join(QLatin1Char('|')));
    ConferirTexto(QStringLiteral("esperado/creditos-dacon/relatorio.txt"), linhas.join(QLatin1Char('\n')) + '\n');
}

} // namespace
