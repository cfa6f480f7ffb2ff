// The item merge, its cancellation and the cancellation of an item write-off on
// the database: each movement followed by its cancellation gives back every item
// and charge table as it was; the merge's grid (values, add-all, charges); the
// refusals, which change nothing.

#include "Nmodos.h"
#include "Npacotes.h"
#include "Nprocesso.h"
#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnDMPowerParam.h"
#include "TnField.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "VexaDPAglutinarPatObjCtb_U.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"
#include "VexaTestProcesso.h"
#include "VexaTestRespostas.h"

#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

// The prefix that a failed write puts before its error, as the refusals below expect it.
const QString PREFIXO = QStringLiteral("Operação cancelada! Não foi possível efetuar a operação!\r\n");
// Every merge here answers this question with 0 to go on.
const QString PERGUNTA_AGLUTINAR = QStringLiteral(
    "Deseja realmente aglutinar estes patrimonios? Todos os patrimonios listados serão baixados completamente!");

class AglutinacaoItens : public TesteEsquema {
protected:
    // Each test starts from an empty schema with company 1, establishment 1, a 2026 fiscal year
    // using cost centres and locations, and user 1 set, so rows written carry that user.
    void SetUp() override
    {
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        TesteEsquema::SetUp();
        nDMConexao().SetCodigoUsuario(1);
        Inserir("EMPRESA", {{"CODIGOEMPRESA", 1}, {"NOMEEMPRESA", "Empresa"}});
        Inserir("ESTAB", {{"CODIGOEMPRESA", 1}, {"CODIGOESTAB", 1}, {"NOMEESTAB", "Matriz"}});
        Inserir("CFGEMPRESAPAT", {{"CODIGOEMPRESA", 1}, {"DATAINICIALEXERC", D(1, 1, 2026)},
                                  {"DATAFINALEXERC", D(31, 12, 2026)}, {"UTILCENTROCUSTO", "1"},
                                  {"UTILLOCALFISICO", "1"}});
        // Account 200 is synthetic (TIPOCONTA 1) and so refused as a destination. Accounts 201 and
        // 202 can receive items, each with a charge rate of 10 and a limit of 100.
        Inserir("PLANOESPEC", {"CODIGOEMPRESA", "CONTACTB", "CLASSIFCONTA", "DESCRCONTA", "TIPOCONTA", "CONTAIMOB",
                               "TIPOENCARGO", "TAXAENCARGO", "LIMITEENCARGO"},
                {{1, 200, "1.2", "Imobilizado", 1, "1", 2, 0, 0},
                 {1, 201, "1.2.01", "Máquinas", 2, "1", 2, 10, 100},
                 {1, 202, "1.2.02", "Móveis", 2, "1", 2, 10, 100}});
        // Centre 30 and location 4 are synthetic; centre 31 and locations 5 and 6 can hold items.
        Inserir("CENTROCUSTO", {"CODIGOEMPRESA", "CODIGOCENTROCUSTO", "CLASSIFCENTROCUSTO", "DESCRCENTROCUSTO",
                                "TIPOCENTROCUSTO"},
                {{1, 30, "3", "Produção", 1}, {1, 31, "3.01", "Usinagem", 2}});
        Inserir("LOCALFISICO", {"CODIGOEMPRESA", "CODIGOLOCALFISICO", "CLASSIFLOCALFISICO", "DESCRLOCALFISICO",
                                "TIPOLOCALFISICO"},
                {{1, 4, "1", "Fábrica", 1}, {1, 5, "1.01", "Galpão", 2}, {1, 6, "1.02", "Depósito", 2}});
    }
    void TearDown() override
    {
        nDMConexao().SetCodigoUsuario(0);
        TesteEsquema::TearDown();
    }

    // By default the item is code 1, entered on 10/01/2026, one unit worth 1000 on account 201,
    // with no credit end on its account row.
    struct TItem {
        qint64 Codigo = 1;
        QDate Data = D(10, 1, 2026);
        int Quantidade = 1;
        double Valor = 1000;
        qint64 Conta = 201;
        QVariant FimCred = NuloData;
    };
    // An item with its header and its allocations on its date (centre 31, location 5).
    static void Item(const TItem &i)
    {
        // The code serves as header code, item code and NUMEROITEM at once. The header's credit
        // end is always 31/12/2027, while the account row's comes from FimCred.
        TItemTeste(i.Codigo, {{"DATALCTOPAT", i.Data}, {"QUANTIDADE", i.Quantidade}, {"VALORPATRIMONIO", i.Valor},
                              {"DESCRPATRIMONIO", QStringLiteral("Item %1").arg(i.Codigo)},
                              {"DATAFINALCRED", D(31, 12, 2027)}})
            .Alocacao(i.Codigo, {{"CODIGOESTAB", 1}, {"CONTACTB", i.Conta}, {"NUMEROITEM", i.Codigo},
                                 {"DATALCTOPAT", i.Data}, {"QUANTIDADE", i.Quantidade}, {"VALORPATRIMONIO", i.Valor},
                                 {"PERCENTENCARGO", 10.0}, {"BAIXADO", "0"}, {"ORIGEMDADO", 2},
                                 {"DATAFINALCRED", i.FimCred}, {"DATAHORAUSUARIO", DH(10, 1, 2026, 9)}});
        // The centre allocation goes to 31 and the location one to 5, each with the item's
        // quantity and value on its entry date.
        for (const char *t : {"PATRIMONIOOBJCCUSTO", "PATRIMONIOOBJLFISICO"})
            Alocar(t, i.Codigo, QLatin1String(t).endsWith(QLatin1String("CUSTO")) ? 31 : 5, i.Data, i.Quantidade,
                   i.Valor);
    }
    static void Alocar(const char *tabela, qint64 item, qint64 codigo, const QDate &data, int quantidade, double valor)
    {
        // The table name's ending picks the column: a name ending in CUSTO takes
        // CODIGOCENTROCUSTO, any other takes CODIGOLOCALFISICO.
        const bool centro = QLatin1String(tabela).endsWith(QLatin1String("CUSTO"));
        Inserir(QLatin1String(tabela), {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", item},
                                        {centro ? "CODIGOCENTROCUSTO" : "CODIGOLOCALFISICO", codigo},
                                        {"DATALCTOPAT", data}, {"QUANTIDADE", quantidade}, {"VALORPATRIMONIO", valor},
                                        {"DATAHORAUSUARIO", DH(10, 1, 2026, 9)}});
    }
    static void Encargo(qint64 item)
    {
        // A January charge on account 201, enough for the item to count as having charges.
        Inserir("PATRIMONIOENCCTB", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", item}, {"CONTACTB", 201},
                                     {"DATAINICIAL", D(1, 1, 2026)}, {"DATAFINAL", D(31, 1, 2026)},
                                     {"VALORENCARGO", 8.33}});
    }

    // Every item and charge table, all columns.
    static QString Tabelas()
    {
        QString t;
        // Rows are sorted by their first three columns, so two snapshots of the same rows come out
        // in the same order and compare equal.
        for (const char *tabela : {"PATRIMONIOOBJ", "PATRIMONIOOBJCTB", "PATRIMONIOOBJCCUSTO", "PATRIMONIOOBJLFISICO",
                                   "PATRIMONIOOBJBAIXA", "PATRIMONIOOBJPERC", "PATRIMONIOOBJGRUPO", "PATRIMONIOENCCTB",
                                   "PATRIMONIOENCCCUSTO", "PATRIMONIOENCLFISICO"})
            t += QLatin1String(tabela) + QStringLiteral(":\n")
                 + Linhas(QStringLiteral("select * from %1 order by 1, 2, 3").arg(QLatin1String(tabela))) + "\n";
        return t;
    }

    // The merge's panel confirmed (checks, empty grid), ready for its list.
    static TnDMPtr Aglutinacao(const QList<QPair<QString, QString>> &outros = {})
    {
        TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPAglutinarPatObjCtb"));
        auto *dp = qobject_cast<TVexaDPAglutinarPatObjCtb *>(dm.get());
        // Account 202, centre 31 and location 6 pass the panel's checks. The entries in outros are
        // appended and set after these, so an alias given there overrides its default.
        QList<QPair<QString, QString>> valores{{"pCodigoEmpresa", "1"},        {"pCodigoEstab", "1"},
                                               {"pDataLctoPat", "20/02/2026"}, {"pContaCtb", "202"},
                                               {"pCodigoCentroCusto", "31"},   {"pCodigoLocalFisico", "6"},
                                               {"pDataGarantia", "20/02/2027"}, {"pDescricao", "Conjunto"}};
        valores += outros;
        for (const auto &[alias, valor] : valores)
            dp->Param(alias)->SetAsString(valor);
        // Confirms the panel, so its checks run here, and a panel refusal is raised from this
        // call.
        Nprocesso::ExecutarConduzido(*dp);
        return dm;
    }
    static TVexaDPAglutinarPatObjCtb *DP(const TnDMPtr &dm) { return qobject_cast<TVexaDPAglutinarPatObjCtb *>(dm.get()); }
    static void Listar(TVexaDPAglutinarPatObjCtb *dp, qint64 item, QVariant valor = {})
    {
        TnClientDataSet *ds = dp->nClientDataSet;
        ds->Append();
        ds->FieldByName(QStringLiteral("CodigoPatrimonioObjCtb"))->SetAsLargeInt(item);
        // Without a value, the row keeps what listing the item fills in: its available value.
        if (valor.isValid())
            ds->FieldByName(QStringLiteral("ValorPatrimonio"))->SetAsFloat(valor.toDouble());
        ds->Post();
    }
    static QString Grade(TVexaDPAglutinarPatObjCtb *dp)
    {
        QStringList l;
        TnClientDataSet *ds = dp->nClientDataSet;
        for (ds->First(); !ds->Eof(); ds->Next())
            l << Texto(ds->FieldByName(QStringLiteral("CodigoPatrimonioObjCtb"))->AsLargeInt()) + "|"
                     + Texto(ds->FieldByName(QStringLiteral("ValorPatrimonio"))->AsFloat());
        // After the rows comes " / " and then the summary's count and sum, for example
        // "1|1000\n2|500 / 2|1500".
        return l.join("\n") + " / " + Texto(dp->cdsResumo->FieldByName(QStringLiteral("Quantidade"))->AsInteger()) + "|"
               + Texto(dp->cdsResumo->FieldByName(QStringLiteral("Somatorio"))->AsFloat());
    }
    // Merges the items listed (their values by default); gives the error. A
    // merge that stores its item tells the user which.
    TErro Aglutinar(const QList<qint64> &itens, qint64 *novo = nullptr, bool grava = true)
    {
        TnDMPtr dm = Aglutinacao();
        for (qint64 i : itens)
            Listar(DP(dm), i);
        Respostas r;
        // The question is always answered 0. The success message is expected only when the merge
        // is meant to be written.
        r.Esperar(PERGUNTA_AGLUTINAR, 0);
        if (grava)
            r.EsperarContendo(QStringLiteral("Aglutinação realizada com Sucesso!\nItem número lançamento: "), 0);
        const TErro e = ErroDe([&] { DP(dm)->actGravarExecute(nullptr); });
        // The new code is read even after a refusal.
        if (novo)
            *novo = DP(dm)->CodigoItemAglutinado();
        return e;
    }
    // A process driven by name with its question answered `resposta`, its
    // panel filled as a user (and vexa-job) fills it, leaving each parameter.
    static TErro Conduzir(const QString &classe, const QList<QPair<QString, QString>> &valores,
                          const QString &pergunta = {}, int resposta = 0, QString *mensagens = nullptr)
    {
        TnDMPtr dm = Nutilform::CriarDMNovo(classe);
        auto *dp = qobject_cast<TnDMPowerParam *>(dm.get());
        // Company 1 is always filled in, ahead of the caller's entries.
        dp->npqPowerParam->PreencherComoUsuario(QList<QPair<QString, QString>>{{"pCodigoEmpresa", "1"}} + valores);
        Respostas r;
        // Only a question that is given gets expected, and it is answered with resposta.
        if (!pergunta.isEmpty())
            r.EsperarContendo(pergunta, resposta);
        const TErro e = ErroDe([dp] { Nprocesso::ExecutarConduzido(*dp); });
        // The message tree's text, trimmed, as the round trips compare it.
        if (mensagens)
            *mensagens = dp->GetMsgTreeLista()->Texto().trimmed();
        return e;
    }
    static TErro Baixar(qint64 item, const QString &data, const QList<QPair<QString, QString>> &outros = {})
    {
        return Conduzir(QStringLiteral("TVexaDPBaixarPatObjCtb"),
                        QList<QPair<QString, QString>>{{"pCodigoPatrimonioObjCtb", QString::number(item)},
                                                       {"pDataBaixa", data}}
                            + outros);
    }
    static TErro CancelarBaixa(qint64 item, const QString &data, QString *mensagens = nullptr)
    {
        // The cancellation's confirmation is answered 0.
        return Conduzir(QStringLiteral("TVexaDPCancBaixarPatObjCtb"),
                        {{"pCodigoPatrimonioObjCtb", QString::number(item)}, {"pDataBaixa", data}},
                        QStringLiteral("Deseja realmente realizar o cancelamento da baixa do item: "), 0, mensagens);
    }
    static TErro CancelarAglutinacao(qint64 item, QString *mensagens = nullptr)
    {
        return Conduzir(QStringLiteral("TVexaDPCancAglutinarPatObjCtb"),
                        {{"pCodigoPatrimonioObjCtb", QString::number(item)}},
                        QStringLiteral("Deseja realmente realizar o cancelamento da aglutinação do item: "), 0,
                        mensagens);
    }
};

} // namespace

// ---- Round trips ------------------------------------------------------------------------------------------------

TEST_F(AglutinacaoItens, MovimentoSeguidoDoCancelamentoDevolveAsTabelas)
{
    // Each case prepares items and runs a movement that must change the tables. Its cancellation
    // must then leave every table exactly as before the movement.
    struct Caso {
        const char *Nome;
        std::function<void()> Preparar;
        std::function<TErro()> Movimento;
        std::function<TErro()> Cancelamento;
    };
    const QList<Caso> casos = {
        {"aglutinação de um item inteiro e de um já baixado em parte, de crédito encerrado",
         [] {
             // Item 2 already has a write-off of 120.5 of its 500 and is flagged written off. Its
             // 2030 credit end must come back after the cancellation.
             Item({.Codigo = 1});
             Item({.Codigo = 2, .Valor = 500, .FimCred = D(31, 12, 2030)});
             Inserir("PATRIMONIOOBJBAIXA",
                     {{"CODIGOEMPRESA", 1}, {"CODIGOESTAB", 1}, {"CODIGOPATRIMONIOOBJCTB", 2}, {"CONTACTB", 201},
                      {"SEQ", 1}, {"TIPOBAIXA", 1}, {"DATABAIXA", D(5, 2, 2026)}, {"QUANTIDADE", 1},
                      {"VALORPATRIMONIO", 500}, {"QUANTIDADEBAIXA", 0}, {"VALORBAIXA", 120.5}, {"BAIXA", 2},
                      {"DATAFINALCREDANT", D(31, 12, 2030)}});
             Sql("update PATRIMONIOOBJCTB set BAIXADO = '1' where CODIGOPATRIMONIOOBJCTB = 2");
         },
         [this] {
             qint64 novo = 0;
             const TErro e = Aglutinar({1, 2}, &novo);
             // Codes 1 and 2 are taken, so the merged item gets 3.
             EXPECT_EQ(novo, 3);
             return e;
         },
         [] { return CancelarAglutinacao(3); }},
        {"baixa total, outra linha do cabeçalho com seu próprio fim de crédito",
         [] {
             Item({.Codigo = 1, .FimCred = D(31, 12, 2030)});
             // A second account row of header 1 (code 9, account 202). Its own credit end must
             // survive the write-off and its cancellation.
             TItemTeste::Gravado(1).Alocacao(9, {{"CONTACTB", 202}, {"DATALCTOPAT", D(1, 1, 2026)},
                                                 {"DATAFINALCRED", D(30, 6, 2028)},
                                                 {"DATAHORAUSUARIO", DH(1, 1, 2026)}});
         },
         [] { return Baixar(1, "15/02/2026"); },
         [] { return CancelarBaixa(1, "15/02/2026"); }},
        {"baixa parcial por valor, com o restante e suas alocações",
         [] { Item({.Codigo = 1, .Quantidade = 4, .FimCred = D(31, 12, 2030)}); },
         [] {
             // A partial write-off by value (pBaixa 3) of 250 of the item's 1000, which leaves a
             // remainder item with code 2.
             const TErro e = Baixar(1, "15/02/2026", {{"pBaixa", "3"}, {"pValorPatrimonio", "250"}});
             // The remainder's charges go with it.
             Encargo(2);
             // February charges for the remainder in both the centre and the location charge
             // tables, each with code 31.
             for (const char *t : {"PATRIMONIOENCCCUSTO", "PATRIMONIOENCLFISICO"})
                 Inserir(QLatin1String(t), {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", 2},
                                            {QLatin1String(t).endsWith(QLatin1String("CUSTO")) ? "CODIGOCENTROCUSTO"
                                                                                              : "CODIGOLOCALFISICO",
                                             31},
                                            {"DATAINICIAL", D(1, 2, 2026)}, {"DATAFINAL", D(28, 2, 2026)}});
             return e;
         },
         [] {
             // The cancellation names the item as the other item movements do.
             QString mensagens;
             const TErro e = CancelarBaixa(1, "15/02/2026", &mensagens);
             // Two confirmations, one for the partial write-off and one for the item's write-off,
             // then the item named by code, number, addition and description.
             EXPECT_EQ(mensagens, "Confirmação: A baixa parcial do item: 1 foi cancelada com sucesso!\n"
                                  "Confirmação: A baixa do item número lançamento: 1 foi cancelada com sucesso!\n"
                                  "Informação: Item: código 1, número 1, adição 0 - Item 1");
             return e;
         }},
        {"baixa total depois de uma transferência de local no mesmo dia",
         [] {
             Item({.Codigo = 1});
             // Item 1 moved to location 6 on 15/02, the same day as the write-off, which the
             // write-off must accept.
             Alocar("PATRIMONIOOBJLFISICO", 1, 6, D(15, 2, 2026), 1, 1000);
         },
         [] { return Baixar(1, "15/02/2026"); },
         [] { return CancelarBaixa(1, "15/02/2026"); }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Nome);
        // Only the two item tables are cleared between cases.
        Sql("delete from PATRIMONIOOBJ");
        Sql("delete from PATRIMONIOOBJCTB");
        c.Preparar();
        const QString antes = Tabelas();
        EXPECT_EQ(c.Movimento(), SemErro);
        // The movement must have written something; otherwise the round trip would prove nothing.
        EXPECT_NE(Tabelas(), antes);
        EXPECT_EQ(c.Cancelamento(), SemErro);
        EXPECT_EQ(Tabelas(), antes);
    }
}

// ---- The merge --------------------------------------------------------------------------------------------------

TEST_F(AglutinacaoItens, AglutinacaoGravaCabecalhoItemAlocacoesBaixasEVinculos)
{
    // Item 1 has a 2030 credit end. Item 2, worth 500, is on account 202, and its header has
    // another row on 202 with code 9 and NUMEROITEM 7.
    Item({.Codigo = 1, .FimCred = D(31, 12, 2030)});
    Item({.Codigo = 2, .Valor = 500, .Conta = 202});
    TItemTeste::Gravado(2).Alocacao(9, {{"CODIGOESTAB", 1}, {"CONTACTB", 202}, {"NUMEROITEM", 7},
                                        {"DATALCTOPAT", D(1, 1, 2026)}, {"DATAHORAUSUARIO", DH(1, 1, 2026)}});
    Inserir("PESSOA", {{"CODIGOPESSOA", 12}, {"NOMEPESSOA", "Fornecedor"}});
    // A blank invoice number is written as null; supplier 12 and tag 77 go onto the merged item.
    TnDMPtr dm = Aglutinacao({{"pNumeroChap", "77"}, {"pNumeroNF", " "}, {"pCodigoPessoa", "12"}});
    // A typed value replaces the default; the write-off still takes what is available.
    Listar(DP(dm), 1, 900.004);
    Listar(DP(dm), 2);
    // The sum uses the typed value: 900.004 + 500 = 1400.004.
    EXPECT_EQ(Grade(DP(dm)), "1|900.004\n2|500 / 2|1400.004");
    Respostas r;
    r.Esperar(PERGUNTA_AGLUTINAR, 0);
    // Codes up to 9 are taken, so the merged item gets 10.
    r.Esperar(QStringLiteral("Aglutinação realizada com Sucesso!\nItem número lançamento: 10"), 0);
    EXPECT_EQ(ErroDe([&] { DP(dm)->actGravarExecute(nullptr); }), SemErro);
    // A successful write empties the list and its summary.
    EXPECT_EQ(Grade(DP(dm)), " / 0|0");
    // The new header 3 holds the grid's 1400.004 as 1400, with one unit and the panel's date, tag,
    // guarantee and description.
    EXPECT_EQ(Linhas("select CODIGOPATRIMONIOOBJ, TIPOPATRIMONIO, DATALCTOPAT, QUANTIDADE, VALORPATRIMONIO, "
                     "DACONCREDITO, NUMEROCHAP, DATAGARANTIA, DESCRPATRIMONIO from PATRIMONIOOBJ where "
                     "CODIGOPATRIMONIOOBJ = 3"),
              "3|1|2026-02-20|1|1400|1|77|2027-02-20|Conjunto");
    // NUMEROITEM 8 follows the highest on establishment 1, account 202, which is 7. The charge
    // rate 10 comes from account 202, and CODIGOUSUARIO is user 1.
    EXPECT_EQ(Linhas("select CODIGOPATRIMONIOOBJCTB, CODIGOPATRIMONIOOBJ, CODIGOESTAB, CONTACTB, NUMEROITEM, "
                     "NUMEROADICAO, DATALCTOPAT, CODIGOPESSOA, NUMERONF, QUANTIDADE, VALORPATRIMONIO, PERCENTENCARGO, "
                     "VALORENCARGOACUM, CODIGOUSUARIO, ORIGEMDADO, BAIXADO, TIPOENTRADA, CODIGOPATRIMONIOOBJCTBORI, "
                     "DATAFINALCRED from PATRIMONIOOBJCTB where CODIGOPATRIMONIOOBJCTB = 10"),
              "10|3|1|202|8|0|2026-02-20|12|null|1|1400|10|0|1|1|0|4|null|null");
    EXPECT_EQ(Linhas("select 'C', CODIGOCENTROCUSTO, DATALCTOPAT, QUANTIDADE, VALORPATRIMONIO from PATRIMONIOOBJCCUSTO "
                     "where CODIGOPATRIMONIOOBJCTB = 10 union all select 'L', CODIGOLOCALFISICO, DATALCTOPAT, "
                     "QUANTIDADE, VALORPATRIMONIO from PATRIMONIOOBJLFISICO where CODIGOPATRIMONIOOBJCTB = 10 "
                     "order by 1"),
              "C|31|2026-02-20|1|1400\nL|6|2026-02-20|1|1400");
    // Each source is written off wholly on 19/02, the day before the merge, for its own available
    // value (1000 and 500, not the typed 900.004). Its earlier credit end is kept in
    // DATAFINALCREDANT.
    EXPECT_EQ(Linhas("select CODIGOPATRIMONIOOBJCTB, CODIGOESTAB, CONTACTB, SEQ, TIPOBAIXA, DATABAIXA, QUANTIDADE, "
                     "VALORPATRIMONIO, QUANTIDADEBAIXA, VALORBAIXA, SUMARIABAIXA, ORIGEMDADO, BAIXA, DATAFINALCREDANT "
                     "from PATRIMONIOOBJBAIXA order by 1"),
              "1|1|201|1|4|2026-02-19|1|1000|1|1000|Baixa realizada por aglutinação.|1|1|2030-12-31\n"
              "2|1|202|1|4|2026-02-19|1|500|1|500|Baixa realizada por aglutinação.|1|1|null");
    // Both sources are flagged written off, and their credit now ends on the write-off date.
    EXPECT_EQ(Linhas("select CODIGOPATRIMONIOOBJCTB, BAIXADO, DATAFINALCRED from PATRIMONIOOBJCTB where "
                     "CODIGOPATRIMONIOOBJCTB < 3 order by 1"),
              "1|1|2026-02-19\n2|1|2026-02-19");
    // One group row per source links merged item 10 to items 1 and 2.
    EXPECT_EQ(Linhas("select * from PATRIMONIOOBJGRUPO order by 3"), "1|10|1\n1|10|2");
}

TEST_F(AglutinacaoItens, ValorSugeridoEAdicionarTodosUsamOValorDisponivel)
{
    Item({.Codigo = 1, .Valor = 100});
    Item({.Codigo = 2, .Valor = 300});
    Item({.Codigo = 3, .Valor = 50});
    Item({.Codigo = 4, .Valor = 70});
    // Item 5 is entered on 21/02, after the merge date, and item 6 is on account 202.
    Item({.Codigo = 5, .Data = D(21, 2, 2026), .Valor = 80});
    Item({.Codigo = 6, .Valor = 90, .Conta = 202});
    // 1: 40.00 of 100.00 written off; 3: written off wholly; 4: has charges.
    for (const auto &[item, valor] : {std::pair{1, 40.0}, std::pair{3, 50.0}})
        Inserir("PATRIMONIOOBJBAIXA", {{"CODIGOEMPRESA", 1}, {"CODIGOESTAB", 1}, {"CODIGOPATRIMONIOOBJCTB", item},
                                       {"CONTACTB", 201}, {"SEQ", 1}, {"TIPOBAIXA", 1}, {"DATABAIXA", D(5, 2, 2026)},
                                       {"QUANTIDADE", 1}, {"VALORPATRIMONIO", valor}, {"QUANTIDADEBAIXA", 0},
                                       {"VALORBAIXA", valor}, {"BAIXA", 2}});
    Encargo(4);
    TnDMPtr dm = Aglutinacao();
    // Typed by hand, the value comes from the item.
    Listar(DP(dm), 2, 11);
    // Item 1 lists at 60, its 100 less the 40 written off, so the summary is 11 + 60 = 71.
    Listar(DP(dm), 1);
    EXPECT_EQ(Grade(DP(dm)), "2|11\n1|60 / 2|71");
    Respostas r;
    r.EsperarModal(QStringLiteral("Escolha uma conta contábil para adicionar todos os itens dela na aglutinação:"),
                   [](const TnPedidoModal &p) {
                       auto *contas = qobject_cast<TnClientDataSet *>(p.Modelo);
                       EXPECT_EQ(p.Confirmar, "Adicionar");
                       EXPECT_EQ(p.Largura, 600);
                       // The choice offers two accounts; picking 201 and confirming goes on to the
                       // question below.
                       EXPECT_EQ(contas->RecordCount(), 2);
                       return contas->Locate(QStringLiteral("CONTACTB"), 201) ? mrOk : mrCancel;
                   });
    r.Esperar(QStringLiteral("Deseja realmente adicionar todos os itens da conta contábil 201?"), 0);
    DP(dm)->actAdicionarObjetos();
    // Nothing is added: items 1 and 2 are already listed, 3 is wholly written off, 4 has charges
    // and 5 is entered after the merge date.
    EXPECT_EQ(Grade(DP(dm)), "2|11\n1|60 / 2|71");
    DP(dm)->nClientDataSet->First();
    DP(dm)->actDeletarObjeto();
    DP(dm)->AdicionarItensConta(201);
    // Once the row of item 2 at 11 is deleted, adding account 201 directly brings item 2 back at
    // its available 300, so the sum is 60 + 300 = 360.
    EXPECT_EQ(Grade(DP(dm)), "1|60\n2|300 / 2|360");
}

TEST_F(AglutinacaoItens, ItemComEncargosSaiDaLista)
{
    Item({.Codigo = 1});
    Item({.Codigo = 2});
    Encargo(2);
    TnDMPtr dm = Aglutinacao();
    Listar(DP(dm), 1);
    // Item 2 has charges, so listing it raises the error on pDataLctoPat and drops its row,
    // leaving only item 1 in the grid and the summary.
    EXPECT_EQ(ErroDe([&] { Listar(DP(dm), 2); }),
              Erro("Item possui encargos, portanto não pode ser aglutinado! Excluido da lista.", "pDataLctoPat"));
    EXPECT_EQ(Grade(DP(dm)), "1|1000 / 1|1000");
}

TEST_F(AglutinacaoItens, RecusaDeUmaFonteDesfazTudo)
{
    Item({.Codigo = 1});
    // Item 2 is entered on the merge date, 20/02. Item 3 was moved to location 6 on 20/02, after
    // the 19/02 write-off that the merge makes.
    Item({.Codigo = 2, .Data = D(20, 2, 2026)});
    Item({.Codigo = 3});
    Alocar("PATRIMONIOOBJCCUSTO", 3, 31, D(19, 2, 2026), 1, 1000);
    Alocar("PATRIMONIOOBJLFISICO", 3, 6, D(20, 2, 2026), 1, 1000);
    // A calculated period in December, after the merge date.
    Inserir("PERIODOAPURADOPAT", {{"CODIGOEMPRESA", 1}, {"DATAINICIAL", D(1, 12, 2026)}, {"DATAFINAL", D(31, 12, 2026)}});
    // Each refusal must leave every table as in this snapshot, even when item 1 was handled before
    // the failing source.
    const QString antes = Tabelas();
    const QString item = QStringLiteral(" Número do lançamento: ");
    struct Caso {
        QList<qint64> Itens;
        QString Mensagem;
    } casos[] = {
        // Launched on the merge date: its write-off, the day before, is refused.
        {{1, 2}, "A data de baixa não pode ser menor do que a data de lançamento do item!"},
        {{1, 1}, "Este item já foi baixado completamente!" + item + "1"},
        {{1, 3}, "Este item contém uma transferência de local físico com data posterior a data da baixa! As baixas e "
                 "transferências  devem ser sempre feitas sequêncialmente em ordem cronológica!" + item + "3"},
        {{1, 8}, "Este item já foi baixado completamente!" + item + "8"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Mensagem.toStdString());
        // Each error carries the failed-write prefix. With grava false no success message is
        // expected. The repeated item 1 fails on its second row because the first row already took
        // all of it, and item 8, which does not exist, has nothing available.
        EXPECT_EQ(Aglutinar(c.Itens, nullptr, false), Erro(PREFIXO + c.Mensagem));
        EXPECT_EQ(Tabelas(), antes);
    }
    // Nothing listed: refused before the question, nothing written.
    {
        TnDMPtr dm = Aglutinacao();
        Respostas r;
        // With no rows, the refusal comes without the prefix and before any question, so nothing
        // is answered.
        EXPECT_EQ(ErroDe([&] { DP(dm)->actGravarExecute(nullptr); }),
                  Erro("Nenhum item foi selecionado para a aglutinação!"));
    }
    EXPECT_EQ(Tabelas(), antes);
}

TEST_F(AglutinacaoItens, PainelDaAglutinacao)
{
    struct Caso {
        QList<QPair<QString, QString>> Valores;
        TErro Esperado;
    } casos[] = {
        {{{"pDataLctoPat", "01/01/2027"}}, Erro("Data de aglutinação fora do exercício social da empresa!", "pDataLctoPat")},
        {{{"pContaCtb", "200"}}, Erro("A conta contábil não deve ser sintética!", "pContaCtb")},
        {{{"pContaCtb", "999"}}, Erro("A conta contábil deve ser uma conta patrimonial!", "pContaCtb")},
        {{{"pCodigoCentroCusto", "30"}}, Erro("O Centro de Custo não pode ser Sintético!", "pCodigoCentroCusto")},
        {{{"pCodigoLocalFisico", "4"}}, Erro("O Local Físico não pode ser Sintético!", "pCodigoLocalFisico")},
    };
    // Each case changes one entry of a valid panel, and the refusal names that entry: 01/01/2027
    // is after the 2026 fiscal year, 200 is synthetic, 999 is not in PLANOESPEC, and centre 30 and
    // location 4 are synthetic.
    for (const Caso &c : casos)
        EXPECT_EQ(ErroDe([&] { Aglutinacao(c.Valores); }), c.Esperado);
}

// ---- Cancellations ----------------------------------------------------------------------------------------------

TEST_F(AglutinacaoItens, CancelamentoDaAglutinacaoRecusaSemMudarNada)
{
    Item({.Codigo = 1});
    Item({.Codigo = 2});
    Item({.Codigo = 4});
    qint64 novo = 0;
    // Codes 1, 2 and 4 are taken, so the merged item is 5.
    ASSERT_EQ(Aglutinar({1, 2}, &novo), SemErro);
    ASSERT_EQ(novo, 5);
    const QString alias = QStringLiteral("pCodigoPatrimonioObjCtb");
    struct Caso {
        const char *Nome;
        std::function<void()> Preparar;
        qint64 Item;
        TErro Esperado;
        const char *Desfazer = nullptr;
    };
    // Preparar adds each case's blocker and Desfazer removes it after the check, so each case sees
    // only its own.
    const QList<Caso> casos = {
        {"fonte", [] {}, 1, Erro("Este item não é aglutinado! Processo cancelado!", alias)},
        {"encargos", [] { Encargo(5); }, 5,
         Erro("Já foi efetuada a apuração para este item. Exclua a apuração para poder cancelar a aglutinação do item",
              alias),
         "delete from PATRIMONIOENCCTB"},
        {"baixa", [] {
             Inserir("PATRIMONIOOBJBAIXA", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", 5}, {"SEQ", 1},
                                            {"DATABAIXA", D(1, 3, 2026)}});
         },
         5, Erro("O item aglutinado possui baixas. Cancele as baixas do item antes de cancelar a aglutinação!", alias),
         "delete from PATRIMONIOOBJBAIXA where CODIGOPATRIMONIOOBJCTB = 5"},
        {"derivado", [] { Sql("update PATRIMONIOOBJCTB set CODIGOPATRIMONIOOBJCTBORI = 5 where CODIGOPATRIMONIOOBJCTB = 4"); },
         5, Erro("O item aglutinado deu origem a outros itens. Cancele as movimentações desses itens antes de cancelar a "
                 "aglutinação!", alias),
         "update PATRIMONIOOBJCTB set CODIGOPATRIMONIOOBJCTBORI = null where CODIGOPATRIMONIOOBJCTB = 4"},
        {"percentual", [] {
             Inserir("PATRIMONIOOBJPERC", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", 5},
                                           {"DATAINICIAL", D(1, 3, 2026)}, {"DATAFINAL", D(31, 3, 2026)}});
         },
         5, Erro("O item aglutinado possui percentuais de encargo. Exclua os percentuais do item antes de cancelar a "
                 "aglutinação!", alias),
         "delete from PATRIMONIOOBJPERC"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Nome);
        c.Preparar();
        const QString antes = Tabelas();
        // No question is answered here. Each refusal must come as listed and leave the tables
        // unchanged.
        EXPECT_EQ(Conduzir(QStringLiteral("TVexaDPCancAglutinarPatObjCtb"), {{alias, QString::number(c.Item)}}),
                  c.Esperado);
        EXPECT_EQ(Tabelas(), antes);
        if (c.Desfazer)
            Sql(QString::fromUtf8(c.Desfazer));
    }
    // Under the job executor nobody answers "Sim".
    const QString antes = Tabelas();
    Nprocesso::TExecucaoPorNome r;
    {
        Nmodos::TnGuardaModos guarda;
        Nmodos::DefinirModo(QStringLiteral("jobs"));
        // The guard restores the earlier modes when the block ends.
        r = ExecutarPorNome(QStringLiteral("TVexaDPCancAglutinarPatObjCtb"), {{"pCodigoEmpresa", "1"}, {alias, "5"}});
    }
    EXPECT_NE(r.Status, 0);
    EXPECT_TRUE(QString(r.Erro + r.Mensagens).contains(QStringLiteral("Processo cancelado pelo usuário!")))
        << QString(r.Erro + r.Mensagens).toStdString();
    EXPECT_EQ(Tabelas(), antes);
    QString mensagens;
    // With every blocker gone and the question answered 0, the cancellation goes through.
    EXPECT_EQ(CancelarAglutinacao(5, &mensagens), SemErro);
    // The merged item named as it was, as the other item movements name theirs.
    EXPECT_EQ(mensagens, "Confirmação: Aglutinação do item: 5 cancelada com sucesso!\n"
                         "Informação: Item: código 5, número 1, adição 0 - Conjunto");
}

TEST_F(AglutinacaoItens, CancelamentoDaBaixaRecusaSemMudarNada)
{
    Item({.Codigo = 1});
    Item({.Codigo = 2, .Quantidade = 4});
    Item({.Codigo = 3});
    // Item 1 is written off wholly on 10/02. Item 2 is written off in part, one of its four units
    // (pBaixa 2), which leaves remainder item 4.
    ASSERT_EQ(Baixar(1, "10/02/2026"), SemErro);
    ASSERT_EQ(Baixar(2, "10/02/2026", {{"pBaixa", "2"}, {"pQuantidade", "1"}}), SemErro);
    // The remainder of item 2 (item 4) is later transferred (item 5 derives from it).
    TItemTeste::Gravado(2).Alocacao(5, {{"CONTACTB", 202}, {"CODIGOPATRIMONIOOBJCTBORI", 4}, {"TIPOENTRADA", 3},
                                        {"DATALCTOPAT", D(12, 2, 2026)}, {"DATAHORAUSUARIO", DH(12, 2, 2026)}});
    qint64 novo = 0;
    // Item 3 is merged alone, so the merge writes it off on 19/02.
    ASSERT_EQ(Aglutinar({3}, &novo), SemErro);
    // Every refusal below must leave the tables as in this snapshot.
    const QString antes = Tabelas();
    const QString alias = QStringLiteral("pCodigoPatrimonioObjCtb");
    struct Caso {
        qint64 Item;
        const char *Data;
        TErro Esperado;
    } casos[] = {
        // A date given is kept: the item's latest write-off is no proposal over it.
        {1, "11/02/2026", Erro(PREFIXO + "Não existe baixa nesta data!")},
        // The remainder has no write-off of its own.
        {4, "10/02/2026", Erro(PREFIXO + "Não existe baixa nesta data!")},
        {2, "10/02/2026", Erro(PREFIXO + "Os itens a serem excluídos dão origem a outros itens. Cancele a baixa dos "
                                         "outros itens antes de cancelar este!")},
        {3, "19/02/2026", Erro(PREFIXO + "Esta baixa foi feita por uma transferência entre contas ou por uma "
                                         "aglutinação. Cancele a transferência ou a aglutinação do item!")},
        {99, "10/02/2026", Erro("Código do item inexistente!", alias)},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Item);
        // Item 99 does not exist, so it is refused on the item entry and no question is set up.
        // The other items go through CancelarBaixa, which answers 0.
        EXPECT_EQ(c.Item == 99 ? Conduzir(QStringLiteral("TVexaDPCancBaixarPatObjCtb"),
                                          {{alias, "99"}, {"pDataBaixa", c.Data}})
                               : CancelarBaixa(c.Item, QString::fromLatin1(c.Data)),
                  c.Esperado);
        EXPECT_EQ(Tabelas(), antes);
    }
    // A calculated period covering 10/02 refuses on the write-off date.
    Inserir("PERIODOAPURADOPAT", {{"CODIGOEMPRESA", 1}, {"DATAINICIAL", D(1, 2, 2026)}, {"DATAFINAL", D(28, 2, 2026)}});
    EXPECT_EQ(Conduzir(QStringLiteral("TVexaDPCancBaixarPatObjCtb"), {{alias, "1"}, {"pDataBaixa", "10/02/2026"}}),
              Erro("Já foi efetuada a apuração nesse período. Exclua a apuração para poder cancelar a baixa do item",
                   "pDataBaixa"));
    Sql("delete from PERIODOAPURADOPAT");
    // Answering 1 to the question cancels, with the error on the item entry.
    EXPECT_EQ(Conduzir(QStringLiteral("TVexaDPCancBaixarPatObjCtb"), {{alias, "1"}, {"pDataBaixa", "10/02/2026"}},
                       QStringLiteral("Deseja realmente realizar o cancelamento da baixa do item: Item 1"), 1),
              Erro("Processo cancelado pelo usuário!", alias));
    // Neither the period refusal nor the declined question changes anything.
    EXPECT_EQ(Tabelas(), antes);
}
