// The item allocations per cost centre (the location module shares the base):
// what is left suggested on entry, the refusals before a save or a delete,
// the edit that counts only its increase, and the item-bound form that closes
// once the rows add up (in cents) or asks when they do not.

#include "Npacotes.h"
#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnField.h"
#include "VexaDMObjetoCCustoLFisico_U.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"
#include "VexaTestRespostas.h"

#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

// The fixture gives item 1 ten units worth 1,000.30 on 10 Jan 2026, with cost centres 31 (4 units,
// 400.10) and 32 (3 units, 300.20) on that date. So 3 units and 300.00 remain to allocate.
class AlocacaoItem : public TesteEsquema {
protected:
    void SetUp() override
    {
        // The cost-centre lookup of the suite's stand-ins, as the program has it.
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        TesteEsquema::SetUp();
        nDMConexao().SetCodigoUsuario(1);
        // The company's fiscal year is 2026, and cost centres are switched on, so the cost-centre
        // checks apply.
        Inserir("CFGEMPRESAPAT", {{"CODIGOEMPRESA", 1}, {"DATAINICIALEXERC", D(1, 1, 2026)},
                                  {"DATAFINALEXERC", D(31, 12, 2026)}, {"UTILCENTROCUSTO", "1"}});
        // Type 1 (centre 30) is the one the tests expect to be refused as not analytic; 31 to 33
        // are type 2.
        Inserir("CENTROCUSTO", {"CODIGOEMPRESA", "CODIGOCENTROCUSTO", "CLASSIFCENTROCUSTO", "DESCRCENTROCUSTO",
                                "TIPOCENTROCUSTO"},
                {{1, 30, "3", "Produção", 1}, {1, 31, "3.01", "Usinagem", 2}, {1, 32, "3.02", "Montagem", 2},
                 {1, 33, "3.03", "Pintura", 2}});
        // The item's own allocation row fixes the totals the rows must reach.
        TItemTeste(1).Alocacao(1, {{"DATALCTOPAT", D(10, 1, 2026)}, {"QUANTIDADE", 10}, {"VALORPATRIMONIO", 1000.30}});
        // Rows of another date do not count towards this date's totals.
        for (const auto &[centro, data, quantidade, valor] :
             {std::tuple{31, D(10, 1, 2026), 4, 400.10}, std::tuple{32, D(10, 1, 2026), 3, 300.20},
              std::tuple{33, D(1, 2, 2026), 10, 1000.30}})
            Inserir("PATRIMONIOOBJCCUSTO", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", 1},
                                            {"CODIGOCENTROCUSTO", centro}, {"DATALCTOPAT", data},
                                            {"QUANTIDADE", quantidade}, {"VALORPATRIMONIO", valor}});
        // The model is built by its registered name, as the program does, and then bound to
        // company 1, item 1.
        FDm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMPatrimonioObjCCusto"));
        // False means item-bound, not opened from the menu: that mode suggests the remainder,
        // closes once the totals are complete and asks about differing totals on close.
        Dm()->SetAcessoMenu(false);
        Dm()->SetCodigoEmpresa(1);
        Dm()->SetCodigoPatrimonioObjCtb(1);
        Dm()->FiltrarDados();
    }
    // The model goes before the user code is reset, so nothing it does on teardown runs as user 0.
    void TearDown() override
    {
        FDm.reset();
        nDMConexao().SetCodigoUsuario(0);
        TesteEsquema::TearDown();
    }
    TVexaDMObjetoCCustoLFisico *Dm() { return static_cast<TVexaDMObjetoCCustoLFisico *>(FDm.get()); }
    TnClientDataSet *Cds() { return Dm()->nClientDataSet(); }
    TnField *F(const char *nome) { return Cds()->FieldByName(QLatin1String(nome)); }
    // Appends a row and sets only the key fields, leaving quantity and value to the entry events
    // or to Gravar.
    void Nova(qint64 centro, const QDate &data = D(10, 1, 2026))
    {
        Cds()->Append();
        F("CODIGOCENTROCUSTO")->SetAsLargeInt(centro);
        F("DATALCTOPAT")->SetAsDate(data);
    }
    // Gives the refusal raised by Post (message and field), or SemErro when the row saves.
    TErro Gravar(int quantidade, double valor)
    {
        F("QUANTIDADE")->SetAsInteger(quantidade);
        F("VALORPATRIMONIO")->SetAsFloat(valor);
        return ErroDe([this] { Cds()->Post(); });
    }

    // Scripted answers for the questions the model asks; the close-query test queues them in
    // order.
    Respostas FRespostas;
    TnDMPtr FDm;
};

} // namespace

TEST_F(AlocacaoItem, SugereORestoRecusaOExcessoEFechaAoCompletar)
{
    Dm()->CriarForm();
    int fechou = 0;
    Dm()->FecharForm = [&fechou] { ++fechou; };
    // Item 1's three centre rows are loaded, including centre 33's row of 1 Feb, which does not
    // count towards 10 Jan's totals.
    EXPECT_EQ(Cds()->RecordCount(), 3);
    Nova(33, D(10, 1, 2026));
    // Entering each field suggests what is left on that date: 10 − 4 − 3 = 3 units and 1,000.30 −
    // 400.10 − 300.20 = 300.00.
    Dm()->DoQuantidadeEnter(F("QUANTIDADE"));
    Dm()->DoValorPatrimonioEnter(F("VALORPATRIMONIO"));
    EXPECT_EQ(F("QUANTIDADE")->AsInteger(), 3);
    EXPECT_EQ(F("VALORPATRIMONIO")->AsFloat(), 300.00);
    EXPECT_EQ(F("CODIGOPATRIMONIOOBJCTB")->AsLargeInt(), 1);
    // Four units exceed the three left, so the row is refused and the form stays open.
    EXPECT_EQ(Gravar(4, 300), Erro("A quantidade não pode ser maior do que a quantidade do item selecionado.",
                                   "QUANTIDADE"));
    EXPECT_EQ(fechou, 0);
    // 400.10 + 300.20 + 300.00 is not 1,000.30 in floating point; in cents it is.
    EXPECT_EQ(Gravar(3, 300), SemErro);
    EXPECT_EQ(fechou, 1);
    EXPECT_TRUE(Dm()->CloseAutomatico());
    // Only the row saved through the model carries the user code 1; the rows inserted directly
    // keep 0.
    EXPECT_EQ(Linhas(QStringLiteral("select CODIGOCENTROCUSTO, QUANTIDADE, VALORPATRIMONIO, CODIGOUSUARIO from "
                                    "PATRIMONIOOBJCCUSTO where DATALCTOPAT = :D order by 1"),
                     {D(10, 1, 2026)}),
              "31|4|400.1|0\n32|3|300.2|0\n33|3|300|1");
    // Closing by itself asks nothing.
    EXPECT_TRUE(Dm()->onCloseQueryEvent());
}

TEST_F(AlocacaoItem, RecusasAntesDeGravarOuExcluir)
{
    // March 2026 is an assessed period, so dates inside it can be neither saved nor deleted.
    Inserir("PERIODOAPURADOPAT", {{"CODIGOEMPRESA", 1}, {"DATAINICIAL", D(1, 3, 2026)}, {"DATAFINAL", D(31, 3, 2026)}});
    struct Caso {
        qint64 Centro;
        QDate Data;
        int Quantidade;
        double Valor;
        TErro Esperado;
    };
    // In order, the cases are: a date before the item's 10 Jan; a date in the assessed March;
    // 300.01 against 300.00 left; the type-1 centre 30; and centre 99, which does not exist and is
    // refused as not analytic too.
    const QList<Caso> casos = {
        {33, D(9, 1, 2026), 1, 1,
         Erro("A Data de Aquisição não pode ser anterior à data de cadastro do item.", "DATALCTOPAT")},
        {33, D(10, 3, 2026), 1, 1,
         Erro("Já foi efetuada a apuração no período da data informada. Exclua a apuração para poder cadastrar esta "
              "data.",
              "DATALCTOPAT")},
        {33, D(10, 1, 2026), 1, 300.01,
         Erro("O valor do item não pode ser maior do que o valor do item selecionado.", "VALORPATRIMONIO")},
        {30, D(10, 1, 2026), 1, 1, Erro("O centro de custo deve ser do tipo analítico.", "CODIGOCENTROCUSTO")},
        {99, D(10, 1, 2026), 1, 1, Erro("O centro de custo deve ser do tipo analítico.", "CODIGOCENTROCUSTO")},
    };
    for (const Caso &c : casos) {
        Nova(c.Centro, c.Data);
        EXPECT_EQ(Gravar(c.Quantidade, c.Valor), c.Esperado) << c.Esperado.Mensagem.toStdString();
        // Cancel drops the refused row, so each case starts from the same totals.
        Cds()->Cancel();
    }
    // An import skips the date, period and total checks, not the analytic one.
    Dm()->FImportacao = true;
    const auto importada = [this](qint64 centro) {
        Nova(centro, D(9, 1, 2026));
        F("CODIGOUSUARIO")->SetAsInteger(1);
        F("DATAHORAUSUARIO")->SetValue(DH(1, 2, 2026, 8));
    };
    importada(33);
    // The import accepts 20 units and 5,000 dated before the item, far past what is left.
    EXPECT_EQ(Gravar(20, 5000), SemErro);
    importada(30);
    EXPECT_EQ(Gravar(1, 1), Erro("O centro de custo deve ser do tipo analítico.", "CODIGOCENTROCUSTO"));
    Cds()->Cancel();
    Dm()->FImportacao = false;

    // Inserted directly, so the row sits in the assessed period and only the delete check is
    // exercised.
    Inserir("PATRIMONIOOBJCCUSTO", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", 1}, {"CODIGOCENTROCUSTO", 31},
                                    {"DATALCTOPAT", D(15, 3, 2026)}, {"QUANTIDADE", 1}, {"VALORPATRIMONIO", 1}});
    Dm()->FiltrarDados();
    ASSERT_TRUE(Cds()->Locate(QStringLiteral("DATALCTOPAT"), D(15, 3, 2026)));
    EXPECT_EQ(ErroDe([this] { Cds()->Delete(); }),
              Erro("Já foi efetuada a apuração no período da data informada. Exclua a apuração para poder excluir este "
                   "registro.",
                   "DATALCTOPAT"));
}

// An edit counts only what it adds over the stored row.
TEST_F(AlocacaoItem, EdicaoContaSoOAumento)
{
    // With centre 33's 2 units and 200 added, 10 Jan's rows total 9 units and 900.30, leaving 1
    // unit and 100.00.
    Inserir("PATRIMONIOOBJCCUSTO", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", 1}, {"CODIGOCENTROCUSTO", 33},
                                    {"DATALCTOPAT", D(10, 1, 2026)}, {"QUANTIDADE", 2}, {"VALORPATRIMONIO", 200}});
    Dm()->FiltrarDados();
    ASSERT_TRUE(Cds()->Locate(QStringLiteral("CODIGOCENTROCUSTO;DATALCTOPAT"), QVariantList{31, D(10, 1, 2026)}));
    Cds()->Edit();
    // Editing centre 31 from 4 to 6 units adds 2 against 1 left, so it is refused. Its unchanged
    // value adds nothing.
    EXPECT_EQ(Gravar(6, 400.10), Erro("A quantidade não pode ser maior do que a quantidade do item selecionado.",
                                      "QUANTIDADE"));
    EXPECT_EQ(Gravar(2, 400.10), SemErro);
}

TEST_F(AlocacaoItem, FecharComTotaisDiferentesPergunta)
{
    const QString pergunta = QStringLiteral("Os valores totais lançados (Quantidade e/ou Valor Item) diferem dos valores "
                                            "do item. Confirma estes dados?");
    // The rows total 7 units, not 10, so closing asks. The first scripted answer keeps the form
    // open and the second lets it close.
    FRespostas.Esperar(pergunta, 1).Esperar(pergunta, 0);
    EXPECT_FALSE(Dm()->onCloseQueryEvent());
    EXPECT_TRUE(Dm()->onCloseQueryEvent());
    // From the menu nothing is asked.
    Dm()->SetAcessoMenu(true);
    Dm()->FiltrarDados();
    EXPECT_TRUE(Dm()->onCloseQueryEvent());
}
