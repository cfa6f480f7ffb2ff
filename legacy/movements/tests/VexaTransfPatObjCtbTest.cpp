// The transfer of items between ledger accounts and its cancellation on the
// database: the refusals in their order, the rows of each kind with their
// share of the accumulated charge and the charge up to the transfer, the
// split dialog's remaining values and checks, failures that leave nothing
// behind, and transfers followed by their cancellation giving back exactly
// the rows they changed.

#include "SqlExecucao.h"
#include "TnDMControleEstab.h"
#include "VexaDMTransfMultCtb_U.h"
#include "VexaTransfItensFixture.h"

#include <thread>

using namespace VexaTest;
using namespace VexaTestTransf;

namespace
{

// Shared steps for the account-transfer tests. Transferir puts the item code and establishment 1
// ahead of each case's values and runs the transfer process. Cancelar queues the confirmation
// answer and runs the cancellation. Dividir fills the split dialog. Itens dumps every item row for
// comparison.
class TransfConta : public TesteTransf
{
protected:
    TErro Transferir(const QList<QPair<QString, QString>> &valores, qint64 item = 1)
    {
        QList<QPair<QString, QString>> v{{"pCodigoPatrimonioObjCtb", QString::number(item)}, {"pCodigoEstab", "1"}};
        return Executar(QStringLiteral("TVexaDPTransfPatObjCtb"), v + valores);
    }
    TErro Cancelar(qint64 item)
    {
        // The confirmation is queued before the run so the process finds its answer when it asks.
        // In this suite 0 goes on and 1 is "Não", as the tests below show.
        FRespostas.EsperarContendo(QStringLiteral("Deseja realmente realizar o cancelamento da transferência do item "),
                                   0);
        return Executar(QStringLiteral("TVexaDPCancTransfPatObjCtb"),
                        {{"pCodigoPatrimonioObjCtb", QString::number(item)}});
    }
    // The split over accounts: the rows given, then confirmed.
    void Dividir(const QList<std::tuple<qint64, int, double>> &linhas, int resultado = 1)
    {
        // The handler runs only when the process opens the split dialog. It posts one row per
        // tuple to the dialog's dataset. Returning 1 confirms the split. FalhaNaoDeixaRastro
        // passes 2 and gets CANCELADO.
        FRespostas.EsperarModal(QStringLiteral("TVexaDMTransfMultCtb"), [linhas, resultado](const TnPedidoModal &p) {
            auto *d = qobject_cast<TVexaDMTransfMultCtb *>(p.Modelo);
            TnClientDataSet *ds = d->nClientDataSet();
            for (const auto &[conta, quantidade, valor] : linhas) {
                ds->Append();
                ds->FieldByName(QStringLiteral("CONTACTB"))->SetAsLargeInt(conta);
                ds->FieldByName(QStringLiteral("QUANTIDADE"))->SetAsInteger(quantidade);
                ds->FieldByName(QStringLiteral("VALORPATRIMONIO"))->SetAsFloat(valor);
                ds->Post();
            }
            return resultado;
        });
    }
    static QString Itens()
    {
        // Ordered by code, so a new row always shows up at the same place in the expected text.
        return Linhas(QStringLiteral(
            "select CODIGOPATRIMONIOOBJCTB, CODIGOPATRIMONIOOBJ, CODIGOESTAB, CONTACTB, NUMEROITEM, NUMEROADICAO, "
            "DATALCTOPAT, CODIGOPESSOA, NUMERONF, QUANTIDADE, VALORPATRIMONIO, PERCENTENCARGO, VALORENCARGOACUM, "
            "BAIXADO, TIPOENTRADA, CODIGOPATRIMONIOOBJCTBORI, ORIGEMDADO, DATAINICIALCRED, DATAFINALCRED from "
            "PATRIMONIOOBJCTB order by 1"));
    }
};

} // namespace

TEST_F(TransfConta, RecusasNaOrdem)
{
    // Item 1 uses the fixture defaults. Item 2 sits in account 206, which the cases below show
    // calculates no charge.
    Item({});
    Item({.Codigo = 2, .Conta = 206});
    ApuracaoDeMarcoEBaixaEmJunho();
    struct Caso {
        qint64 Item;
        QList<QPair<QString, QString>> Valores;
        TErro Esperado;
    };
    const QString fev = QStringLiteral("10/02/2026");
    // Each case fixes the field that the case before it failed on, so the expected message shows
    // which check runs next. The order is: date before the launch (10/01), the same account 201,
    // the no-charge account 206, the non-patrimonial account 300, the synthetic account 200, a
    // date outside the fiscal year, the March apuração, and the later write-off.
    const QList<Caso> casos = {
        {1,
         {{"pDataTransf", "09/01/2026"}, {"pContaCtb", "202"}},
         Erro("A data de transferência não pode ser menor do que a data de lançamento do item!", "pDataTransf")},
        {1,
         {{"pDataTransf", fev}, {"pContaCtb", "201"}},
         Erro("A conta contábil de destino não pode ser a mesma em que o item estava previamente alocado!",
              "pContaCtb")},
        {1,
         {{"pDataTransf", fev}, {"pContaCtb", "206"}},
         Erro("Não é possível transferir este item para uma conta que não calcula encargo!", "pContaCtb")},
        {1,
         {{"pDataTransf", fev}, {"pContaCtb", "300"}},
         Erro("A conta contábil deve ser uma conta patrimonial!", "pContaCtb")},
        {1,
         {{"pDataTransf", fev}, {"pContaCtb", "200"}},
         Erro("A conta contábil não deve ser sintética!", "pContaCtb")},
        {2,
         {{"pDataTransf", "10/01/2027"}, {"pContaCtb", "201"}},
         Erro("Data de transferência fora do exercício social da empresa!", "pDataTransf")},
        {1,
         {{"pDataTransf", "10/03/2026"}, {"pContaCtb", "202"}},
         Erro("Já foi efetuada a apuração nesse período. Exclua a apuração para poder movimentar o item",
              "pDataTransf")},
        {1,
         {{"pDataTransf", fev}, {"pContaCtb", "202"}},
         Erro("Este item contém uma baixa posterior ou igual a esta data, impedindo assim a transferência!",
              "pDataTransf")},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(Transferir(c.Valores, c.Item), c.Esperado) << c.Valores.value(1).second.toStdString();

    // With the later write-off removed, the date 10/02 passes and the partial-transfer checks can
    // be reached.
    Sql(QStringLiteral("delete from PATRIMONIOOBJBAIXA"));
    // Item 1 has 10 units worth 1,000.00. The cases are: quantity 0, value 0, 11 units against the
    // 10 available, and 1,000.01 against the 1,000.00 available. Each is refused on its own
    // parameter.
    const QList<Caso> parciais = {
        {1,
         {{"pQuantidade", "0"}, {"pValorPatrimonio", "10"}},
         Erro("A quantidade deve ser maior do que zero!", "pQuantidade")},
        {1,
         {{"pQuantidade", "1"}, {"pValorPatrimonio", "0"}},
         Erro("O Valor do Item deve ser maior do que zero!", "pValorPatrimonio")},
        {1,
         {{"pQuantidade", "11"}, {"pValorPatrimonio", "10"}},
         Erro("A quantidade não pode ser maior do que a quantidade disponível do item selecionado!\r\nQuantidade "
              "máxima permitida (Total - Baixados) = 10",
              "pQuantidade")},
        {1,
         {{"pQuantidade", "1"}, {"pValorPatrimonio", "1000,01"}},
         Erro("O valor de aquisição não pode ser maior do que o valor de aquisição disponível do item selecionado!"
              "\r\nValor máximo permitido (Total - Baixados) = 1.000,00",
              "pValorPatrimonio")},
    };
    for (const Caso &c : parciais)
        EXPECT_EQ(Transferir(c.Valores + QList<QPair<QString, QString>>{{"pTipoTransf", "2"},
                                                                        {"pDataTransf", fev},
                                                                        {"pContaCtb", "202"}}),
                  c.Esperado)
            << c.Valores.first().second.toStdString();

    // All of it asked as a part: "Não" stops, nothing written.
    FRespostas.Esperar(QStringLiteral("Com a quantidade e valor de item informados a transferência do item não será "
                                      "parcial e sim total! Quantidade disponível: 10 Valor Disponível: 1.000,00 "
                                      "Continuar?"),
                       1);
    // Asking for all 10 units makes the partial transfer a total one. The question is answered 1
    // ("Não"), so the process stops with CANCELADO on pQuantidade.
    EXPECT_EQ(Transferir({{"pTipoTransf", "2"},
                          {"pDataTransf", fev},
                          {"pContaCtb", "202"},
                          {"pQuantidade", "10"},
                          {"pValorPatrimonio", "10"}}),
              Erro(CANCELADO, "pQuantidade"));
    // Only the two rows created by Item remain, so the refused runs wrote no item row.
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from PATRIMONIOOBJCTB")).toInt(), 2);
}

// 3 of 10 units with 100.00 accumulated: each new row takes its share plus the
// charge up to the transfer on its own value; the origin is written off by
// transfer on the date.
// The user's window, read with the item; a date inside it goes through.
TEST_F(TransfConta, JanelaDoUsuarioRecusaAData)
{
    Item({});
    // The user's window opens in March. A February date is refused, and the tables snapshot shows
    // nothing was written before the refusal.
    UsuarioDeMarcoADezembro();
    const QString antes = Tabelas();
    EXPECT_EQ(Transferir({{"pDataTransf", "10/02/2026"}, {"pContaCtb", "202"}}), Erro(FORA_DA_JANELA));
    EXPECT_EQ(Tabelas(), antes);
    // Both allocation prompts of the total transfer are accepted for the April date, which falls
    // inside the window.
    AceitarAlocacao(2);
    EXPECT_EQ(Transferir({{"pDataTransf", "10/04/2026"}, {"pContaCtb", "202"}}), SemErro);
    // Logging out keeps the user's window from reaching later tests.
    Ndireito::Logout();
}

TEST_F(TransfConta, ParcialDivideOAcumulado)
{
    // 10 units worth 1,000.00 with 100.00 already accumulated. The credit runs from 10/01/2026 to
    // 31/12/2027.
    Item({.Acumulado = 100, .InicioCred = D(10, 1, 2026), .FimCred = D(31, 12, 2027)});
    // The stubbed charge calculation returns 10 for January, and this is the only month before a
    // transfer on 01/02/2026.
    TTesteEncargoTransf::Linhas = {{1, {10}}};
    AceitarAlocacao(4);
    EXPECT_EQ(Transferir({{"pTipoTransf", "2"},
                          {"pDataTransf", "01/02/2026"},
                          {"pContaCtb", "202"},
                          {"pQuantidade", "3"},
                          {"pValorPatrimonio", "300"},
                          {"pCodigoPessoa", " "},
                          {"pNumeroNF", "777"}}),
              SemErro);
    // Row 1 is the origin: it is marked written off and its credit ends on the transfer date. Row
    // 2 is the 3 units in 202 with 40 accumulated, which is its 30 share plus the stub's 10. Row 3
    // is the 7-unit remainder back in 201 with 80, which is 70 + 10. Both new rows point to origin
    // 1 with entry type 3. The blank supplier is stored as null on row 2 only.
    EXPECT_EQ(Itens(), "1|1|1|201|1|0|2026-01-10|55|1234|10|1000|10|100|1|null|null|2|2026-01-10|2026-02-01\n"
                       "2|1|1|202|1|0|2026-02-01|null|777|3|300|20|40|0|3|1|1|2026-02-01|2027-12-31\n"
                       "3|1|1|201|1|0|2026-02-01|55|1234|7|700|10|80|0|3|1|1|2026-02-01|2027-12-31");
    // Each part's charge is calculated on its value and its share of the
    // accumulated charge.
    EXPECT_EQ(TTesteEncargoTransf::Valores, (QList<double>{300, 700}));
    EXPECT_EQ(TTesteEncargoTransf::Acumulados, (QList<double>{30, 70}));
    // The origin's write-off covers all 10 units and 1,000.00 as type 3. DATAFINALCREDANT keeps
    // the credit end the origin had before the transfer.
    EXPECT_EQ(Linhas(QStringLiteral("select CODIGOPATRIMONIOOBJCTB, SEQ, TIPOBAIXA, DATABAIXA, QUANTIDADEBAIXA, "
                                    "VALORBAIXA, SUMARIABAIXA, DATAFINALCREDANT from PATRIMONIOOBJBAIXA")),
              "1|1|3|2026-02-01|10|1000|Baixa realizada por transferência de conta contábil.|2027-12-31");
    // Each new row gets a cost-centre row at the transfer date, with the invoice 777 and its own
    // quantity and value.
    EXPECT_EQ(Linhas(QStringLiteral("select CODIGOPATRIMONIOOBJCTB, CODIGOCENTROCUSTO, DATALCTOPAT, NUMERONF, "
                                    "QUANTIDADE, VALORPATRIMONIO from PATRIMONIOOBJCCUSTO order by 1")),
              "1|31|2026-01-10|null|10|1000\n2|31|2026-02-01|777|3|300\n3|31|2026-02-01|777|7|700");
    EXPECT_EQ(Mensagens(), "Informação: Item baixado e transferido: 1 - Estantes\n"
                           "  Confirmação: Item criado:2 - Estantes\n"
                           "    Confirmação: Conta Contábil: 202 - Móveis\n"
                           "    Confirmação: Quantidade: 3\n"
                           "    Confirmação: Valor do Item: 300,00\n"
                           "  Confirmação: Item criado:3 - Estantes\n"
                           "    Confirmação: Conta Contábil: 201 - Máquinas\n"
                           "    Confirmação: Quantidade: 7\n"
                           "    Confirmação: Valor do Item: 700,00");
}

// The charge up to the transfer: whole months of the fiscal year (nothing of
// the closed years, already in the accumulated charge), the transfer's month
// in proportion to the transfer's day.
TEST_F(TransfConta, EncargoAteATransferencia)
{
    struct Caso {
        QDate Aquisicao, Transferencia;
        double Esperado;
        QStringList Meses;
    };
    // The stub gives November and December 50 each, January 20 and February 28. In case 1, January
    // is whole and February is 28 × 14/28 = 14, so 34. The 2025 months are never asked. A transfer
    // on the first of a month asks nothing for that month. Acquisition and transfer on the same
    // day give 0.
    const QList<Caso> casos = {
        {D(10, 11, 2025), D(14, 2, 2026), 20 + 28 * 14.0 / 28, {"2026-01", "2026-02"}},
        {D(10, 11, 2025), D(1, 2, 2026), 20, {"2026-01"}},
        {D(10, 11, 2025), D(1, 1, 2026), 0, {}},
        {D(15, 1, 2026), D(15, 1, 2026), 0, {}},
        {D(10, 1, 2026), D(31, 1, 2026), 20 * 31.0 / 31, {"2026-01"}},
    };
    qint64 codigo = 1;
    for (const Caso &c : casos) {
        Item({.Codigo = codigo, .Data = c.Aquisicao});
        TTesteEncargoTransf::Linhas = {{11, {50}}, {12, {50}}, {1, {20}}, {2, {28}}};
        // Meses records each month the stub is asked for, so it is cleared before each case.
        TTesteEncargoTransf::Meses.clear();
        // A fresh process per case, with the stub put in place of the real charge calculation, so
        // only the stub's figures are used.
        FDm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPTransfPatObjCtb"));
        auto *dm = qobject_cast<TVexaDPTransfPatObjCtb *>(FDm.get());
        dm->SetCalculoEncargo(&TTesteEncargoTransf::Mes);
        dm->SetCodigoEmpresa(1);
        dm->SetCodigoPatrimonioObjCtb(codigo);
        dm->SetDataTransf(c.Transferencia);
        // The case's transfer date is streamed so that a failure names its case.
        EXPECT_NEAR(dm->CalcularEncargoApuracao(1000), c.Esperado, 1e-9) << c.Transferencia.toString().toStdString();
        EXPECT_EQ(TTesteEncargoTransf::Meses, c.Meses);
        ++codigo;
    }
    // Nothing on an account without charges.
    Item({.Codigo = 20, .Conta = 206});
    // This reuses the last process created in the loop, so it still has the stub. Only the item
    // changes, to one in the no-charge account 206, which must give 0.
    auto *dm = qobject_cast<TVexaDPTransfPatObjCtb *>(FDm.get());
    dm->SetCodigoPatrimonioObjCtb(20);
    EXPECT_EQ(dm->CalcularEncargoApuracao(1000), 0);
}

// What a transfer writes, its cancellation takes back: every item and charge
// table as it was, all columns.
TEST_F(TransfConta, TransferenciaECancelamentoDevolvemAsLinhas)
{
    struct Caso {
        const char *Nome;
        QList<QPair<QString, QString>> Valores;
        std::function<void()> Preparar;
    };
    // Each case asks for a different number of allocation prompts. The total case accepts 2, the
    // partial accepts 4 for its two new rows, and the split accepts 6 for two split rows plus the
    // remainder.
    const QList<Caso> casos = {
        {"total",
         {{"pTipoTransf", "1"}, {"pDataTransf", "10/02/2026"}, {"pContaCtb", "202"}, {"pCodigoEstab", "2"}},
         [this] { AceitarAlocacao(2); }},
        {"parcial",
         {{"pTipoTransf", "2"},
          {"pDataTransf", "10/02/2026"},
          {"pContaCtb", "202"},
          {"pQuantidade", "3"},
          {"pValorPatrimonio", "300"}},
         [this] { AceitarAlocacao(4); }},
        {"múltipla, com restante",
         {{"pTipoTransf", "3"}, {"pDataTransf", "10/02/2026"}},
         [this] {
             // 4 units to 202 and 2 back to 201 leave 4 units and 400.00 as the remainder.
             Dividir({{202, 4, 400}, {201, 2, 200}});
             AceitarAlocacao(6);
         }},
        // The origin's earlier partial write-off and its remainder (not a transfer) stay.
        {"total após baixa parcial",
         {{"pTipoTransf", "1"}, {"pDataTransf", "25/01/2026"}, {"pContaCtb", "202"}},
         [this] {
             AceitarAlocacao(2);
             // Two of the 10 units are written off on 20/01, before the transfer on 25/01.
             BaixaDoItem(D(20, 1, 2026), 2, 200, D(31, 12, 2027));
             // Only row 1 exists at this point, so only the origin is marked written off.
             Sql(QStringLiteral("update PATRIMONIOOBJCTB set BAIXADO = '1'"));
             // Row 2 is built as the origin's 8-unit remainder. Its own PATRIMONIOOBJ row is
             // deleted, and the row is relinked to object 1 with origin 1 and entry type 2.
             Item({.Codigo = 2, .Data = D(20, 1, 2026), .Quantidade = 8, .Valor = 800});
             Sql(QStringLiteral("delete from PATRIMONIOOBJ where CODIGOPATRIMONIOOBJ = 2"));
             Sql(QStringLiteral("update PATRIMONIOOBJCTB set CODIGOPATRIMONIOOBJ = 1, CODIGOPATRIMONIOOBJCTBORI = 1, "
                                "TIPOENTRADA = 2 where CODIGOPATRIMONIOOBJCTB = 2"));
         }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Nome);
        // Child tables are emptied before PATRIMONIOOBJ so that every case starts from the same
        // single item.
        Sql(QStringLiteral("delete from PATRIMONIOOBJCCUSTO"));
        Sql(QStringLiteral("delete from PATRIMONIOOBJLFISICO"));
        Sql(QStringLiteral("delete from PATRIMONIOOBJBAIXA"));
        Sql(QStringLiteral("delete from PATRIMONIOOBJCTB"));
        Sql(QStringLiteral("delete from PATRIMONIOOBJ"));
        Item({.Acumulado = 100, .InicioCred = D(10, 1, 2026), .FimCred = D(31, 12, 2027)});
        c.Preparar();
        // The snapshot is taken after the case's own setup, so rows written by the setup must
        // survive the cancellation.
        const QString antes = Tabelas();
        EXPECT_EQ(Transferir(c.Valores), SemErro);
        // The transfer must change something, or the equality after cancelling would prove
        // nothing.
        EXPECT_NE(Tabelas(), antes);
        EXPECT_EQ(Cancelar(1), SemErro);
        EXPECT_EQ(Mensagens(), "Confirmação: A transferência do item número lançamento: 1 foi cancelada com sucesso!\n"
                               "Informação: Item: código 1, número 1, adição 0 - Estantes");
        EXPECT_EQ(Tabelas(), antes);
    }
}

// A failure after rows were written leaves nothing behind and reaches the
// user with the prefix: a later allocation refused by the write-off, a
// cancelled split.
TEST_F(TransfConta, FalhaNaoDeixaRastro)
{
    Item({});
    // A cost-centre row dated 20/02, after the 10/02 transfer, makes the origin's write-off fail
    // after rows have already been written.
    Alocar("PATRIMONIOOBJCCUSTO", 1, 32, D(20, 2, 2026), 10, 1000);
    const QString antes = Tabelas();
    EXPECT_EQ(Transferir({{"pTipoTransf", "1"}, {"pDataTransf", "10/02/2026"}, {"pContaCtb", "202"}}),
              Erro(PREFIXO +
                   "Este item contém uma transferência de centro de custo com data posterior a data da baixa! "
                   "As baixas e transferências  devem ser sempre feitas sequêncialmente em ordem "
                   "cronológica! Número do lançamento: 1"));
    EXPECT_EQ(Tabelas(), antes);
    // The refused run leaves no success messages for the user.
    EXPECT_EQ(Mensagens(), "");

    // Dropping the later row lets the next two runs get past the write-off check.
    Sql(QStringLiteral("delete from PATRIMONIOOBJCCUSTO where CODIGOCENTROCUSTO = 32"));
    const QString semPosterior = Tabelas();
    // Result 2 cancels the split dialog, and the process reports CANCELADO with the prefix.
    Dividir({{202, 4, 400}}, 2);
    EXPECT_EQ(Transferir({{"pTipoTransf", "3"}, {"pDataTransf", "10/02/2026"}}), Erro(PREFIXO + CANCELADO));
    // Cancelling an allocation once the new row is in.
    FRespostas.EsperarModal(QStringLiteral("TVexaDMTransfMult"), [](const TnPedidoModal &) { return 2; });
    EXPECT_EQ(Transferir({{"pTipoTransf", "1"}, {"pDataTransf", "10/02/2026"}, {"pContaCtb", "202"}}),
              Erro(PREFIXO + CANCELADO));
    // Both cancelled runs leave the tables exactly as they were after the later row was removed.
    EXPECT_EQ(Tabelas(), semPosterior);
}

TEST_F(TransfConta, CancelamentoEmCadeia)
{
    Item({});
    // An item with no transfer is refused on the item parameter after the confirmation.
    FRespostas.EsperarContendo(QStringLiteral("Deseja realmente"), 0);
    EXPECT_EQ(Executar(QStringLiteral("TVexaDPCancTransfPatObjCtb"), {{"pCodigoPatrimonioObjCtb", "1"}}),
              Erro("Não foram encontradas transferências para este Item. É necessário informar o Item de origem da "
                   "transferência, por favor verifique.",
                   "pCodigoPatrimonioObjCtb"));
    const QString inicial = Tabelas();
    // The two total transfers below each have their allocation prompts accepted.
    AceitarAlocacao(4);
    EXPECT_EQ(Transferir({{"pTipoTransf", "1"}, {"pDataTransf", "10/02/2026"}, {"pContaCtb", "202"}}), SemErro);
    // The second transfer moves item 2, which the first one created, back to 201.
    EXPECT_EQ(Transferir({{"pTipoTransf", "1"}, {"pDataTransf", "15/02/2026"}, {"pContaCtb", "201"}}, 2), SemErro);
    const QString transferido = Tabelas();
    // Item 2 gave rise to a newer item, so cancelling the first transfer is refused and nothing
    // changes.
    EXPECT_EQ(Cancelar(1), Erro(PREFIXO + "Os itens a serem excluídos dão origem a outros itens. Cancele a "
                                          "transferência dos outros itens antes de cancelar este!"));
    EXPECT_EQ(Tabelas(), transferido);
    // Cancelling newest first works, and the two cancellations together give back the starting
    // tables.
    EXPECT_EQ(Cancelar(2), SemErro);
    EXPECT_EQ(Cancelar(1), SemErro);
    EXPECT_EQ(Tabelas(), inicial);
}

// 100.00 split 33.333 and 33.333: each value counts rounded, 66.67 then 33.34 left.
TEST_F(TransfConta, DivisaoGuardaORestanteECombinaAsRegras)
{
    Item({});
    // The split dialog is driven directly, for 3 units worth 100.00 of item 1.
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMTransfMultCtb"));
    auto *d = qobject_cast<TVexaDMTransfMultCtb *>(dm.get());
    d->SetCodigoEmpresa(1);
    d->SetCodigoPatrimonioObjCtb(1);
    d->SetQuantidade(3);
    d->SetValorPatrimonio(100);
    // The summary line holds the remainder, and each posted row is taken off it.
    d->AdicionarResumo(1, 3, 100);
    TnClientDataSet *ds = d->nClientDataSet();
    const auto linha = [ds](qint64 conta, int quantidade, double valor) {
        ds->Append();
        ds->FieldByName(QStringLiteral("CONTACTB"))->SetAsLargeInt(conta);
        ds->FieldByName(QStringLiteral("QUANTIDADE"))->SetAsInteger(quantidade);
        ds->FieldByName(QStringLiteral("VALORPATRIMONIO"))->SetAsFloat(valor);
        ds->Post();
    };
    const auto resumo = [d]() -> QString {
        return d->cdsResumo->FieldByName(QStringLiteral("Quantidade"))->AsString() + QLatin1Char('|') +
               d->cdsResumo->FieldByName(QStringLiteral("ValorPatrimonio"))->AsString();
    };
    linha(202, 1, 33.333);
    // The remainder after 202 gets 33.333 is 100 − 33.33 = 66.67 and 2 units.
    EXPECT_EQ(resumo(), "2|66,67");
    linha(201, 1, 33.333);
    // The second row takes a further 33.33 off, leaving 33.34 and 1 unit.
    EXPECT_EQ(resumo(), "1|33,34");
    EXPECT_EQ(ErroDe([d] { d->ValidarDivisao(); }), SemErro);
    // After the two rows, the first entry of Linhas() is the later-added account 201.
    EXPECT_EQ(d->Linhas().front().Conta, 201);

    struct Caso {
        qint64 Conta;
        int Quantidade;
        double Valor;
        const char *Erro;
    };
    // Each case is posted against the 1 | 33.34 remainder. The first gives −1 units and the second
    // gives −6.66. The third leaves 0 units but 23.34 in value, and the fourth leaves 1 unit and
    // 0.00 in value. Both of the last two are refused by the rule that zeroes both or neither.
    const QList<Caso> casos = {
        {202, 2, 10, "A quantidade restante não pode ser negativa!"},
        {202, 1, 40, "O Valor do item restante não pode ser negativo!"},
        {202, 1, 10,
         "Se a quantidade ou o valor do item restante for zero, deve-se zerar completamente os valores do "
         "item!"},
        {202, 0, 33.34,
         "Se a quantidade ou o valor do item restante for zero, deve-se zerar completamente os valores "
         "do item!"},
    };
    for (const Caso &c : casos) {
        linha(c.Conta, c.Quantidade, c.Valor);
        EXPECT_EQ(ErroDe([d] { d->ValidarDivisao(); }), Erro(QString::fromUtf8(c.Erro))) << c.Erro;
        // The case's row is deleted so that the next case starts again from 1 | 33.34.
        ds->Last();
        ds->Delete();
    }
    // An account that is not a patrimonial analytic one is refused on its own line.
    for (const qint64 conta : {300, 200}) {
        // The account is refused while the row is being written, on CONTACTB itself, before any
        // split check runs.
        EXPECT_EQ(ErroDe([&] { linha(conta, 1, 33.34); }),
                  Erro(QStringLiteral("Valor inválido para o campo 'Conta Contábil': %1!").arg(conta), "CONTACTB"))
            << conta;
        // Cancel drops the pending appended row, so it never reaches the summary.
        ds->Cancel();
    }
    // The refused rows left the remainder untouched.
    EXPECT_EQ(resumo(), "1|33,34");
}

// Two transfers at once from two sessions: the second waits for the first's
// numbering and takes the codes after its rows.
TEST_F(TransfConta, DuasSessoesRecebemCodigosDistintos)
{
    // With no cost centres or locations in use, no allocation dialog is raised, and only the split
    // dialog pauses the first transfer.
    Sql(QStringLiteral("update CFGEMPRESAPAT set UTILCENTROCUSTO = '0', UTILLOCALFISICO = '0'"));
    // The cached company settings are reloaded so that the update above takes effect.
    ControleEstab().Refresh();
    Item({});
    Item({.Codigo = 2});
    TErro segunda;
    std::thread outra;
    // The second session is started from inside the first transfer's split dialog, so it runs
    // while the first transfer is still open.
    FRespostas.EsperarModal(QStringLiteral("TVexaDMTransfMultCtb"), [&](const TnPedidoModal &p) {
        outra = std::thread([&] {
            // A separate connection, bound to the new thread and user 1, makes this a second
            // session. segunda and outra are captured by reference and read only after join.
            auto conexao = NovaConexao();
            conexao->TornarAtualNestaThread();
            conexao->SetCodigoUsuario(1);
            TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPTransfPatObjCtb"));
            auto *t = qobject_cast<TnDMPowerParam *>(dm.get());
            for (const auto &[alias, valor] : QList<QPair<QString, QString>>{{"pCodigoEmpresa", "1"},
                                                                             {"pCodigoPatrimonioObjCtb", "2"},
                                                                             {"pCodigoEstab", "1"},
                                                                             {"pTipoTransf", "1"},
                                                                             {"pDataTransf", "10/01/2026"},
                                                                             {"pContaCtb", "202"}})
                t->Param(alias)->SetAsString(valor);
            segunda = ErroDe([t] { Nprocesso::ExecutarConduzido(*t); });
        });
        // On PostgreSQL this waits until some lock in the database is ungranted, which shows the
        // second session is blocked behind the first.
        if (EhPostgreSQL()) {
            auto observador = NovaConexao();
            const QString sql = QStringLiteral("select count(*) from pg_locks where not granted and database = (select "
                                               "oid from pg_database where datname = current_database())");
            while (SqlExecucao::TComando(*observador, sql).Consultar({}).Linhas.first().first().toInt() == 0)
                std::this_thread::yield();
        }
        TnClientDataSet *ds = qobject_cast<TVexaDMTransfMultCtb *>(p.Modelo)->nClientDataSet();
        // Both split rows take 5 units and 500.00, the whole item.
        for (const qint64 conta : {201, 202}) {
            ds->Append();
            ds->FieldByName(QStringLiteral("CONTACTB"))->SetAsLargeInt(conta);
            ds->FieldByName(QStringLiteral("QUANTIDADE"))->SetAsInteger(5);
            ds->FieldByName(QStringLiteral("VALORPATRIMONIO"))->SetAsFloat(500);
            ds->Post();
        }
        return 1;
    });
    EXPECT_EQ(Transferir({{"pTipoTransf", "3"}, {"pDataTransf", "10/01/2026"}}), SemErro);
    // The thread must be joined before segunda is read and before the test ends.
    outra.join();
    EXPECT_EQ(segunda, SemErro);
    // Both rows of the first transfer come first in code order, and the second session's row from
    // origin 2 comes after them.
    EXPECT_EQ(
        Linhas(QStringLiteral("select CODIGOPATRIMONIOOBJCTBORI, CONTACTB, NUMEROITEM from PATRIMONIOOBJCTB where "
                              "TIPOENTRADA = 3 order by CODIGOPATRIMONIOOBJCTB")),
        "1|201|3\n1|202|1\n2|202|2");
    // The settings are reloaded again after the test.
    ControleEstab().Refresh();
}

// Charges calculated for the rows a transfer created go with them once the
// user goes on; "Não" keeps everything.
TEST_F(TransfConta, CancelamentoLevaOsEncargosDosItensCriados)
{
    Item({});
    // This snapshot comes before the transfer and before the charge rows, so the successful
    // cancellation must remove the charges too.
    const QString inicial = Tabelas();
    AceitarAlocacao(2);
    EXPECT_EQ(Transferir({{"pTipoTransf", "1"}, {"pDataTransf", "10/02/2026"}, {"pContaCtb", "202"}}), SemErro);
    // Charge rows are added by hand for item 2, the row the transfer created.
    Inserir("PATRIMONIOENCCTB", {{"CODIGOEMPRESA", 1},
                                 {"CODIGOPATRIMONIOOBJCTB", 2},
                                 {"CONTACTB", 202},
                                 {"DATAINICIAL", D(1, 2, 2026)},
                                 {"DATAFINAL", D(28, 2, 2026)},
                                 {"VALORENCARGO", 9.52},
                                 {"VALORPATRIMONIO", 1000},
                                 {"QUANTIDADE", 10},
                                 {"CODIGOESTAB", 1}});
    Inserir("PATRIMONIOENCLFISICO", {{"CODIGOEMPRESA", 1},
                                     {"CODIGOPATRIMONIOOBJCTB", 2},
                                     {"CODIGOLOCALFISICO", 7},
                                     {"DATAINICIAL", D(1, 2, 2026)},
                                     {"DATAFINAL", D(28, 2, 2026)},
                                     {"CONTACTB", 202},
                                     {"VALORENCARGO", 9.52}});
    const QString transferido = Tabelas();
    const QString pergunta =
        QStringLiteral("Existem encargos apurados para os itens a serem excluídos. Deseja realmente "
                       "continuar?");
    FRespostas.EsperarContendo(QStringLiteral("Deseja realmente realizar o cancelamento"), 0);
    // Answering 1 to the charges question stops the cancellation with CANCELADO and leaves the
    // transfer and charges as they were.
    FRespostas.Esperar(pergunta, 1);
    EXPECT_EQ(Executar(QStringLiteral("TVexaDPCancTransfPatObjCtb"), {{"pCodigoPatrimonioObjCtb", "1"}}),
              Erro(CANCELADO, "pCodigoPatrimonioObjCtb"));
    EXPECT_EQ(Tabelas(), transferido);
    FRespostas.EsperarContendo(QStringLiteral("Deseja realmente realizar o cancelamento"), 0);
    // Answering 0 goes on. The transfer is undone and the charges of item 2 go with it.
    FRespostas.Esperar(pergunta, 0);
    EXPECT_EQ(Executar(QStringLiteral("TVexaDPCancTransfPatObjCtb"), {{"pCodigoPatrimonioObjCtb", "1"}}), SemErro);
    EXPECT_EQ(Tabelas(), inicial);
}
