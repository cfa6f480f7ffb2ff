// The DACON credit utilities: the regeneration of many assets' instalments from
// a month (which rules it takes, its refusal, its count and all-or-nothing) and
// the CST replacement (the question, the columns, the count, its errors).

#include "EnErro.h"
#include "Nmodos.h"
#include "Npacotes.h"
#include "Nprocesso.h"
#include "Nutilform.h"
#include "TnDMPowerParam.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "VexaDPRegerarCreditosDACON_U.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"
#include "VexaTestProcesso.h"
#include "VexaTestRespostas.h"

#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

// Runs the DACON credit processes of the demo's company 1 and checks what they leave in
// PATCREDITODACON. Processo builds a module by class name and sets each parameter from its text.
// PP hands that module to Nprocesso::ExecutarProcesso as a TnDMPowerParam. Resumo folds the
// instalments into one line per asset and rule, so a whole run can be compared at once. Runs
// inside a TnGuardaModos scope use the "jobs" mode, where the replacement's question becomes a
// notice; outside that scope, Respostas supplies the answer. The failure cases compare Resumo or
// the raw rows before and after a run to show it changed nothing.
TnDMPtr Processo(const QString &classe, const TParametros &parametros)
{
    TnDMPtr dm = Nutilform::CriarDMNovo(classe);
    auto *p = qobject_cast<TnDMPowerParam *>(dm.get());
    for (const auto &[alias, valor] : parametros)
        p->Param(alias)->SetAsString(valor);
    return dm;
}

TnDMPowerParam &PP(const TnDMPtr &dm) { return *qobject_cast<TnDMPowerParam *>(dm.get()); }

// The demo's rules: asset 12 type 2 from 20/01/2025, asset 1 type 6, asset 3 type 3
// closed after 19 quotas and its type-2 continuation, asset 20 type 1.
class CreditosDacon : public TesteEsquemaDemo {
protected:
    void SetUp() override
    {
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        TesteEsquemaDemo::SetUp();
    }

    // One line per asset and rule gives the number of instalments, the first and last month and
    // the sum of the monthly quotas. The lines are ordered by asset and then by rule, so the text
    // is stable.
    static QString Resumo()
    {
        return Linhas("select CODIGOBEM, SEQ, count(*), min(PERIODO), max(PERIODO), sum(QUOTAMENSAL) "
                      "from PATCREDITODACON group by CODIGOBEM, SEQ order by 1, 2");
    }
};

} // namespace

TEST_F(CreditosDacon, RegeraUmaVezPorRegraQueTomaCredito)
{
    Nmodos::TnGuardaModos guarda;
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    // ConferirExecucao checks the run against the files under the given expected path. Asset 3's
    // first rule sums 19 × 12,437.50 = 236,312.50.
    ConferirExecucao(QStringLiteral("esperado/creditos-dacon/regerar-demo"), QStringLiteral("TVexaDPRegerarCreditosDACON"),
                     {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
                      {QStringLiteral("pCodigoBem"), QStringLiteral("1..999")},
                      {QStringLiteral("pPeriodo"), QStringLiteral("01/2019")}});
    // Asset 3: 19 quotas of 12,437.50, then 12 of the 62,187.50 left; asset 12: 64,300.00 in 12.
    EXPECT_EQ(Resumo(), "3|1|19|2023-06-01|2024-12-01|236312.5\n"
                        "3|2|12|2025-01-01|2025-12-01|62187.5\n"
                        "12|1|12|2025-01-01|2025-12-01|64300\n"
                        "321|1|12|2025-10-01|2026-09-01|18000");
}

TEST_F(CreditosDacon, ListaDeRegrasPorEmpresaBensEDataFinal)
{
    struct Caso {
        const char *empresa, *bens, *periodo;
        std::vector<qint64> esperados;
    };
    // CarregarListaBens gives one code per qualifying rule, so asset 3 appears twice when both its
    // rules qualify. Company 2 and asset 500 give an empty list.
    const Caso casos[] = {
        {"1", "1..999", "01/2019", {1, 3, 3, 12, 321}},   // asset 20 takes no credit; asset 3 has two rules
        {"1", "3;20", "01/2019", {3, 3}},
        {"1", "1..999", "12/2025", {1, 3, 321}},          // asset 12 now ends on the month's first day: not after it
        {"2", "1..999", "01/2019", {}},
        {"1", "500", "01/2019", {}},
    };
    // Moving asset 12's end date to 01/12/2025 changes only the 12/2025 case, where the asset
    // drops out; the 01/2019 cases still list it.
    Sql("update PATCFGDACON set DATAFINAL = :D where CODIGOBEM = 12", {D(1, 12, 2025)});
    for (const Caso &c : casos) {
        TnDMPtr dm = Processo(QStringLiteral("TVexaDPRegerarCreditosDACON"),
                              {{QStringLiteral("pCodigoEmpresa"), QString::fromLatin1(c.empresa)},
                               {QStringLiteral("pCodigoBem"), QString::fromLatin1(c.bens)},
                               {QStringLiteral("pPeriodo"), QString::fromLatin1(c.periodo)}});
        auto *p = qobject_cast<TVexaDPRegerarCreditosDACON *>(dm.get());
        // An exception from validation would end the test, so every case here must pass
        // validation.
        p->ValidarDado();
        EXPECT_EQ(p->CarregarListaBens(), c.esperados) << c.bens << " " << c.periodo;
    }
}

TEST_F(CreditosDacon, RegerarRecusaPeriodoContabilizadoENadaMuda)
{
    Nmodos::TnGuardaModos guarda;
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    // With March 2025 accounted for branch 2, a regeneration of asset 12 from 02/2025 is refused
    // and no instalment is written.
    Sql("insert into PATPERIODOCONTABILIZADO (CODIGOEMPRESA, CODIGOESTAB, DATAINICIAL, DATAFINAL, CODIGOUSUARIO, "
        "DATAHORAUSUARIO) values (1, 2, :I, :F, 1, :H)",
        {D(1, 3, 2025), D(31, 3, 2025), DH(5, 4, 2025, 9)});
    ConferirExecucao(QStringLiteral("esperado/creditos-dacon/regerar-contabilizado"),
                     QStringLiteral("TVexaDPRegerarCreditosDACON"),
                     {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
                      {QStringLiteral("pCodigoBem"), QStringLiteral("12")},
                      {QStringLiteral("pPeriodo"), QStringLiteral("02/2025")}});
    EXPECT_EQ(Valor("select count(*) from PATCREDITODACON").toInt(), 0);
    // A failing asset rolls back every asset and is named.
    Sql("update PATCFGDACON set DATAINICIAL = :D where CODIGOBEM = 3 and SEQ = 2", {D(1, 1, 2025)});
    // This instalment of asset 12 already exists before the run and is the row that must survive
    // the failed run.
    Sql("insert into PATCREDITODACON (CODIGOBEM, SEQ, CODIGOESTAB, PARCELA, PERIODO, VALOROPERACAO, QUOTAMENSAL, "
        "VALORPIS, VALORCOFINS, CDSITUATRIBUTPIS, CDSITUATRIBUTCOFINS) values (12, 1, 1, 1, :D, 1, 1, 0, 0, 50, 50)",
        {D(1, 1, 2025)});
    TnDMPtr dm = Processo(QStringLiteral("TVexaDPRegerarCreditosDACON"),
                          {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
                           {QStringLiteral("pCodigoBem"), QStringLiteral("3;12")},
                           {QStringLiteral("pPeriodo"), QStringLiteral("04/2025")}});
    // The table is dropped after the module is built and before it runs, so it is the run that
    // meets the missing table, and its message names asset 3.
    Sql("drop table PATALIQUOTADACON");
    const TErro erro = ErroDe([&] { Nprocesso::ExecutarProcesso(PP(dm)); });
    EXPECT_TRUE(erro.Mensagem.startsWith(QStringLiteral("Erro ao regerar créditos para o bem 3:"))) << erro.Mensagem.toStdString();
    // Only the instalment inserted beforehand remains, so the failed regeneration neither added
    // nor removed anything.
    EXPECT_EQ(Linhas("select CODIGOBEM, PARCELA, QUOTAMENSAL from PATCREDITODACON"), "12|1|1");
}

// A rule whose months reach back before the asset's allocation: the run stops,
// naming asset and month, and every instalment stays as it was.
TEST_F(CreditosDacon, MesSemAlocacaoDesfazARegeracao)
{
    Nmodos::TnGuardaModos guarda;
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    TnDMPtr dm = Processo(QStringLiteral("TVexaDPRegerarCreditosDACON"),
                          {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
                           {QStringLiteral("pCodigoBem"), QStringLiteral("3;12")},
                           {QStringLiteral("pPeriodo"), QStringLiteral("01/2019")}});
    // The first run fills the instalments of assets 3 and 12 from 01/2019, and its summary becomes
    // the baseline.
    Nprocesso::ExecutarProcesso(PP(dm));
    const QString antes = Resumo();
    // Asset 12's allocation now starts on 10/03/2025, so January 2025, the month of its first
    // instalment, has no branch.
    Sql("update PATBEMCONTACONTABIL set DATAINICIAL = :D where CODIGOBEM = 12", {D(10, 3, 2025)});
    // The same module runs a second time with the parameters it already holds.
    const TErro erro = ErroDe([&] { Nprocesso::ExecutarProcesso(PP(dm)); });
    EXPECT_TRUE(erro.Mensagem.contains(QStringLiteral(
        "O bem 10/0 (código 12) não tem alocação em vigor em 01/2025: a parcela 1 da regra 1 de crédito de "
        "PIS/COFINS não tem filial onde ser creditada.")))
        << erro.Mensagem.toStdString();
    EXPECT_EQ(Resumo(), antes);
}

TEST_F(CreditosDacon, AlterarCstAmbosContaUmaVezEPerguntaNoDesktop)
{
    auto executar = [](const char *alterar, const char *atual, const char *nova) {
        return Processo(QStringLiteral("TVexaDPAlterarCstPisCofins"),
                        {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
                         {QStringLiteral("pPeriodoInicial"), QStringLiteral("01/2025")},
                         {QStringLiteral("pPeriodoFinal"), QStringLiteral("12/2025")},
                         {QStringLiteral("pAlterar"), QString::fromLatin1(alterar)},
                         {QStringLiteral("pCstAtual"), QString::fromLatin1(atual)},
                         {QStringLiteral("pCstNova"), QString::fromLatin1(nova)}});
    };
    const QString pergunta = QStringLiteral(
        "Você está prestes a alterar as informações dos créditos DACON. Lembre-se que não há como desfazer as "
        "alterações sem um Backup do banco de dados. Deseja realmente continuar?");
    {
        Nmodos::TnGuardaModos guarda;
        Nmodos::DefinirModo(QStringLiteral("jobs"));
        TnDMPtr regerar = Processo(QStringLiteral("TVexaDPRegerarCreditosDACON"),
                                   {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
                                    {QStringLiteral("pCodigoBem"), QStringLiteral("3;12")},
                                    {QStringLiteral("pPeriodo"), QStringLiteral("01/2019")}});
        ASSERT_TRUE(Nprocesso::ExecutarProcesso(PP(regerar)));
        // Asset 12's first instalment now has PIS 50 and COFINS 51, so replacing 50 by 51 in both
        // columns touches this row once.
        Sql("update PATCREDITODACON set CDSITUATRIBUTCOFINS = 51 where CODIGOBEM = 12 and PARCELA = 1");
        // Under the job executor the question is a notice and the run goes on.
        TnDMPtr dm = executar("3", "50", "51");
        ASSERT_TRUE(Nprocesso::ExecutarProcesso(PP(dm)));
        // The count is 24: 12 instalments of asset 12 in 2025 plus 12 of asset 3's second rule.
        // The row that already had one column at 51 is counted once, not twice.
        EXPECT_EQ(PP(dm).GetMsgTreeLista()->Texto(),
                  QStringLiteral("Aviso: ") + pergunta
                      + QStringLiteral("\nInformação: Número de registros alterados: 24\nConfirmação: Concluído\n"));
    }
    // 2025: 12 rows of asset 12 and 12 of asset 3's second rule, both columns; 2024 untouched.
    EXPECT_EQ(Linhas("select CDSITUATRIBUTPIS, CDSITUATRIBUTCOFINS, count(*) from PATCREDITODACON "
                     "group by CDSITUATRIBUTPIS, CDSITUATRIBUTCOFINS order by 1, 2"),
              "50|50|19\n51|51|24");

    {
        Respostas respostas;
        // Answer 1 cancels the run. The tree records the cancellation as an error, yet
        // ExecutarProcesso still returns true.
        respostas.Esperar(pergunta, 1);
        TnDMPtr dm = executar("1", "51", "52");
        ASSERT_TRUE(Nprocesso::ExecutarProcesso(PP(dm)));
        EXPECT_EQ(PP(dm).GetMsgTreeLista()->Texto().toStdString(), "Erro: Cancelado pelo usuário\n");
    }
    {
        Respostas respostas;
        // Answer 0 lets the run go on; since no row holds 99, the count is 0.
        respostas.Esperar(pergunta, 0);
        TnDMPtr dm = executar("2", "99", "52");   // no row holds 99
        ASSERT_TRUE(Nprocesso::ExecutarProcesso(PP(dm)));
        EXPECT_EQ(PP(dm).GetMsgTreeLista()->Texto().toStdString(),
                  "Informação: Número de registros alterados: 0\nConfirmação: Concluído\n");
    }
    // No row holds 52, so the cancelled run wrote nothing.
    EXPECT_EQ(Valor("select count(*) from PATCREDITODACON where CDSITUATRIBUTPIS = 52 or CDSITUATRIBUTCOFINS = 52")
                  .toInt(),
              0);
    // Months the wrong way round are refused before the question.
    TnDMPtr invertido = Processo(QStringLiteral("TVexaDPAlterarCstPisCofins"),
                                 {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
                                  {QStringLiteral("pPeriodoInicial"), QStringLiteral("02/2025")},
                                  {QStringLiteral("pPeriodoFinal"), QStringLiteral("01/2025")},
                                  {QStringLiteral("pAlterar"), QStringLiteral("1")},
                                  {QStringLiteral("pCstAtual"), QStringLiteral("50")},
                                  {QStringLiteral("pCstNova"), QStringLiteral("51")}});
    // The refusal arrives as an exception rather than as a tree message, and no Respostas is in
    // scope here.
    EXPECT_EQ(ErroDe([&] { Nprocesso::ExecutarProcesso(PP(invertido)); }).Mensagem,
              QStringLiteral("Período inicial não pode ser maior que o período final!"));
}
