// The transfers of items between locations and cost centres and their
// cancellation on the database: the refusals in their order, the rows of a
// total and of a split transfer with the place they replace, the same-date
// replacement, and transfers followed by their cancellation giving back
// exactly the rows they changed; the entries and item checks every transfer
// shares, the account one included, refusing alike.

#include "TVexaDMTransfMult.h"
#include "TnDMControleEstab.h"
#include "VexaDPCancTransfPatObjBase_U.h"
#include "VexaTransfItensFixture.h"

using namespace VexaTest;
using namespace VexaTestTransf;

namespace
{

// Shared steps for the location and cost-centre tests. Transferir always targets item 1. Cancelar
// answers the confirmation and passes the date of the rows to cancel. Dividir replaces the
// dialog's proposal with the given rows. Locais dumps the physical-location rows.
class TransfLocal : public TesteTransf
{
protected:
    TErro Transferir(const QString &classe, const QList<QPair<QString, QString>> &valores)
    {
        // The item code comes first. The entries test appends another code after it, and that
        // later code is the one reported.
        return Executar(classe, QList<QPair<QString, QString>>{{"pCodigoPatrimonioObjCtb", "1"}} + valores);
    }
    TErro Cancelar(const QString &classe, const QString &data, qint64 item = 1)
    {
        FRespostas.EsperarContendo(
            QStringLiteral("Deseja realmente realizar o cancelamento da transferência do item: "), 0);
        return Executar(classe, {{"pCodigoPatrimonioObjCtb", QString::number(item)}, {"pDataLctoPat", data}});
    }
    // The split over places: the rows given in place of the proposal.
    void Dividir(const QList<std::tuple<qint64, int, double>> &linhas)
    {
        // The handler runs only when a split dialog opens. Returning 1 confirms it.
        FRespostas.EsperarModal(QStringLiteral("TVexaDMTransfMult"), [linhas](const TnPedidoModal &p) {
            auto *d = qobject_cast<TVexaDMTransfMult *>(p.Modelo);
            TnClientDataSet *ds = d->nClientDataSet();
            // The same dialog serves both dimensions, so the code column is picked from its type.
            const QString campo = d->TipoLocal() == TVexaDMTransfMult::CentroCusto
                                      ? QStringLiteral("CODIGOCENTROCUSTO")
                                      : QStringLiteral("CODIGOLOCALFISICO");
            // The proposed rows are removed first, so only the test's rows are posted.
            while (!ds->IsEmpty()) {
                ds->First();
                ds->Delete();
            }
            for (const auto &[codigo, quantidade, valor] : linhas) {
                ds->Append();
                ds->FieldByName(campo)->SetAsLargeInt(codigo);
                ds->FieldByName(QStringLiteral("QUANTIDADE"))->SetAsInteger(quantidade);
                ds->FieldByName(QStringLiteral("VALORPATRIMONIO"))->SetAsFloat(valor);
                ds->Post();
            }
            return 1;
        });
    }
    static QString Locais()
    {
        // Ordering by date and then location keeps rows of the same date in a fixed order.
        return Linhas(QStringLiteral("select CODIGOPATRIMONIOOBJCTB, CODIGOLOCALFISICO, DATALCTOPAT, CODIGOPESSOA, "
                                     "NUMERONF, QUANTIDADE, VALORPATRIMONIO, CODIGOUSUARIO, CODIGOLOCALFISICOORIG from "
                                     "PATRIMONIOOBJLFISICO order by DATALCTOPAT, CODIGOLOCALFISICO"));
    }
};

// Class names of the physical-location and cost-centre transfer processes.
const QString LOCAL = QStringLiteral("TVexaDPTransfPatObjLFisico");
const QString CENTRO = QStringLiteral("TVexaDPTransfPatObjCCusto");

} // namespace

TEST_F(TransfLocal, RecusasNaOrdem)
{
    Item({});
    ApuracaoDeMarcoEBaixaEmJunho();
    struct Caso {
        QString Classe, Data;
        TErro Esperado;
        // The hooks run in sequence and their changes persist, so each case also sees the state
        // left by the hooks before it.
        std::function<void()> Antes = [] {};
    };
    // The refusals, in order: a date before the launch, a date outside the fiscal year, the March
    // apuração, and the June write-off. Then a later row of the other dimension, and finally a
    // company that does not use cost centres.
    const QList<Caso> casos = {
        {LOCAL, "09/01/2026",
         Erro("A data de transferência não pode ser menor do que a data de lançamento do item!", "pDataTransf")},
        {LOCAL, "10/01/2027", Erro("Data de transferência fora do exercício social da empresa!", "pDataTransf")},
        {CENTRO, "10/03/2026",
         Erro("Já foi efetuada a apuração nesse período. Exclua a apuração para poder movimentar o item",
              "pDataTransf")},
        {CENTRO, "20/06/2026",
         Erro("Este item contém uma baixa posterior ou igual a esta data, impedindo assim a transferência!",
              "pDataTransf")},
        // A later row of either dimension refuses both classes.
        {LOCAL, "15/01/2026",
         Erro(
             "Este item contém uma transferência de centro de custo com data posterior a esta data! As transferências  "
             "devem ser sempre feitas sequêncialmente em ordem cronológica!",
             "pDataTransf"),
         [] {
             Sql(QStringLiteral("delete from PATRIMONIOOBJBAIXA"));
             // With the write-off gone, a cost-centre row on 20/01 refuses a location transfer on
             // 15/01.
             Alocar("PATRIMONIOOBJCCUSTO", 1, 32, D(20, 1, 2026), 10, 1000);
         }},
        {CENTRO, "15/01/2026",
         Erro("Este item contém uma transferência de local físico com data posterior a esta data! As transferências  "
              "devem ser sempre feitas sequêncialmente em ordem cronológica!",
              "pDataTransf"),
         [] {
             // Only the cost-centre row added above is removed. A location row on the same date
             // now refuses the cost-centre transfer.
             Sql(QStringLiteral("delete from PATRIMONIOOBJCCUSTO where DATALCTOPAT = '2026-01-20'"));
             Alocar("PATRIMONIOOBJLFISICO", 1, 9, D(20, 1, 2026), 10, 1000);
         }},
        {CENTRO, "25/01/2026",
         Erro("A empresa não está configurada para utilizar o centro de custo! Não é possível realizar o processo!",
              "pCodigoPatrimonioObjCtb"),
         [] {
             // Cost centres are switched off and the settings reloaded, so the refusal comes on
             // the item parameter.
             Sql(QStringLiteral("update CFGEMPRESAPAT set UTILCENTROCUSTO = '0'"));
             ControleEstab().Refresh();
         }},
    };
    const QString antes = Tabelas();
    for (const Caso &c : casos) {
        c.Antes();
        // A location case sends location 9, and a cost-centre case sends cost centre 32.
        EXPECT_EQ(Transferir(c.Classe, {{"pDataTransf", c.Data},
                                        c.Classe == LOCAL ? QPair<QString, QString>{"pCodigoLocalFisico", "9"}
                                                          : QPair<QString, QString>{"pCodigoCentroCusto", "32"}}),
                  c.Esperado)
            << c.Data.toStdString();
    }
}

// The user's window, read with the item, holds both dimensions; a date inside it goes through.
TEST_F(TransfLocal, JanelaDoUsuarioRecusaAData)
{
    Item({});
    UsuarioDeMarcoADezembro();
    const QString antes = Tabelas();
    // Both classes are refused with the same window error, and together they write nothing.
    for (const auto &[classe, destino] : {QPair<QString, QString>{LOCAL, "pCodigoLocalFisico"},
                                          QPair<QString, QString>{CENTRO, "pCodigoCentroCusto"}})
        EXPECT_EQ(Transferir(classe, {{"pDataTransf", "10/02/2026"}, {destino, classe == LOCAL ? "9" : "32"}}),
                  Erro(FORA_DA_JANELA))
            << classe.toStdString();
    EXPECT_EQ(Tabelas(), antes);
    // April falls inside the window, so the location transfer goes through.
    EXPECT_EQ(Transferir(LOCAL, {{"pDataTransf", "10/04/2026"}, {"pCodigoLocalFisico", "9"}}), SemErro);
    Ndireito::Logout();
}

// The supplier, then the invoice number, then a code the company has no item
// of (none at all, another company's), then an item with nothing left: each
// transfer class refuses them alike, in that order, on the same parameter.
TEST_F(TransfLocal, EntradasEItemRecusadosIgualEmCadaTransferencia)
{
    Item({});
    // Item 1 is fully written off, for all 10 units and 1,000.00, so only the last case reaches
    // that check.
    BaixaDoItem(D(20, 1, 2026), 10, 1000);
    Inserir("EMPRESA", {{"CODIGOEMPRESA", 2}, {"NOMEEMPRESA", "Outra"}});
    // Item 5 belongs to company 2, so company 1 cannot find it.
    TItemTeste(5, {{"CODIGOEMPRESA", 2}, {"DESCRPATRIMONIO", "Outra"}})
        .Alocacao(5, {{"CODIGOESTAB", 1}, {"CONTACTB", 201}, {"DATALCTOPAT", D(10, 1, 2026)}, {"QUANTIDADE", 1},
                      {"VALORPATRIMONIO", 100}, {"BAIXADO", "0"}});
    const QList<QPair<QString, QList<QPair<QString, QString>>>> classes = {
        {LOCAL, {{"pCodigoLocalFisico", "9"}}},
        {CENTRO, {{"pCodigoCentroCusto", "32"}}},
        {QStringLiteral("TVexaDPTransfPatObjCtb"), {{"pCodigoEstab", "1"}, {"pContaCtb", "202"}}},
    };
    // The order is: a bad supplier, then a blank supplier with a bad invoice, then an unknown
    // code, another company's code, and finally a valid invoice reaching the written-off check.
    const QList<QPair<QList<QPair<QString, QString>>, TErro>> casos = {
        {{{"pCodigoPessoa", "abc"}, {"pNumeroNF", "x"}},
         Erro("Valor inválido: \"abc\" não é um número inteiro.", "pCodigoPessoa")},
        {{{"pCodigoPessoa", " "}, {"pNumeroNF", "x"}},
         Erro("Valor inválido: \"x\" não é um número inteiro.", "pNumeroNF")},
        {{{"pCodigoPatrimonioObjCtb", "99"}},
         Erro("Item número lançamento 99 não encontrado na empresa 1!", "pCodigoPatrimonioObjCtb")},
        {{{"pCodigoPatrimonioObjCtb", "5"}},
         Erro("Item número lançamento 5 não encontrado na empresa 1!", "pCodigoPatrimonioObjCtb")},
        {{{"pNumeroNF", "12"}}, Erro("Este item já foi baixado completamente!", "pCodigoPatrimonioObjCtb")},
    };
    const QString antes = Tabelas();
    // The same five cases run against all three classes, including the account transfer.
    for (const auto &[classe, destino] : classes)
        for (const auto &[valores, esperado] : casos)
            EXPECT_EQ(
                Transferir(classe, destino + valores + QList<QPair<QString, QString>>{{"pDataTransf", "10/02/2026"}}),
                esperado)
                << classe.toStdString() << " " << valores.first().second.toStdString();
    EXPECT_EQ(Tabelas(), antes);
}

// Total and split transfers, then a second one on the same date replacing the
// first: the new rows name the place in force before that date, never the
// rows they replace.
TEST_F(TransfLocal, TotalDivididaESubstituicaoNaMesmaData)
{
    Item({});
    EXPECT_EQ(Transferir(LOCAL, {{"pDataTransf", "10/02/2026"}, {"pCodigoLocalFisico", "9"}, {"pNumeroNF", "88"}}),
              SemErro);
    // The new row goes to location 9 on 10/02 with invoice 88 and user 1, and it names location 7
    // as the place it leaves.
    EXPECT_EQ(Locais(), "1|7|2026-01-10|null|null|10|1000|0|null\n"
                        "1|9|2026-02-10|null|88|10|1000|1|7");
    EXPECT_EQ(Mensagens(), "Informação: Transferido para Local Físico: 9 - Casa de Máquinas\n"
                           "  Confirmação: Quantidade: 10\n"
                           "  Confirmação: Valor do Item: 1.000,00\n"
                           "Informação: Item: código 1, número 1, adição 0 - Estantes");

    // The same-date question is answered 0, so the split replaces the earlier total.
    FRespostas.Esperar(QStringLiteral("Já houve uma transferência para este item nesta data. Deseja excluir estes "
                                      "registros e gerar novos?"),
                       0);
    Dividir({{7, 4, 400}, {9, 6, 600}});
    EXPECT_EQ(Transferir(LOCAL, {{"pTipoTransf", "2"}, {"pDataTransf", "10/02/2026"}}), SemErro);
    // Both split rows name location 7, the place before 10/02, and not the replaced row's 9. The
    // invoice is null again.
    EXPECT_EQ(Locais(), "1|7|2026-01-10|null|null|10|1000|0|null\n"
                        "1|7|2026-02-10|null|null|4|400|1|7\n"
                        "1|9|2026-02-10|null|null|6|600|1|7");

    // "Não" keeps the rows of the date.
    const QString antes = Tabelas();
    FRespostas.EsperarContendo(QStringLiteral("Já houve uma transferência"), 1);
    // Answering 1 stops the run with CANCELADO and the prefix.
    EXPECT_EQ(Transferir(LOCAL, {{"pDataTransf", "10/02/2026"}, {"pCodigoLocalFisico", "9"}}),
              Erro(PREFIXO + CANCELADO));
    EXPECT_EQ(Tabelas(), antes);

    // "Sim": a total one replaces the split.
    FRespostas.EsperarContendo(QStringLiteral("Já houve uma transferência"), 0);
    EXPECT_EQ(Transferir(LOCAL, {{"pDataTransf", "10/02/2026"}, {"pCodigoLocalFisico", "9"}}), SemErro);
    EXPECT_EQ(Locais(), "1|7|2026-01-10|null|null|10|1000|0|null\n"
                        "1|9|2026-02-10|null|null|10|1000|1|7");
    EXPECT_EQ(Mensagens(), "Informação: Transferido para Local Físico: 9 - Casa de Máquinas\n"
                           "  Confirmação: Quantidade: 10\n"
                           "  Confirmação: Valor do Item: 1.000,00\n"
                           "Informação: Item: código 1, número 1, adição 0 - Estantes");
}

TEST_F(TransfLocal, TransferenciaECancelamentoDevolvemAsLinhas)
{
    struct Caso {
        QString Classe, Cancelamento;
        QList<QPair<QString, QString>> Valores;
        std::function<void()> Preparar;
    };
    // The cases are a total location transfer, a cost-centre split of 3 and 7 units, and a
    // location transfer after a location row dated 01/02.
    const QList<Caso> casos = {
        {LOCAL, "TVexaDPCancTransfPatObjLFisico", {{"pCodigoLocalFisico", "9"}}, [] {}},
        {CENTRO,
         "TVexaDPCancTransfPatObjCCusto",
         {{"pTipoTransf", "2"}},
         [this] {
             Dividir({{31, 3, 300}, {32, 7, 700}});
         }},
        // Replacing the rows of the date is undone along with them only by
        // cancelling; a later date stays.
        {LOCAL,
         "TVexaDPCancTransfPatObjLFisico",
         {{"pCodigoLocalFisico", "7"}},
         [] { Alocar("PATRIMONIOOBJLFISICO", 1, 9, D(1, 2, 2026), 10, 1000); }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Classe.toStdString());
        // The write-off table is not emptied, and the other tables are cleared before the item is
        // rebuilt.
        for (const char *t : {"PATRIMONIOOBJCCUSTO", "PATRIMONIOOBJLFISICO", "PATRIMONIOOBJCTB", "PATRIMONIOOBJ"})
            Sql(QStringLiteral("delete from ") + QLatin1String(t));
        Item({});
        c.Preparar();
        const QString antes = Tabelas();
        // Every case transfers on 20/02 and cancels on that same date.
        EXPECT_EQ(Transferir(c.Classe, c.Valores + QList<QPair<QString, QString>>{{"pDataTransf", "20/02/2026"}}),
                  SemErro);
        EXPECT_NE(Tabelas(), antes);
        EXPECT_EQ(Cancelar(c.Cancelamento, "20/02/2026"), SemErro);
        EXPECT_EQ(Mensagens(), "Confirmação: A transferência do Item número lançamento: 1 foi cancelada com sucesso!\n"
                               "Informação: Item: código 1, número 1, adição 0 - Estantes");
        EXPECT_EQ(Tabelas(), antes);
    }
}

TEST_F(TransfLocal, CancelamentoRecusaOuPerguntaAntesDeExcluir)
{
    Item({});
    // A location row dated 20/02 stands for a transfer after the launch on 10/01.
    Alocar("PATRIMONIOOBJLFISICO", 1, 9, D(20, 2, 2026), 10, 1000);
    // The item's launch rows are no transfer: cancelling them would leave it
    // nowhere, with a transfer after them or none.
    const QString lancado = Tabelas();
    for (const char *classe : {"TVexaDPCancTransfPatObjCCusto", "TVexaDPCancTransfPatObjLFisico"}) {
        SCOPED_TRACE(classe);
        // Both classes refuse to cancel on the launch date, and nothing is written.
        EXPECT_EQ(Cancelar(QLatin1String(classe), "10/01/2026"),
                  Erro("Nesta data está a alocação inicial do item, não uma transferência. Não é possível "
                       "cancelá-la!",
                       "pDataLctoPat"));
        EXPECT_EQ(Tabelas(), lancado);
    }
    // Only the dimension's own rows count.
    EXPECT_EQ(Cancelar(QStringLiteral("TVexaDPCancTransfPatObjCCusto"), "20/02/2026"),
              Erro("Não foram encontradas transferências deste item nesta data!", "pCodigoPatrimonioObjCtb"));
    EXPECT_EQ(Executar(QStringLiteral("TVexaDPCancTransfPatObjLFisico"),
                       {{"pCodigoPatrimonioObjCtb", "99"}, {"pDataLctoPat", "20/02/2026"}}),
              Erro("Item número lançamento 99 não encontrado!", "pCodigoPatrimonioObjCtb"));
    // A January charge on the launch location 7 triggers the charges question.
    Inserir("PATRIMONIOENCLFISICO", {{"CODIGOEMPRESA", 1},
                                     {"CODIGOPATRIMONIOOBJCTB", 1},
                                     {"CODIGOLOCALFISICO", 7},
                                     {"DATAINICIAL", D(1, 1, 2026)},
                                     {"DATAFINAL", D(31, 1, 2026)},
                                     {"CONTACTB", 201},
                                     {"VALORENCARGO", 8.33}});
    const QString antes = Tabelas();
    const QList<QPair<QString, QString>> valores{{"pCodigoPatrimonioObjCtb", "1"}, {"pDataLctoPat", "20/02/2026"}};
    FRespostas.EsperarContendo(QStringLiteral("Deseja realmente realizar o cancelamento"), 0);
    FRespostas.Esperar(QStringLiteral("Existem encargos apurados para os itens a serem excluídos. Deseja realmente "
                                      "continuar?"),
                       1);
    EXPECT_EQ(Executar(QStringLiteral("TVexaDPCancTransfPatObjLFisico"), valores),
              Erro(CANCELADO, "pCodigoPatrimonioObjCtb"));
    EXPECT_EQ(Tabelas(), antes);
    FRespostas.EsperarContendo(QStringLiteral("Deseja realmente realizar o cancelamento"), 0);
    FRespostas.EsperarContendo(QStringLiteral("Existem encargos apurados"), 0);
    EXPECT_EQ(Executar(QStringLiteral("TVexaDPCancTransfPatObjLFisico"), valores), SemErro);
    // Only the launch row is left, and the January charge row is still there.
    EXPECT_EQ(Locais(), "1|7|2026-01-10|null|null|10|1000|0|null");
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from PATRIMONIOENCLFISICO")).toInt(), 1);
}

// The list of transfer dates, without the item's launch, fills the date chosen.
TEST_F(TransfLocal, ListaDeDatasPreencheAData)
{
    Item({});
    Alocar("PATRIMONIOOBJLFISICO", 1, 9, D(20, 2, 2026), 10, 1000);
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPCancTransfPatObjLFisico"));
    auto *c = qobject_cast<TVexaDPCancTransfPatObjBase *>(dm.get());
    // The company and item parameters are set before the date list is requested.
    c->Param(QStringLiteral("pCodigoEmpresa"))->SetAsString(QStringLiteral("1"));
    c->Param(QStringLiteral("pCodigoPatrimonioObjCtb"))->SetAsString(QStringLiteral("1"));
    FRespostas.EsperarModal(QStringLiteral("Transferências em Local Físico"), [](const TnPedidoModal &p) {
        auto *ds = qobject_cast<TnClientDataSet *>(p.Modelo);
        // The list holds only the 20/02 transfer and not the launch. Moving to its last record
        // selects it.
        EXPECT_EQ(ds->RecordCount(), 1);
        ds->Last();
        return 1;
    });
    EXPECT_TRUE(c->EscolherDataTransferencia());
    // Confirming the list writes the chosen date into pDataLctoPat.
    EXPECT_EQ(c->Param(QStringLiteral("pDataLctoPat"))->AsDate(), D(20, 2, 2026));
}
