// The item write-off on the database, driven as the item movements drive it:
// the refusals in their order, the total and partial paths with the rows they
// write, the remainder's allocations (copied or split in the dialog), the
// questions, and the charge up to the write-off date that the remainder
// carries (with a double of the item charge calculator, and with the real one).

#include "Ndireito.h"
#include "Npacotes.h"
#include "Nprocesso.h"
#include "Nutilform.h"
#include "TVexaDMTransfMult.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnDMPowerParam.h"
#include "TnField.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "VexaDPBaixarPatObjCtb_U.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"
#include "VexaTestRespostas.h"

#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

// The item charge calculator's double: the rows of each month as the test
// gives them (their charge only), and the months it was run for.
struct TTesteApurarEncObjPat {
    // Called once per month that the write-off module asks to be charged. It logs the month as
    // yyyy-MM, keeps the item value it was given, and returns one row per charge listed under that
    // month's number. Only the month number is the key, not the year. For example, with Linhas
    // {{3, {6, 4}}}, a March item yields two rows with charges 6 and 4.
    static std::vector<VexaEncargoItem::TLinha> Mes(const VexaEncargoItem::TItem &item)
    {
        Meses << item.DataInicial.toString(QStringLiteral("yyyy-MM"));
        // Overwritten on every call, so after a run it holds the value passed for the last month;
        // ParcialPorQuantidadeDivideOItem checks that this is the full 1000.
        ValorPatrimonio = item.ValorPatrimonio.ToDouble();
        std::vector<VexaEncargoItem::TLinha> linhas;
        // QHash::value gives an empty list for a month with no entry, so that month returns no
        // rows and adds no charge.
        for (double e : Linhas.value(item.DataInicial.month()))
            linhas.push_back({.Encargo = e});
        return linhas;
    }
    // The three statics are shared by every call and every test in the process, so SetUp clears
    // Linhas and Meses before each test and EncargoAteADataDaBaixa clears Meses per case.
    static inline QHash<int, QList<double>> Linhas;
    static inline QStringList Meses;
    static inline double ValorPatrimonio = 0;
};

class BaixaItem : public TesteEsquema {
protected:
    // Builds company 1 with its fiscal year in 2026 and cost centres in use. Account 201 is
    // charged at 10% with a limit of 100, account 206 carries no charge, and the centres are 30,
    // 31 and 32, with 31 being the one each item is allocated to.
    void SetUp() override
    {
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        TesteEsquema::SetUp();
        nDMConexao().SetCodigoUsuario(1);
        Inserir("EMPRESA", {{"CODIGOEMPRESA", 1}, {"NOMEEMPRESA", "Empresa"}});
        Inserir("CFGEMPRESAPAT", {{"CODIGOEMPRESA", 1}, {"DATAINICIALEXERC", D(1, 1, 2026)},
                                  {"DATAFINALEXERC", D(31, 12, 2026)}, {"UTILCENTROCUSTO", "1"},
                                  {"UTILLOCALFISICO", "0"}});
        Inserir("PLANOESPEC", {"CODIGOEMPRESA", "CONTACTB", "CLASSIFCONTA", "DESCRCONTA", "TIPOCONTA", "CONTAIMOB",
                               "TIPOENCARGO", "TAXAENCARGO", "LIMITEENCARGO"},
                {{1, 201, "1.2.01", "Máquinas", 2, "1", 2, 10, 100}, {1, 206, "1.2.06", "Terrenos", 2, "1", 1, 0, 0}});
        Inserir("CENTROCUSTO", {"CODIGOEMPRESA", "CODIGOCENTROCUSTO", "CLASSIFCENTROCUSTO", "DESCRCENTROCUSTO",
                                "TIPOCENTROCUSTO"},
                {{1, 30, "3", "Produção", 1}, {1, 31, "3.01", "Usinagem", 2}, {1, 32, "3.02", "Montagem", 2}});
        // Without this, rows or months scripted by one test would be seen by the next.
        TTesteApurarEncObjPat::Linhas.clear();
        TTesteApurarEncObjPat::Meses.clear();
    }
    // The module is released first, while the user code and schema it may still touch are in
    // place, then the setup is undone in reverse.
    void TearDown() override
    {
        FDm.reset();
        nDMConexao().SetCodigoUsuario(0);
        TesteEsquema::TearDown();
    }

    // Defaults give item 1 on 10/01/2026 with 10 units worth 1000 on account 201, no accumulated
    // charge and no credit dates or DACON base; tests override single fields with designated
    // initializers.
    struct TItem {
        qint64 Codigo = 1;
        QDate Data = D(10, 1, 2026);
        int Quantidade = 10;
        double Valor = 1000;
        double Acumulado = 0;
        qint64 Conta = 201;
        QVariant InicioCred = NuloData, FimCred = NuloData, BaseDacon = NuloReal;
    };
    // An item with its header and one cost-centre row (centre 31) on its date.
    static void Item(const TItem &i)
    {
        // The header carries a fixed credit end of 31/12/2027, while the allocation row takes its
        // credit fields from TItem. Refusals and totals read the row, and
        // ParcialPorValorEncerraOCreditoDaOrigem shows the header end being copied when the row's
        // start is empty.
        TItemTeste(i.Codigo, {{"DATALCTOPAT", i.Data}, {"QUANTIDADE", i.Quantidade}, {"VALORPATRIMONIO", i.Valor},
                              {"DESCRPATRIMONIO", "Estantes"}, {"DATAFINALCRED", D(31, 12, 2027)}})
            .Alocacao(i.Codigo, {{"CODIGOESTAB", 1}, {"CONTACTB", i.Conta}, {"NUMEROITEM", i.Codigo},
                                 {"DATALCTOPAT", i.Data}, {"QUANTIDADE", i.Quantidade}, {"VALORPATRIMONIO", i.Valor},
                                 {"PERCENTENCARGO", 10.0}, {"VALORENCARGOACUM", i.Acumulado}, {"CONTACTBENCARGO", 4101},
                                 {"BAIXADO", "0"}, {"ORIGEMDADO", 2}, {"DATAINICIALCRED", i.InicioCred},
                                 {"DATAFINALCRED", i.FimCred}, {"DACONBASECALCULO", i.BaseDacon}});
        // Allocates the whole quantity and value to centre 31 on the acquisition date, so a
        // remainder normally gets its share without the split dialog.
        Alocar(i.Codigo, 31, i.Data, i.Quantidade, i.Valor);
    }
    // A cost-centre row dated after a write-off date triggers the chronological-order refusal,
    // which is how RecusasNaOrdemNomeandoOParametro reaches its last case.
    static void Alocar(qint64 item, qint64 centro, const QDate &data, int quantidade, double valor)
    {
        Inserir("PATRIMONIOOBJCCUSTO", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", item},
                                        {"CODIGOCENTROCUSTO", centro}, {"DATALCTOPAT", data},
                                        {"QUANTIDADE", quantidade}, {"VALORPATRIMONIO", valor}});
    }
    // Each call replaces FDm, releasing the previous module, and plugs in Mes as the month
    // calculator; EncargoComOCalculadorDeItens then passes {} to use the real one.
    TVexaDPBaixarPatObjCtb *Novo()
    {
        FDm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPBaixarPatObjCtb"));
        auto *dm = qobject_cast<TVexaDPBaixarPatObjCtb *>(FDm.get());
        dm->SetCalculoEncargo(&TTesteApurarEncObjPat::Mes);
        return dm;
    }
    // A write-off of item 1 by the given parameters, driven by name.
    TErro Baixar(const QList<QPair<QString, QString>> &valores, qint64 item = 1)
    {
        // Parameters are set as text, the same way the driver passes them: dates as dd/MM/yyyy and
        // money with a comma decimal separator, such as "1000,01".
        TVexaDPBaixarPatObjCtb *dm = Novo();
        dm->Param(QStringLiteral("pCodigoEmpresa"))->SetAsString(QStringLiteral("1"));
        dm->Param(QStringLiteral("pCodigoPatrimonioObjCtb"))->SetAsString(QString::number(item));
        for (const auto &[alias, valor] : valores)
            dm->Param(alias)->SetAsString(valor);
        // Any raised error is captured with its message and parameter name; a run with no error
        // compares equal to SemErro.
        return ErroDe([dm] { Nprocesso::ExecutarConduzido(*dm); });
    }
    // Reads the message tree of the module created last, so it must follow a Baixar or Novo.
    // trimmed drops the trailing line break before comparing.
    QString Mensagens() const
    {
        return qobject_cast<TnDMPowerParam *>(FDm.get())->GetMsgTreeLista()->Texto().trimmed();
    }
    // One pipe-separated line per allocation row, ordered by code, with nulls written as null, so
    // expectations read column by column in this order.
    static QString Itens()
    {
        return Linhas(QStringLiteral(
            "select CODIGOPATRIMONIOOBJCTB, CODIGOPATRIMONIOOBJ, DATALCTOPAT, QUANTIDADE, VALORPATRIMONIO, "
            "VALORENCARGOACUM, BAIXADO, TIPOENTRADA, CODIGOPATRIMONIOOBJCTBORI, ORIGEMDADO, CONTACTBENCARGO, "
            "DATAINICIALCRED, DATAFINALCRED, DACONBASECALCULO from PATRIMONIOOBJCTB order by 1"));
    }
    // Columns run from the balance before the write-off (QUANTIDADE, VALORPATRIMONIO) to what was
    // taken (QUANTIDADEBAIXA, VALORBAIXA), then the kind in BAIXA, the summary and the credit end
    // the row had before.
    static QString Baixas()
    {
        return Linhas(QStringLiteral("select CODIGOPATRIMONIOOBJCTB, SEQ, TIPOBAIXA, DATABAIXA, QUANTIDADE, "
                                     "VALORPATRIMONIO, QUANTIDADEBAIXA, VALORBAIXA, BAIXA, SUMARIABAIXA, "
                                     "DATAFINALCREDANT from PATRIMONIOOBJBAIXA order by 1, 2"));
    }
    static QString Centros()
    {
        return Linhas(QStringLiteral("select CODIGOPATRIMONIOOBJCTB, CODIGOCENTROCUSTO, DATALCTOPAT, QUANTIDADE, "
                                     "VALORPATRIMONIO from PATRIMONIOOBJCCUSTO order by 1, 2, 3"));
    }

    // Holds the scripted answers to questions and modal dialogs, matched by exact text, by
    // substring or by form class. The answer index picks the button, with 0 meaning yes and 1
    // meaning no in these tests.
    Respostas FRespostas;
    TnDMPtr FDm;
};

} // namespace

// ---- Refusals --------------------------------------------------------------------------------------------------

TEST_F(BaixaItem, RecusasNaOrdemNomeandoOParametro)
{
    // Item 2 is fully written off on 20/01, March is a calculated period, and item 1 gets a
    // centre-32 row on 01/06. Each case below passes every earlier check, so its expected refusal
    // is the first one that fails.
    Item({});
    Item({.Codigo = 2, .Valor = 500});
    Inserir("PATRIMONIOOBJBAIXA", {{"CODIGOEMPRESA", 1}, {"CODIGOESTAB", 1}, {"CODIGOPATRIMONIOOBJCTB", 2},
                                   {"CONTACTB", 201}, {"SEQ", 1}, {"TIPOBAIXA", 1}, {"DATABAIXA", D(20, 1, 2026)},
                                   {"QUANTIDADE", 10}, {"VALORPATRIMONIO", 500}, {"QUANTIDADEBAIXA", 10},
                                   {"VALORBAIXA", 500}, {"BAIXA", 1}});
    Sql(QStringLiteral("update PATRIMONIOOBJCTB set BAIXADO = '1' where CODIGOPATRIMONIOOBJCTB = 2"));
    Inserir("PERIODOAPURADOPAT", {{"CODIGOEMPRESA", 1}, {"DATAINICIAL", D(1, 3, 2026)}, {"DATAFINAL", D(31, 3, 2026)}});
    Alocar(1, 32, D(1, 6, 2026), 1, 100);
    // Suffix that the chronological-order refusals append before the item code.
    const QString doItem = QStringLiteral(" Número do lançamento: ");
    struct Caso {
        qint64 Item;
        QList<QPair<QString, QString>> Valores;
        TErro Esperado;
    };
    // Dates are picked so that each check fails on its own. 09/01 falls before the 10/01
    // acquisition, 10/03 falls in the calculated March, and 10/01/2027 lies outside the 2026
    // fiscal year. 10/02 is clear of all of these, so it only hits the later checks.
    const QList<Caso> casos = {
        // A code the company has no item of: not taken for an item written off.
        {99, {{"pDataBaixa", "10/02/2026"}},
         Erro("Item número lançamento 99 não encontrado na empresa 1!", "pCodigoPatrimonioObjCtb")},
        {1, {{"pDataBaixa", "09/01/2026"}},
         Erro("A data de baixa não pode ser menor do que a data de lançamento do item!", "pDataBaixa")},
        // Written off on 20/01: a date after January is refused, January's own checks go on.
        {2, {{"pDataBaixa", "01/02/2026"}}, Erro("Este item já possui baixa!", "pDataBaixa")},
        {2, {{"pDataBaixa", "25/01/2026"}},
         Erro("Este item já foi baixado completamente! Número do lançamento: 2", "pCodigoPatrimonioObjCtb")},
        {1, {{"pDataBaixa", "10/03/2026"}},
         Erro("Já foi efetuada a apuração nesse período. Exclua a apuração para poder baixar o item", "pDataBaixa")},
        {1, {{"pDataBaixa", "10/01/2027"}}, Erro("Data de baixa fora do exercício social da empresa!", "pDataBaixa")},
        {1, {{"pDataBaixa", "10/02/2026"}, {"pBaixa", "2"}, {"pQuantidade", "11"}},
         Erro("A quantidade não pode ser maior do que a quantidade disponível do item selecionado!\r\nQuantidade "
              "máxima permitida (Total - Baixados) = 10",
              "pQuantidade")},
        {1, {{"pDataBaixa", "10/02/2026"}, {"pBaixa", "2"}, {"pQuantidade", "-1"}},
         Erro("A quantidade não pode ser menor que zero!", "pQuantidade")},
        {1, {{"pDataBaixa", "10/02/2026"}, {"pBaixa", "3"}, {"pValorPatrimonio", "1000,01"}},
         Erro("O valor de aquisição não pode ser maior do que o valor de aquisição disponível do item selecionado!"
              "\r\nValor máximo permitido (Total - Baixados) = 1.000,00",
              "pValorPatrimonio")},
        {1, {{"pDataBaixa", "10/02/2026"}, {"pBaixa", "3"}, {"pValorPatrimonio", "-1"}},
         Erro("O Valor do Item não pode ser menor que zero!", "pValorPatrimonio")},
        {1, {{"pDataBaixa", "10/02/2026"}},
         Erro("Este item contém uma transferência de centro de custo com data posterior a data da baixa! As baixas e "
              "transferências  devem ser sempre feitas sequêncialmente em ordem cronológica!"
                  + doItem + "1",
              "pDataBaixa")},
    };
    // The first parameter's value, which is the date in every case, names the failing case in the
    // output.
    for (const Caso &c : casos)
        EXPECT_EQ(Baixar(c.Valores, c.Item), c.Esperado) << c.Valores.first().second.toStdString();
    // Only the seeded write-off of item 2 is in the table, so no refused run wrote anything.
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from PATRIMONIOOBJBAIXA")).toInt(), 1);

    // A write-off on or after this date exists already (check 7).
    Sql(QStringLiteral("delete from PATRIMONIOOBJCCUSTO where DATALCTOPAT = '2026-06-01'"));
    // A write-off of item 1 already on 15/02 makes the same date fail, since an equal date is
    // refused along with a later one.
    Inserir("PATRIMONIOOBJBAIXA", {{"CODIGOEMPRESA", 1}, {"CODIGOESTAB", 1}, {"CODIGOPATRIMONIOOBJCTB", 1},
                                   {"CONTACTB", 201}, {"SEQ", 1}, {"TIPOBAIXA", 1}, {"DATABAIXA", D(15, 2, 2026)},
                                   {"QUANTIDADE", 10}, {"VALORPATRIMONIO", 1000}, {"QUANTIDADEBAIXA", 1},
                                   {"VALORBAIXA", 100}, {"BAIXA", 2}});
    EXPECT_EQ(Baixar({{"pDataBaixa", "15/02/2026"}}),
              Erro("Este item contém uma baixa posterior ou igual a esta data! As baixas devem ser sempre feitas "
                   "sequêncialmente em ordem cronológica!"
                       + doItem + "1",
                   "pDataBaixa"));
}

// A user without the posting right is held to the company's window, read with the item.
TEST_F(BaixaItem, JanelaDoUsuarioRecusaAData)
{
    Item({});
    // User 77 is not an administrator, so the company's posting window of March to December
    // applies once they log in.
    Inserir("USUARIO", {"CODIGOUSUARIO", "NOMEUSUARIO", "ADMINISTRADOR", "ATIVO"}, {{77, "ana", "0", "1"}});
    Sql(QStringLiteral("update CFGEMPRESAPAT set DATAINICIALLCTOUSU = '2026-03-01', DATAFINALLCTOUSU = '2026-12-31' "
                       "where CODIGOEMPRESA = 1"));
    Ndireito::LoginLocal(QStringLiteral("ana"));
    // This refusal names no parameter, unlike the check-list refusals.
    EXPECT_EQ(Baixar({{"pDataBaixa", "10/02/2026"}}),
              Erro("Data de baixa inválida pois este usuário é limitado no módulo Patrimônio.Período informado fora do "
                   "período liberado para lançamentos do usuário (01/03/2026 a 31/12/2026)."));
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from PATRIMONIOOBJBAIXA")).toInt(), 0);
}

// ---- Partial and total write-offs -------------------------------------------------------------------------------

TEST_F(BaixaItem, ParcialPorQuantidadeDivideOItem)
{
    // The row's credit runs from 01/02/2026 to 31/01/2028 on a DACON base of 1000.
    Item({.InicioCred = D(1, 2, 2026), .FimCred = D(31, 1, 2028), .BaseDacon = 1000.0});
    TTesteApurarEncObjPat::Linhas = {{1, {20}}, {2, {10}}};
    // The 120-character summary is stored as its first 100 characters, as the expected write-off
    // row shows.
    EXPECT_EQ(Baixar({{"pDataBaixa", "14/02/2026"}, {"pBaixa", "2"}, {"pQuantidade", "3"},
                      {"pSumariaBaixa", QString(120, QLatin1Char('x'))}}),
              SemErro);
    // Charge up to the date: January's 20.00 and 14/30 of February's 10.00 = 24.67,
    // kept on 7/10 of the item: 17.27. The remainder's credit starts on the
    // write-off date; the origin's credit end is kept (a write-off by quantity).
    EXPECT_EQ(Itens(), "1|1|2026-01-10|10|1000|0|1|null|null|2|4101|2026-02-01|2028-01-31|1000\n"
                       "2|1|2026-02-14|7|700|17.27|0|2|1|1|4101|2026-02-14|2028-01-31|700");
    // Only the months from acquisition up to the write-off month are asked for, each once.
    EXPECT_EQ(TTesteApurarEncObjPat::Meses, (QStringList{"2026-01", "2026-02"}));
    EXPECT_EQ(TTesteApurarEncObjPat::ValorPatrimonio, 1000);
    // BAIXA is 2 for this write-off by quantity of 3 units worth 300. The origin's credit end is
    // kept in DATAFINALCREDANT.
    EXPECT_EQ(Baixas(), "1|1|1|2026-02-14|10|1000|3|300|2|" + QString(100, QLatin1Char('x')) + "|2028-01-31");
    // One cost-centre row: the remainder gets its share without a dialog.
    EXPECT_EQ(Centros(), "1|31|2026-01-10|10|1000\n2|31|2026-02-14|7|700");
    EXPECT_EQ(Mensagens(), "Confirmação: Item número lançamento: 1 - Baixado com sucesso!\n"
                           "Confirmação: Item número lançamento: 2 - Criado com sucesso!\n"
                           "Informação: Item: código 1, número 1, adição 0 - Estantes");
}

// W by quantity is the unit value rounded times the quantity, never more than
// what is available.
TEST_F(BaixaItem, ValorBaixadoPorQuantidade)
{
    // Case 1: 1000/7 = 142.857 rounds to 142.86, and 142.86 × 3 = 428.58, leaving 4 units worth
    // 571.42. Case 2: 32/2000 = 0.016 rounds to 0.02, and 0.02 × 1999 = 39.98 exceeds 32, so the
    // whole 32 is written off and 1 unit worth 0 remains.
    struct Caso {
        int Quantidade;
        double Valor;
        int Baixar;
        const char *Baixa, *Restante;
    };
    const QList<Caso> casos = {
        {7, 1000, 3, "428.58", "4|571.42"},
        {2000, 32, 1999, "32", "1|0"},
    };
    qint64 codigo = 1;
    for (const Caso &c : casos) {
        Item({.Codigo = codigo, .Quantidade = c.Quantidade, .Valor = c.Valor});
        EXPECT_EQ(Baixar({{"pDataBaixa", "10/01/2026"}, {"pBaixa", "2"}, {"pQuantidade", QString::number(c.Baixar)}},
                         codigo),
                  SemErro);
        EXPECT_EQ(Linhas(QStringLiteral("select VALORBAIXA from PATRIMONIOOBJBAIXA where CODIGOPATRIMONIOOBJCTB = :I"),
                         {codigo}),
                  c.Baixa);
        EXPECT_EQ(Linhas(QStringLiteral("select QUANTIDADE, VALORPATRIMONIO from PATRIMONIOOBJCTB where "
                                        "CODIGOPATRIMONIOOBJCTBORI = :I"),
                         {codigo}),
                  c.Restante);
        // The remainder takes the next code (2, then 12), so stepping by 10 keeps it clear of the
        // next case's item.
        codigo += 10;
    }
}

// A write-off by value keeps all 10 units in the remainder and lowers its value. The origin row's
// credit ends on the write-off date, and the remainder's base is scaled by value: 333.33 ×
// 900/1000 = 299.997, stored as 300. A null base becomes 0.
TEST_F(BaixaItem, ParcialPorValorEncerraOCreditoDaOrigem)
{
    // Empty credit dates stay empty in the remainder; the credit base is in cents.
    Item({.Valor = 1000, .FimCred = D(31, 12, 2027), .BaseDacon = 333.33});
    Item({.Codigo = 2, .Valor = 900});
    EXPECT_EQ(Baixar({{"pDataBaixa", "10/01/2026"}, {"pBaixa", "3"}, {"pValorPatrimonio", "100,00"}}), SemErro);
    EXPECT_EQ(Baixar({{"pDataBaixa", "10/01/2026"}, {"pBaixa", "3"}, {"pValorPatrimonio", "300,00"}}, 2), SemErro);
    EXPECT_EQ(Itens(), "1|1|2026-01-10|10|1000|0|1|null|null|2|4101|null|2026-01-10|333.33\n"
                       "2|2|2026-01-10|10|900|0|1|null|null|2|4101|null|null|null\n"
                       "3|1|2026-01-10|10|900|0|0|2|1|1|4101|2026-01-10|2027-12-31|300\n"
                       "4|2|2026-01-10|10|600|0|0|2|2|1|4101|null|null|0");
    // The write-off date equals the acquisition date, so no month is charged.
    EXPECT_TRUE(TTesteApurarEncObjPat::Meses.isEmpty());
}

TEST_F(BaixaItem, TotalConduzidoPorTransferencia)
{
    // The credit end of 31/12/2027 is what the write-off later reports as the previous end.
    Item({.FimCred = D(31, 12, 2027)});
    // Kind 5 with pBaixa left at 1: a total write-off by transfer, without any question.
    EXPECT_EQ(Baixar({{"pDataBaixa", "20/02/2026"}, {"pTipoBaixa", "5"}, {"pQuantidade", "3"},
                      {"pSumariaBaixa", "Baixa realizada por transferência de conta contábil."}}),
              SemErro);
    // pQuantidade 3 is ignored: all 10 units and 1000 are written off, with BAIXA 1 and a stored
    // type of 3.
    EXPECT_EQ(Baixas(), "1|1|3|2026-02-20|10|1000|10|1000|1|Baixa realizada por transferência de conta contábil.|"
                        "2027-12-31");
    // The transfer closes the row's credit on the write-off date, unlike the confirmed total of
    // ParcialDeTudoPerguntaUmaVez.
    EXPECT_EQ(Linhas(QStringLiteral("select BAIXADO, DATAFINALCRED from PATRIMONIOOBJCTB")), "1|2026-02-20");
    EXPECT_EQ(Mensagens(), "Confirmação: Item número lançamento: 1 - Baixado com sucesso!\n"
                           "Informação: Item: código 1, número 1, adição 0 - Estantes");
}

// The question of check 10 is asked once per run; "Sim" writes a total
// write-off of the same type, the credit end untouched.
TEST_F(BaixaItem, ParcialDeTudoPerguntaUmaVez)
{
    Item({.FimCred = D(31, 12, 2027)});
    FRespostas.Esperar(QStringLiteral("Com a quantidade do item informado a baixa do item não será parcial e sim total! "
                                      "Quantidade disponível: 10! Deseja continuar?"),
                       0);
    // This run goes through ExecutarProcesso rather than the driven path of Baixar, and it reports
    // success as true.
    TVexaDPBaixarPatObjCtb *dm = Novo();
    for (const auto &[a, v] : QList<QPair<QString, QString>>{{"pCodigoEmpresa", "1"}, {"pCodigoPatrimonioObjCtb", "1"},
                                                             {"pTipoBaixa", "2"}, {"pBaixa", "2"}, {"pQuantidade", "10"},
                                                             {"pDataBaixa", "20/02/2026"}})
        dm->Param(a)->SetAsString(v);
    EXPECT_TRUE(Nprocesso::ExecutarProcesso(*dm));
    // Asked for a partial of all 10 units, the write-off is stored as a total (BAIXA 1) keeping
    // type 2, with no summary.
    EXPECT_EQ(Baixas(), "1|1|2|2026-02-20|10|1000|10|1000|1|null|2027-12-31");
    EXPECT_EQ(Linhas(QStringLiteral("select count(*), max(DATAFINALCRED) from PATRIMONIOOBJCTB")), "1|2027-12-31");

    // "Não": nothing is written.
    Sql(QStringLiteral("delete from PATRIMONIOOBJBAIXA"));
    // Answer 1 to any question containing this text declines the full write-off by value, and the
    // refusal names pValorPatrimonio.
    FRespostas.EsperarContendo(QStringLiteral("Deseja continuar?"), 1);
    EXPECT_EQ(Baixar({{"pDataBaixa", "20/02/2026"}, {"pBaixa", "3"}, {"pValorPatrimonio", "1000"}}),
              Erro("Processo cancelado pelo usuário!", "pValorPatrimonio"));
    EXPECT_EQ(Baixas(), "");
}

// With two cost-centre rows the user splits the remainder; Cancel undoes
// everything, a failure reported as such.
TEST_F(BaixaItem, DivisaoDoRestanteNoDialogo)
{
    Item({});
    // Splits the allocation into centre 31 with 6 units worth 600 and centre 32 with 4 units worth
    // 400, so the remainder of 8 units worth 800 must be shared out in the dialog.
    Sql(QStringLiteral("update PATRIMONIOOBJCCUSTO set QUANTIDADE = 6, VALORPATRIMONIO = 600"));
    Alocar(1, 32, D(10, 1, 2026), 4, 400);
    // Cancelling the dialog rolls back the whole run: no remainder row, no write-off, and an error
    // naming the item parameter.
    FRespostas.EsperarModal(QStringLiteral("TVexaDMTransfMult"), [](const TnPedidoModal &) { return mrCancel; });
    EXPECT_EQ(Baixar({{"pDataBaixa", "14/02/2026"}, {"pBaixa", "2"}, {"pQuantidade", "2"}}),
              Erro("Processo cancelado pelo usuário!", "pCodigoPatrimonioObjCtb"));
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from PATRIMONIOOBJCTB")).toInt(), 1);
    EXPECT_EQ(Baixas(), "");
    EXPECT_EQ(Mensagens(), "Erro: Processo de baixa cancelado");

    // The dialog opens on the current two rows. Setting the first one (centre 31) to 4 units worth
    // 400 leaves 4 units worth 400 for centre 32, which is how the remainder's 8 units worth 800
    // are split.
    FRespostas.EsperarModal(QStringLiteral("TVexaDMTransfMult"), [](const TnPedidoModal &p) {
        auto *d = qobject_cast<TVexaDMTransfMult *>(p.Modelo);
        // The starting rows are the current allocation; the user moves 2 units.
        EXPECT_EQ(d->Linhas().size(), 2u);
        TnClientDataSet *ds = d->nClientDataSet();
        ds->First();
        ds->Edit();
        ds->FieldByName(QStringLiteral("QUANTIDADE"))->SetAsInteger(4);
        ds->FieldByName(QStringLiteral("VALORPATRIMONIO"))->SetAsFloat(400);
        ds->Post();
        return mrOk;
    });
    EXPECT_EQ(Baixar({{"pDataBaixa", "14/02/2026"}, {"pBaixa", "2"}, {"pQuantidade", "2"}}), SemErro);
    // The origin's allocation is left as it was, and the remainder's rows are dated on the
    // write-off date.
    EXPECT_EQ(Centros(), "1|31|2026-01-10|6|600\n1|32|2026-01-10|4|400\n2|31|2026-02-14|4|400\n2|32|2026-02-14|4|400");
}

// ---- Charge up to the write-off date ---------------------------------------------------------------------------

TEST_F(BaixaItem, EncargoAteADataDaBaixa)
{
    struct Caso {
        QDate Aquisicao, Baixa;
        QHash<int, QList<double>> Linhas;
        double Esperado;
        int Meses;
    };
    // Case 3: January's 7.1 and February's 10 count whole, and each March row is taken at 15/31
    // and rounded on its own: 6 × 15/31 = 2.903 gives 2.90, and 4 × 15/31 = 1.935 gives 1.94. Case
    // 4 takes February as 28/30 of 10.00 = 9.33.
    const QList<Caso> casos = {
        // Acquired in the write-off month: the days held, once for the month.
        {D(10, 3, 2026), D(25, 3, 2026), {{3, {1, 2}}}, 5.33, 1},
        {D(1, 3, 2026), D(31, 3, 2026), {{3, {1}}}, 10.00, 1},
        // Earlier months whole, each row of the write-off month in proportion.
        {D(10, 1, 2026), D(15, 3, 2026), {{1, {7.1}}, {2, {10}}, {3, {6, 4}}}, 7.1 + 10 + 2.90 + 1.94, 3},
        {D(10, 1, 2026), D(28, 2, 2026), {{1, {7.1}}, {2, {10}}}, 7.1 + 9.33, 2},
        // Acquired on the write-off date: nothing, without running the calculator.
        {D(15, 3, 2026), D(15, 3, 2026), {{3, {1}}}, 0, 0},
    };
    qint64 codigo = 1;
    for (const Caso &c : casos) {
        // Each case uses a new item code, so items from earlier cases are not read again.
        Item({.Codigo = codigo, .Data = c.Aquisicao, .Valor = 1200});
        TTesteApurarEncObjPat::Linhas = c.Linhas;
        TTesteApurarEncObjPat::Meses.clear();
        TVexaDPBaixarPatObjCtb *dm = Novo();
        dm->SetCodigoEmpresa(1);
        dm->SetCodigoPatrimonioObjCtb(codigo);
        dm->SetDataBaixa(c.Baixa);
        // The charge is computed directly from the value passed (1200) and the setters, without
        // running the process. The 1e-9 tolerance demands exact cents.
        EXPECT_NEAR(dm->CalcularEncargoApuracao(1200), c.Esperado, 1e-9) << c.Baixa.toString().toStdString();
        EXPECT_EQ(TTesteApurarEncObjPat::Meses.size(), c.Meses);
        ++codigo;
    }
    // Nothing on an account without charges or on an item charged in full.
    Item({.Codigo = 20, .Conta = 206});
    Item({.Codigo = 21, .Valor = 1000, .Acumulado = 1000});
    for (qint64 item : {20, 21}) {
        TVexaDPBaixarPatObjCtb *dm = Novo();
        dm->SetCodigoEmpresa(1);
        dm->SetCodigoPatrimonioObjCtb(item);
        dm->SetDataBaixa(D(15, 3, 2026));
        EXPECT_EQ(dm->CalcularEncargoApuracao(1000), 0) << item;
    }
}

// The real calculator: a straight-line 10.00 a month, March in proportion.
TEST_F(BaixaItem, EncargoComOCalculadorDeItens)
{
    // On account 201 at 10%, 1200 gives 10.00 a month: January 10, February 10, and March 15/31 ×
    // 10 = 4.84, for 24.84 in total.
    Item({.Data = D(1, 1, 2026), .Valor = 1200});
    TVexaDPBaixarPatObjCtb *dm = Novo();
    // An empty calculator makes the module use the real item calculator instead of Mes.
    dm->SetCalculoEncargo({});
    dm->SetCodigoEmpresa(1);
    dm->SetCodigoPatrimonioObjCtb(1);
    dm->SetDataBaixa(D(15, 3, 2026));
    EXPECT_NEAR(dm->CalcularEncargoApuracao(1200), 24.84, 1e-9);
}
