// The fiscal-year closing: the year proposed, what the closing keeps and
// removes, and a closing nobody confirms.

#include "Nmodos.h"
#include "Npacotes.h"
#include "Nprocesso.h"
#include "Nutil.h"
#include "Nutilform.h"
#include "TnDMPowerParam.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"
#include "VexaTestProcesso.h"
#include "VexaTestRespostas.h"

#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

// This is the closing's confirmation text. Respostas must match it word for word, and answering 0
// lets the closing go on.
const QString Pergunta = QStringLiteral(
    "Verifique se foram emitidos todos os relatórios e se foi feita, ao menos, uma cópia de segurança, pois esta opção "
    "elimina os movimentos do exercício atual e atualiza o cálculo dos bens até a data final do exercício. Será "
    "impossível desfazer esta rotina sem a cópia de segurança anterior a mesma. Continuar?");

// Company 1 has fiscal year 2024 with December calculated. Company 2's year runs from July 2022 to
// June 2023. Company 3 has no CFGEMPRESAPAT row.
class EncerrarExercicio : public TesteEsquema {
protected:
    void SetUp() override
    {
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        TesteEsquema::SetUp();
        Inserir("EMPRESA", {"CODIGOEMPRESA", "NOMEEMPRESA"}, {{1, "Metalúrgica"}, {2, "Comércio"}, {3, "Sem exercício"}});
        Inserir("CFGEMPRESAPAT", {"CODIGOEMPRESA", "DATAINICIALEXERC", "DATAFINALEXERC", "UTILCENTROCUSTO", "UTILLOCALFISICO"},
                {{1, D(1, 1, 2024), D(31, 12, 2024), "1", "0"}, {2, D(1, 7, 2022), D(30, 6, 2023), "0", "0"}});
        // December 2024, the year's last month, counts as calculated; SemConfirmacaoNadaMuda
        // deletes this row to show the closing then refuses before asking.
        Inserir("PERIODOAPURADOPAT", {{"CODIGOEMPRESA", 1}, {"DATAINICIAL", D(1, 12, 2024)}, {"DATAFINAL", D(31, 12, 2024)}});
        // Item 7 stays; item 9, written off, was its origin and is merged into it.
        for (qint64 item : {7, 9}) {
            // Items 7 and 9 each have 12,000.00 with 1,000.00 accumulated; only 7 is still active.
            TItemTeste(item, {{"DESCRPATRIMONIO", "Item"}})
                .Alocacao(item, {{"CONTACTB", 201}, {"VALORPATRIMONIO", 12000}, {"VALORENCARGOACUM", 1000},
                                 {"BAIXADO", item == 9 ? "1" : "0"},
                                 {"CODIGOPATRIMONIOOBJCTBORI", item == 7 ? QVariant(9) : NuloInteiro}});
            // Each item has two centre allocations; after the closing only item 7's of 16/03/2024
            // remains.
            for (const QDate &d : {D(10, 1, 2024), D(16, 3, 2024)})
                Inserir("PATRIMONIOOBJCCUSTO", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", item},
                                                {"CODIGOCENTROCUSTO", 32}, {"DATALCTOPAT", d}});
            Inserir("PATRIMONIOOBJPERC", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", item},
                                          {"DATAINICIAL", D(1, 1, 2024)}, {"DATAFINAL", D(31, 12, 2024)}});
            // January and February of the year, and January of the next one.
            for (const QDate &d : {D(1, 1, 2024), D(1, 2, 2024), D(1, 1, 2025)}) {
                // January rows carry 67.74 and February 100.00; the 2025 row lies past the year's
                // end and is not added.
                Inserir("PATRIMONIOENCCTB", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", item}, {"CONTACTB", 201},
                                             {"DATAINICIAL", d}, {"DATAFINAL", Nutil::EndOfTheMonth(d)},
                                             {"VALORENCARGO", d.month() == 1 ? 67.74 : 100.0}});
                Inserir("PATRIMONIOENCCCUSTO", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", item},
                                                {"CODIGOCENTROCUSTO", 32}, {"DATAINICIAL", d},
                                                {"DATAFINAL", Nutil::EndOfTheMonth(d)}, {"CONTACTB", 201}});
            }
        }
        // Item 9's write-off on 20/05/2024, which the closing removes with the item.
        Inserir("PATRIMONIOOBJBAIXA", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", 9}, {"SEQ", 1},
                                       {"DATABAIXA", D(20, 5, 2024)}});
        // The group row links item 7 to its origin 9; the closing removes it and clears 7's
        // origin.
        Inserir("PATRIMONIOOBJGRUPO", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", 7}, {"CODIGOPATRIMONIOOBJCTBORI", 9}});
    }

    // Filling the company the way a user does loads its year and the proposed dates; for a company
    // without a fiscal year this raises at once.
    static TnDMPtr Encerramento(const QString &empresa)
    {
        TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPEncerrarPeriodoExercSocial"));
        // Typed as a user types it: leaving the company loads its fiscal year.
        qobject_cast<TnDMPowerParam *>(dm.get())->npqPowerParam->PreencherComoUsuario({{"pCodigoEmpresa", empresa}});
        return dm;
    }

    static TnDMPowerParam &PP(const TnDMPtr &dm) { return *qobject_cast<TnDMPowerParam *>(dm.get()); }

    // A text snapshot with the items, origins and accumulated charge, the allocations, the row
    // counts of six tables and company 1's year settings, compared before and after.
    static QString Estado()
    {
        return Linhas("select CODIGOPATRIMONIOOBJCTB, CODIGOPATRIMONIOOBJCTBORI, VALORENCARGOACUM from PATRIMONIOOBJCTB "
                      "order by 1")
             + "\n" + Linhas("select CODIGOPATRIMONIOOBJCTB, DATALCTOPAT from PATRIMONIOOBJCCUSTO order by 1, 2") + "\n"
             + Linhas("select (select count(*) from PATRIMONIOENCCTB), (select count(*) from PATRIMONIOENCCCUSTO), "
                      "(select count(*) from PATRIMONIOOBJPERC), (select count(*) from PATRIMONIOOBJBAIXA), "
                      "(select count(*) from PATRIMONIOOBJGRUPO), (select count(*) from PATRIMONIOOBJ)")
             + "\n"
             + Linhas("select DATAINICIALEXERC, DATAFINALEXERC, INICIOUTILCENTROCUSTO, INICIOUTILLOCALFISICO "
                      "from CFGEMPRESAPAT where CODIGOEMPRESA = 1");
    }
};

TEST_F(EncerrarExercicio, ProximoAnoCivilProposto)
{
    for (const char *empresa : {"1", "2"}) {
        TnDMPtr dm = Encerramento(QString::fromLatin1(empresa));
        const auto valor = [&](const char *alias) { return Texto(PP(dm).Param(QLatin1String(alias))->AsDate()); };
        // Company 2's year ends 30/06/2023, yet the new year proposed is 01/01/2024 to 31/12/2024,
        // the calendar year after the one its end falls in, not July to June.
        const QString esperado = empresa[0] == '1' ? "2024-01-01|2024-12-31|2025-01-01|2025-12-31"
                                                   : "2022-07-01|2023-06-30|2024-01-01|2024-12-31";
        EXPECT_EQ(QStringList({valor("pDataInicialAtual"), valor("pDataFinalAtual"), valor("pDataInicial"),
                               valor("pDataFinal")})
                      .join('|'),
                  esperado);
    }
    // Company 3 has no settings row, so the error is attached to the company parameter.
    EXPECT_EQ(ErroDe([] { Encerramento(QStringLiteral("3")); }),
              Erro("Empresa não possui exercício social definido no Controle Patrimonial!", "pCodigoEmpresa"));
}

TEST_F(EncerrarExercicio, BaixadosSomemEEncargosDoAnoVaoParaOAcumulado)
{
    // The answers must stay alive through ExecutarProcesso, which asks the question.
    Respostas r;
    r.Esperar(Pergunta, 0);
    TnDMPtr dm = Encerramento(QStringLiteral("1"));
    ASSERT_TRUE(Nprocesso::ExecutarProcesso(PP(dm)));
    // 1,000.00 + 67.74 + 100.00 of the closed year; January 2025 is not added.
    EXPECT_EQ(Estado(), "7|null|1167.74\n"
                        "7|2024-03-16\n"
                        "0|0|0|0|0|1\n"
                        "2025-01-01|2025-12-31|2025-01-01|null");
    EXPECT_EQ(PP(dm).GetMsgTreeLista()->Texto().trimmed().toStdString(),
              "Confirmação: Alterações efetuadas com sucesso, novo Exercício Social: 01/01/2025 á 31/12/2025");
}

TEST_F(EncerrarExercicio, SemConfirmacaoNadaMuda)
{
    const QString antes = Estado();
    Nmodos::TnGuardaModos guarda;
    // In "jobs" mode nobody answers the question, so the run stops as if the user had refused.
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    TnDMPtr dm = Encerramento(QStringLiteral("1"));
    EXPECT_EQ(ErroDe([&] { Nprocesso::ExecutarConduzido(PP(dm)); }).Mensagem, "Processo cancelado pelo usuário!");
    EXPECT_EQ(Estado(), antes);

    // Without the calculation of the year's last month nothing is asked.
    Sql("delete from PERIODOAPURADOPAT");
    TnDMPtr outro = Encerramento(QStringLiteral("1"));
    EXPECT_EQ(ErroDe([&] { Nprocesso::ExecutarConduzido(PP(outro)); }),
              Erro("Necessita apuração de encerramento de período!", "pDataInicialAtual"));
}

// The current year is the company's, whatever the dates given: a caller that
// answers "Sim" closes neither another year nor opens one that is not the next.
TEST_F(EncerrarExercicio, DatasConferidasComAEmpresa)
{
    Nmodos::TnGuardaModos guarda;
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    const QString antes = Estado();
    struct TCaso {
        TParametros Datas;
        const char *Mensagem, *Parametro;
    } casos[] = {
        {{{"pDataFinalAtual", "31/01/2024"}, {"pDataInicial", "01/01/2020"}, {"pDataFinal", "31/12/2020"}},
         "A data final do exercício social atual da empresa é 31/12/2024!", "pDataFinalAtual"},
        {{{"pDataInicialAtual", "01/02/2024"}}, "A data inicial do exercício social atual da empresa é 01/01/2024!",
         "pDataInicialAtual"},
        {{{"pDataInicial", "01/01/2020"}, {"pDataFinal", "31/12/2020"}},
         "A nova data inicial deve ser 01/01/2025, o primeiro dia do ano seguinte ao fim do exercício social atual!",
         "pDataInicial"},
        {{{"pDataInicial", "01/02/2025"}},
         "A nova data inicial deve ser 01/01/2025, o primeiro dia do ano seguinte ao fim do exercício social atual!",
         "pDataInicial"},
        // Only the new final date is the user's: past the checks, to the question.
        {{{"pDataFinal", "30/06/2026"}}, "Processo cancelado pelo usuário!", "pCodigoEmpresa"},
    };
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.Mensagem);
        TnDMPtr dm = Encerramento(QStringLiteral("1"));
        // The dates go in as text after the company load, over the dates it proposed.
        for (const auto &[alias, valor] : c.Datas)
            PP(dm).Param(alias)->SetAsString(valor);
        EXPECT_EQ(ErroDe([&] { Nprocesso::ExecutarConduzido(PP(dm)); }), Erro(c.Mensagem, c.Parametro));
    }
    // After all five refusals the data is unchanged.
    EXPECT_EQ(Estado(), antes);
}

} // namespace
