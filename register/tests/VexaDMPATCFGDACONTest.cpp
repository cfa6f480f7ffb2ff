// Credit rules of an asset: the suggested credit period, the checks of a save in
// their order (period, end of use, previous and next rules, posted periods), the
// recalculation question, and the instalments generated after each save.

#include "EnErro.h"
#include "EnField.h"
#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnControleConfiguracaoPat.h"
#include "TnSelecao.h"
#include "VexaCalculoCreditosDacon.h"
#include "VexaDMPATCFGDACON_U.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"
#include "VexaTestRespostas.h"

#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

// Drives an asset's credit-rule module through its dataset as the desktop would. Each test appends
// or edits a row, posts it, and compares either the error raised or the instalments then stored in
// PATCREDITODACON with the expected ones. Before each test the fixture opens asset 1, and Abrir
// can reopen the module for another asset. Questions the module asks are answered by a Respostas
// object that expects their exact text: answer 1 refuses and 0 accepts. Postar cancels a refused
// row, so the next Append or Edit starts from browse state.
const QString Pergunta = QStringLiteral("A configuração foi alterada, os créditos serão recalculados, confirma alteração?");

class RegraCredito : public TesteEsquema {
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        Inserir("CFGEMPRESAPAT", {{"CODIGOEMPRESA", 1}, {"DATAINICIALEXERC", D(1, 1, 2020)},
                                  {"DATAFINALEXERC", D(31, 12, 2020)}});
        // Both assets get the same acquisition and an allocation to establishment 1, so the only
        // difference between them is the fiscal configuration added below to asset 1.
        for (qint64 bem : {1, 2}) {
            TBemTeste(bem, {{"DATAAQUISICAO", D(15, 1, 2020)}, {"DATAINCORPORACAO", D(15, 1, 2020)},
                            {"QUANTIDADE", 1}, {"VALOR", 1000.0}, {"DESCRISAO", "Bem"}})
                .Alocacao(bem, {{"CODIGOESTAB", 1}, {"CONTACTB", 100}, {"DATAINICIAL", D(15, 3, 2020)},
                                {"VALOR", 1000.0}, {"VALORSOCIETARIO", 0}});
        }
        // Asset 1 is depreciated at 10 % a year; asset 2 has no fiscal configuration.
        TBemTeste::Gravado(1).Livro(1, {{"TIPODEPRECIACAO", 1}, {"TIPOCONFIGURACAO", 1},
                                        {"DATAINICIAL", D(15, 3, 2020)}, {"PERCENTUALENCARGO", 10.0},
                                        {"VALORSOCIETARIO", 0}, {"VALORRESIDUAL", 0}});
        // Company 1 is selected before Abrir, so the module opens under it.
        Selecao().SetCodigoEmpresa(1);
        Abrir(1);
    }
    void TearDown() override
    {
        // The module is released before the company selection is cleared and the schema torn down,
        // the reverse of SetUp's order.
        FDm.reset();
        Selecao().LimparEmpresa();
        TesteEsquema::TearDown();
    }

    void Abrir(qint64 bem)
    {
        // Each call builds a fresh module by class name and replaces the one held in FDm, so a
        // test can switch asset part way through.
        FDm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMPATCFGDACON"));
        // The asset is loaded before Abrir, so the rows opened and checked afterwards are that
        // asset's.
        Dm()->CarregarInfoLancamentoBemBanco(bem);
        Dm()->Abrir();
        // The desktop's page embeds the instalments below the rule.
        Dm()->DepoisConfigurar(nullptr);
    }
    TVexaDMPATCFGDACON *Dm() { return static_cast<TVexaDMPATCFGDACON *>(FDm.get()); }
    TnClientDataSet *Cds() { return Dm()->nClientDataSet(); }
    TnField *F(const char *nome) { return Cds()->FieldByName(QLatin1String(nome)); }

    // A new rule of the type from `inicio`, its end as suggested on entering the field.
    void Nova(int tipo, const QDate &inicio, double base = 1000)
    {
        Cds()->Append();
        F("TIPODACONCREDITO")->SetAsInteger(tipo);
        F("DATAINICIAL")->SetAsDate(inicio);
        // Called by hand, as entering the field would call it. For the twelve-month type from
        // 15/03/2020 it writes 28/02/2021 into DATAFINAL, the last day of the eleventh month after
        // the start's month. For a type that suggests nothing, it returns an invalid date and
        // leaves the field null.
        Dm()->VerificaDataFinalCredito(1, tipo, inicio);
        // Only types other than depreciation and amortization get a base and an operation value
        // here; the default of 1000 equals the asset's value.
        if (tipo != tcdDepreciacao && tipo != tcdAmortizacao) {
            F("BASECALCULO")->SetAsFloat(base);
            F("VALOROPERACAO")->SetAsFloat(base);
        }
    }
    TErro Postar()
    {
        // The exception of a refused post becomes a TErro, which carries the message and the field
        // it names.
        const TErro e = ErroDe([&] { Cds()->Post(); });
        // Cancelling a refused row returns the dataset to browse state, so the next Append, Edit
        // or Locate sees stored rows only.
        if (e.Houve)
            Cds()->Cancel();
        return e;
    }
    static QString Parcelas(int seq = 1)
    {
        // Returns one row joined as count|first period|last period|sum of QUOTAMENSAL, for example
        // 12|2020-03-01|2021-02-01|1000 for a twelve-month rule of 1000 starting 15/03/2020; each
        // period is the first of its month.
        return Linhas("select count(*), min(PERIODO), max(PERIODO), sum(QUOTAMENSAL) from PATCREDITODACON "
                      "where SEQ = :S",
                      {seq});
    }

    // Owns the module under test; each Abrir replaces it and TearDown resets it.
    TnDMPtr FDm;
};

} // namespace

TEST_F(RegraCredito, NovaRegraSugereOFimEGeraAsParcelasAlteracaoPergunta)
{
    Respostas respostas;
    Nova(tcdDozeMeses, D(15, 3, 2020));
    EXPECT_EQ(F("DATAFINAL")->AsDate(), D(28, 2, 2021));
    EXPECT_EQ(Postar(), SemErro);
    EXPECT_EQ(F("SEQ")->AsInteger(), 1);
    // March counts as a whole instalment although the rule starts on the 15th, and the twelve
    // quotas add up to the base of 1000.
    EXPECT_EQ(Parcelas(), "12|2020-03-01|2021-02-01|1000");

    // A changed base asks first; "Não" keeps the row unposted and the instalments.
    respostas.Esperar(Pergunta, 1);
    Cds()->Edit();
    F("BASECALCULO")->SetAsFloat(1200);
    EXPECT_EQ(ErroDe([&] { Cds()->Post(); }), Erro(QStringLiteral("Cancelado pelo usuário!")));
    Cds()->Cancel();
    // The refused edit leaves the stored instalments untouched.
    EXPECT_EQ(Parcelas(), "12|2020-03-01|2021-02-01|1000");
    respostas.Esperar(Pergunta, 0);
    Cds()->Edit();
    F("BASECALCULO")->SetAsFloat(1200);
    EXPECT_EQ(Postar(), SemErro);
    // Once accepted, the twelve instalments are regenerated and now sum to the new base of 1200.
    EXPECT_EQ(Parcelas(), "12|2020-03-01|2021-02-01|1200");

    // A deleted rule keeps no instalment.
    Cds()->Delete();
    // The whole table is counted: it held only this rule's instalments, so zero shows that
    // deleting the rule removed them.
    EXPECT_EQ(Valor("select count(*) from PATCREDITODACON").toInt(), 0);
}

// Before its acquisition (15/01/2020) the asset has nothing to credit on.
TEST_F(RegraCredito, InicioAntesDaAquisicaoRecusado)
{
    Respostas respostas;
    // Even where the company depreciates from before the acquisition.
    Sql("update CFGEMPRESAPAT set DEPRECIACAORETROATIVA = '1'");
    // Reloads the company configuration so the module sees the flag just written by SQL.
    ControleConfiguracaoPat().IniciarVariaveis();
    Nova(tcdDozeMeses, D(14, 1, 2020));
    EXPECT_EQ(Postar(), Erro(QStringLiteral("A data inicial do crédito (14/01/2020) não pode ser anterior à data de "
                                            "aquisição do bem (15/01/2020)."),
                             QStringLiteral("DATAINICIAL")));
    // Postar cancelled the refused row, so no rule reached the table.
    EXPECT_EQ(Valor("select count(*) from PATCFGDACON").toInt(), 0);
}

TEST_F(RegraCredito, PeriodoAlemDoLimitePerguntaEFimAntesDoInicioRecusa)
{
    Respostas respostas;
    // 31/01/2020 suggests 31/12/2020 and asks nothing.
    Nova(tcdDozeMeses, D(31, 1, 2020));
    // The last day of the eleventh month after January is exactly 31/12/2020, so the period is
    // within the limit.
    EXPECT_EQ(F("DATAFINAL")->AsDate(), D(31, 12, 2020));
    F("DATAFINAL")->SetAsDate(D(1, 2, 2021));
    // 01/02/2021 runs one day past twelve months, so the post asks the limit text followed by the
    // recalculation question; answer 1 cancels the post and names DATAFINAL.
    respostas.Esperar(QStringLiteral("O período informado ultrapassa o limite do aproveitamento selecionado.\r\n"
                                     "Para o aproveitamento de 12 meses, recomenda-se informar um intervalo de 12 "
                                     "meses entre a data inicial e final.\r\n\r\n")
                          + Pergunta,
                      1);
    EXPECT_EQ(Postar(), Erro(QStringLiteral("Cancelado pelo usuário!"), QStringLiteral("DATAFINAL")));

    // Type 6 of an asset without a fiscal configuration: 0 months, the end falls
    // before the start.
    Abrir(2);
    Cds()->Append();
    F("TIPODACONCREDITO")->SetAsInteger(tcdDepreciacao);
    F("DATAINICIAL")->SetAsDate(D(1, 3, 2020));
    // With no fiscal configuration the depreciation type spans 0 months, so the suggested end is
    // the last day of the month before the start, 29/02/2020 in this leap year.
    Dm()->VerificaDataFinalCredito(2, tcdDepreciacao, D(1, 3, 2020));
    EXPECT_EQ(F("DATAFINAL")->AsDate(), D(29, 2, 2020));
    EXPECT_EQ(Postar(), Erro(QStringLiteral("A data final não pode ser menor que a data inicial!"),
                             QStringLiteral("DATAFINAL")));
    // Type 9 suggests nothing.
    Cds()->Append();
    F("TIPODACONCREDITO")->SetAsInteger(tcdOutraPeriodicidade);
    EXPECT_FALSE(Dm()->VerificaDataFinalCredito(2, tcdOutraPeriodicidade, D(1, 3, 2020)).isValid());
    EXPECT_TRUE(F("DATAFINAL")->IsNull());
    // Drops the unposted type-9 row.
    Cds()->Cancel();
}

TEST_F(RegraCredito, RegrasEncadeadasEFimDeUso)
{
    Respostas respostas;
    Nova(tcdDozeMeses, D(15, 3, 2020));
    ASSERT_EQ(Postar(), SemErro);
    // Rule 2 needs rule 1's end of use, and starts after it.
    Nova(tcdDozeMeses, D(1, 6, 2020));
    // The new rule is numbered after rule 1.
    EXPECT_EQ(F("SEQ")->AsInteger(), 2);
    EXPECT_EQ(Postar(), Erro(QStringLiteral("Para inserir uma nova Sequência é necessário preencher o campo Data Final "
                                            "Aproveitamento da sequencia anterior!"),
                             QStringLiteral("DATAFINALAPROVEITAMENTO")));
    // Written by SQL, which bypasses the module's own end-of-use checks for rule 1.
    Sql("update PATCFGDACON set DATAFINALAPROVEITAMENTO = :D where SEQ = 1", {D(31, 5, 2020)});
    // A start equal to the previous rule's end of use is refused; the start must fall after it.
    Nova(tcdDozeMeses, D(31, 5, 2020));
    EXPECT_EQ(Postar(), Erro(QStringLiteral("A data Inicial não pode ser menor que a Data Final de aproveitamento da "
                                            "sequência Anterior!"),
                             QStringLiteral("DATAINICIAL")));
    Nova(tcdDozeMeses, D(1, 6, 2020), 500);
    EXPECT_EQ(Postar(), SemErro);
    // From 01/06/2020 the twelve instalments run from June 2020 to May 2021 and sum to the base of
    // 500.
    EXPECT_EQ(Parcelas(2), "12|2020-06-01|2021-05-01|500");

    // Rule 1's end of use: not after its end, not on or after rule 2's start.
    Dm()->Refresh();
    ASSERT_TRUE(Cds()->Locate(QStringLiteral("SEQ"), 1));
    // Each of these ends of use is refused. 01/03/2021 falls after rule 1's end of 28/02/2021,
    // 01/03/2020 falls before its start of 15/03/2020, and 01/06/2020 equals rule 2's start, which
    // the check also refuses.
    for (const auto &[fim, mensagem] :
         QList<QPair<QDate, QString>>{{D(1, 3, 2021), QStringLiteral("A data final de Aproveitamento não pode ser maior "
                                                                     "que a Data final do Crédito!")},
                                      {D(1, 3, 2020), QStringLiteral("A data final de Aproveitamento não pode ser menor "
                                                                     "que a Data Inicial do Crédito!")},
                                      {D(1, 6, 2020), QStringLiteral("A Data Final de Aproveitamento não pode ser maior "
                                                                     "que a Data Inicial da sequência Posterior!")}}) {
        Cds()->Edit();
        F("DATAFINALAPROVEITAMENTO")->SetAsDate(fim);
        // Postar cancels each refusal, so the next case edits the stored row again.
        EXPECT_EQ(Postar(), Erro(mensagem, QStringLiteral("DATAFINALAPROVEITAMENTO"))) << fim.toString().toStdString();
    }
    // A changed end of use asks and regenerates: rule 1 stops in April.
    respostas.Esperar(Pergunta, 0);
    Cds()->Edit();
    F("DATAFINALAPROVEITAMENTO")->SetAsDate(D(30, 4, 2020));
    EXPECT_EQ(Postar(), SemErro);
    // Ending use on 30/04/2020 leaves March and April. Each monthly quota of 1000/12 is kept as
    // 83.33, so the two sum to 166.66.
    EXPECT_EQ(Parcelas(1), "2|2020-03-01|2020-04-01|166.66");
}

TEST_F(RegraCredito, PeriodoContabilizadoRecusaCadaAlteracaoNoSeuCampo)
{
    Respostas respostas;
    Nova(tcdDozeMeses, D(15, 3, 2020));
    ASSERT_EQ(Postar(), SemErro);
    // Establishment 1, which holds the asset's allocation, has June 2020 posted, and rule 1's
    // instalments span that month.
    Inserir("PATPERIODOCONTABILIZADO", {{"CODIGOEMPRESA", 1}, {"CODIGOESTAB", 1}, {"DATAINICIAL", D(1, 6, 2020)},
                                        {"DATAFINAL", D(30, 6, 2020)}, {"CODIGOUSUARIO", 1},
                                        {"DATAHORAUSUARIO", DH(1, 7, 2020)}});
    struct Caso {
        const char *campo;
        QVariant valor;
        const char *mensagem;
    };
    // The start field has its own message; every other field shares the message ending in "valor",
    // and each error names the field that was changed.
    const Caso casos[] = {
        {"DATAINICIAL", D(1, 7, 2020), "Já existem períodos apurados após a data inicial, impossível alterar!"},
        {"BASECALCULO", 900.0, "Já existem períodos apurados após a data inicial, impossível alterar valor!"},
        {"TIPODACONCREDITO", 3, "Já existem períodos apurados após a data inicial, impossível alterar valor!"},
        {"VALOROPERACAO", 900.0, "Já existem períodos apurados após a data inicial, impossível alterar valor!"},
        {"DATAFINALAPROVEITAMENTO", D(31, 12, 2020),
         "Já existem períodos apurados após a data inicial, impossível alterar valor!"},
    };
    for (const Caso &c : casos) {
        Cds()->Edit();
        F(c.campo)->SetValue(c.valor);
        // Postar cancels each refusal, so every case edits the stored rule from scratch.
        EXPECT_EQ(Postar(), Erro(QString::fromUtf8(c.mensagem), QLatin1String(c.campo))) << c.campo;
    }
    // A new rule starting before the posted period is refused too.
    Sql("update PATCFGDACON set DATAFINALAPROVEITAMENTO = :D", {D(31, 3, 2020)});
    // A start of 01/04/2020 falls before the posted June, so it is refused at DATAINICIAL.
    Nova(tcdDozeMeses, D(1, 4, 2020));
    EXPECT_EQ(Postar(), Erro(QStringLiteral("Já existem períodos apurados após a data inicial!"),
                             QStringLiteral("DATAINICIAL")));
}
