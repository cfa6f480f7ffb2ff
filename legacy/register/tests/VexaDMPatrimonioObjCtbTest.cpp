// The item per ledger account on the database: the refusals before a save, the
// delete guards, the header kept in step with the account rows, the status text
// and the item lookup's inactive rows.

#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnDMConexao.h"
#include "TnDMControleEstab.h"
#include "TnSelecao.h"
#include "VexaDCPatrimonioObjCtb_U.h"
#include "VexaDMPatrimonioObjCtb_U.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"
#include "VexaTestRespostas.h"

#include <functional>
#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

class CadastroItem : public TesteEsquema {
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        nDMConexao().SetCodigoUsuario(1);
        Inserir("CFGEMPRESAPAT", {{"CODIGOEMPRESA", 1}, {"DATAINICIALEXERC", D(1, 1, 2024)},
                                  {"DATAFINALEXERC", D(31, 12, 2024)}});
        Inserir("PLANOESPEC", {"CODIGOEMPRESA", "CONTACTB", "CLASSIFCONTA", "DESCRCONTA", "TIPOCONTA", "CONTAIMOB",
                               "TIPOENCARGO", "TAXAENCARGO"},
                {{1, 2, "1.2", "IMOBILIZADO", 1, "1", 1, 0},
                 {1, 201, "1.2.01", "Máquinas", 2, "1", 2, 10},
                 {1, 206, "1.2.06", "Terrenos", 2, "1", 1, 0},
                 {1, 601, "2.1.01", "Fornecedores", 2, "0", 1, 0}});
        // Item 1 (header 1) from 10/02/2023; item 2 (header 2) also hangs from header 1's company.
        Item(1, 1, D(10, 2, 2023));
        Selecao().SetCodigoEmpresa(1);
        FDm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMPatrimonioObjCtb"));
        Dm()->Abrir();
    }
    void TearDown() override
    {
        FDm.reset();
        Selecao().LimparEmpresa();
        nDMConexao().SetCodigoUsuario(0);
        TesteEsquema::TearDown();
    }

    // An item and its own header, as the register stores them.
    static void Item(qint64 codigo, qint64 cabecalho, const QDate &data, const QVariant &origem = NuloInteiro)
    {
        const bool gravado =
            Valor(QStringLiteral("select 1 from PATRIMONIOOBJ where CODIGOPATRIMONIOOBJ = :C"), {cabecalho}).isValid();
        const TItemTeste item =
            gravado ? TItemTeste::Gravado(cabecalho)
                    : TItemTeste(cabecalho, {{"DATALCTOPAT", data}, {"QUANTIDADE", 4}, {"VALORPATRIMONIO", 4000.0},
                                             {"DESCRPATRIMONIO", "Torno"}});
        item.Alocacao(codigo, {{"CODIGOESTAB", 1}, {"CONTACTB", 201}, {"NUMEROITEM", codigo}, {"DATALCTOPAT", data},
                               {"QUANTIDADE", 4}, {"VALORPATRIMONIO", 4000.0}, {"PERCENTENCARGO", 10.0},
                               {"CODIGOPATRIMONIOOBJCTBORI", origem}, {"BAIXADO", "0"}, {"ORIGEMDADO", 2}});
    }

public:
    TVexaDMPatrimonioObjCtb *Dm() { return static_cast<TVexaDMPatrimonioObjCtb *>(FDm.get()); }
    TnClientDataSet *Cds() { return Dm()->nClientDataSet(); }
    TnField *F(const char *nome) { return Cds()->FieldByName(QLatin1String(nome)); }
    void Ir(qint64 codigo)
    {
        Dm()->Refresh();
        ASSERT_TRUE(Cds()->Locate(QStringLiteral("CODIGOPATRIMONIOOBJCTB"), codigo)) << codigo;
    }
    // A complete new item of branch 1, account 201, not posted.
    void Novo(const QDate &data = D(5, 3, 2024))
    {
        Cds()->Append();
        F("CODIGOEMPRESA")->SetAsInteger(1);
        F("CODIGOESTAB")->SetAsInteger(1);
        F("CONTACTB")->SetAsLargeInt(201);
        F("NUMEROITEM")->SetAsLargeInt(50);
        F("NUMEROADICAO")->SetAsInteger(0);
        F("DATALCTOPAT")->SetAsDate(data);
        F("QUANTIDADE")->SetAsInteger(2);
        F("VALORPATRIMONIO")->SetAsFloat(1500);
        F("PERCENTENCARGO")->SetAsFloat(10);
        F("VALORENCARGOACUM")->SetAsFloat(0);
        F("DESCRPATRIMONIO")->SetAsString(QStringLiteral("Prensa"));
    }
    static QString Cabecalhos()
    {
        return Linhas(QStringLiteral("select CODIGOPATRIMONIOOBJ, DATALCTOPAT, QUANTIDADE, VALORPATRIMONIO, "
                                     "DESCRPATRIMONIO, DATAINICIALCRED, DATAFINALCRED from PATRIMONIOOBJ order by 1"));
    }

    Respostas FRespostas;
    TnDMPtr FDm;
};

} // namespace

TEST_F(CadastroItem, NovoItemGanhaCabecalhoComCodigoSeguinteSemConsultarDeNovo)
{
    Novo();
    Cds()->Post();
    EXPECT_EQ(Linhas(QStringLiteral("select CODIGOPATRIMONIOOBJCTB, CODIGOPATRIMONIOOBJ, ORIGEMDADO, TIPOENTRADA, "
                                    "BAIXADO from PATRIMONIOOBJCTB where CODIGOPATRIMONIOOBJCTB = 2")),
              "2|2|2|1|0");
    // The header takes the row's values; empty credit dates stay empty.
    EXPECT_EQ(Cabecalhos(), "1|2023-02-10|4|4000|Torno|null|null\n2|2024-03-05|2|1500|Prensa|null|null");

    // The next header code is counted in memory: a code taken meanwhile is skipped.
    TItemTeste(3, {{"DESCRPATRIMONIO", "Outro"}});
    Novo();
    Cds()->Post();
    EXPECT_EQ(Dm()->CodigoPatObj(), 4);
    EXPECT_EQ(Valor(QStringLiteral("select CODIGOPATRIMONIOOBJ from PATRIMONIOOBJCTB where CODIGOPATRIMONIOOBJCTB = 3"))
                  .toLongLong(),
              4);

    // Eleven codes taken in a row: the eleventh violation is raised and nothing is stored.
    for (qint64 c = 5; c <= 15; ++c)
        TItemTeste(c, {{"DESCRPATRIMONIO", "Outro"}});
    Novo();
    EXPECT_TRUE(ErroDe([&] { Cds()->Post(); }).Houve);
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from PATRIMONIOOBJCTB")).toInt(), 3);
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from PATRIMONIOOBJ")).toInt(), 15);
}

// Rows saved together as a group write their headers with the group; a code
// found taken undoes the group, which is written again row by row, skipping it.
TEST_F(CadastroItem, GrupoComCodigoTomadoGravaLinhaALinha)
{
    Novo();
    Cds()->Post();
    TItemTeste(3, {{"DESCRPATRIMONIO", "Outro"}});
    Dm()->OnLine = false;
    for (int i = 3; i <= 5; ++i) {
        Novo();
        F("CODIGOPATRIMONIOOBJCTB")->SetAsLargeInt(i);
        Cds()->Post();
    }
    Dm()->Gravar();
    EXPECT_EQ(Linhas(QStringLiteral("select CODIGOPATRIMONIOOBJCTB, CODIGOPATRIMONIOOBJ from PATRIMONIOOBJCTB order by 1")),
              "1|1\n2|2\n3|4\n4|5\n5|6");
    EXPECT_EQ(Linhas(QStringLiteral("select CODIGOPATRIMONIOOBJ, QUANTIDADE, VALORPATRIMONIO, DESCRPATRIMONIO, "
                                    "DATAINICIALCRED from PATRIMONIOOBJ where CODIGOPATRIMONIOOBJ > 3 order by 1")),
              "4|2|1500|Prensa|null\n5|2|1500|Prensa|null\n6|2|1500|Prensa|null");
}

// Rows saved together as a group: when the group fails and is written again
// row by row, the header codes counted for it are given back, so that the
// eleventh code found taken is still raised.
TEST_F(CadastroItem, GrupoRefeitoDevolveOsCodigosContados)
{
    Novo();
    Cds()->Post();
    for (qint64 c = 3; c <= 13; ++c)
        TItemTeste(c, {{"DESCRPATRIMONIO", "Outro"}});
    Dm()->OnLine = false;
    for (int i = 0; i < 2; ++i) {
        Novo();
        Cds()->Post();
    }
    EXPECT_TRUE(ErroDe([&] { Dm()->Gravar(); }).Houve);
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from PATRIMONIOOBJCTB")).toInt(), 2);
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from PATRIMONIOOBJ")).toInt(), 13);
}

TEST_F(CadastroItem, ContaRecusadaNaoDeixaCabecalho)
{
    Novo();
    // The account row's key is taken: its header goes with it.
    F("CODIGOPATRIMONIOOBJCTB")->SetAsLargeInt(1);
    EXPECT_TRUE(ErroDe([&] { Cds()->Post(); }).Houve);
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from PATRIMONIOOBJ")).toInt(), 1);
}

TEST_F(CadastroItem, RecusasAntesDeGravar)
{
    // Item 5 has a write-off; item 3 gave rise to item 4.
    Item(5, 5, D(1, 3, 2024));
    Inserir("PATRIMONIOOBJBAIXA", {{"CODIGOEMPRESA", 1}, {"CODIGOESTAB", 1}, {"CODIGOPATRIMONIOOBJCTB", 5},
                                   {"CONTACTB", 201}, {"SEQ", 1}, {"TIPOBAIXA", 2}, {"DATABAIXA", D(1, 6, 2024)}});
    Item(3, 3, D(1, 1, 2020));
    Item(4, 3, D(1, 1, 2020), 3);
    Dm()->Refresh();
    const QString apurado = QStringLiteral(
        "Não é possível inserir, excluir ou alterar itens em períodos apurados! Para realizar está operação é "
        "necessário limpar a apuração dos períodos já apurados!");
    struct TCaso {
        const char *Nome;
        std::function<void(CadastroItem &)> Preparar;
        TErro Esperado;
    };
    const TCaso casos[] = {
        {"valor zero", [](CadastroItem &t) { t.Novo(); t.F("VALORPATRIMONIO")->SetAsFloat(0); },
         Erro("Valor do item deve ser maior que zero.", "VALORPATRIMONIO")},
        {"valor negativo", [](CadastroItem &t) { t.Novo(); t.F("VALORPATRIMONIO")->SetAsFloat(-1); },
         Erro("Valor do item deve ser maior que zero.", "VALORPATRIMONIO")},
        {"conta não patrimonial", [](CadastroItem &t) { t.Novo(); t.F("CONTACTB")->SetAsLargeInt(601); },
         Erro("A conta contábil deve ser uma conta patrimonial!", "CONTACTB")},
        {"conta sintética", [](CadastroItem &t) { t.Novo(); t.F("CONTACTB")->SetAsLargeInt(2); },
         Erro("A conta contábil não deve ser sintética!", "CONTACTB")},
        {"depreciação sem encargo",
         [](CadastroItem &t) {
             t.Novo();
             t.F("CONTACTB")->SetAsLargeInt(206);
             t.F("DACONCREDITO")->SetAsInteger(6);
             t.F("DATAINICIALCRED")->SetAsDate(D(5, 3, 2024));
             t.F("DATAFINALCRED")->SetAsDate(D(4, 3, 2034));
         },
         Erro("Para utilizar a regra da DACON igual a \"Depreciação\" a conta contábil deve obrigatoriamente, possuir "
              "encargo!",
              "DACONCREDITO")},
        {"novo item em período apurado", [](CadastroItem &t) { t.Novo(D(10, 1, 2024)); },
         Erro(apurado, "CODIGOPATRIMONIOOBJCTB")},
        {"quantidade em período apurado",
         [](CadastroItem &t) {
             t.Ir(3);
             t.Cds()->Edit();
             t.F("QUANTIDADE")->SetAsInteger(3);
         },
         Erro("Não é possível alterar \"Quantidade\" em períodos apurados.", "QUANTIDADE")},
        {"valor de item baixado",
         [](CadastroItem &t) {
             t.Ir(5);
             t.Cds()->Edit();
             t.F("VALORPATRIMONIO")->SetAsFloat(3000);
         },
         Erro("Não é possível alterar \"Valor do Item\" em itens que contenham alguma baixa.", "VALORPATRIMONIO")},
        {"item que deu origem a outro",
         [](CadastroItem &t) {
             t.Ir(3);
             t.Cds()->Edit();
             t.F("DESCRPATRIMONIO")->SetAsString(QStringLiteral("Outra"));
         },
         Erro("Não é possível alterar itens que deram origem a outros itens (transferência ou aglutinação)!",
              "CODIGOPATRIMONIOOBJCTB")},
    };
    // January 2024 and every month of 2020 are calculated periods.
    Inserir("PERIODOAPURADOPAT", {"CODIGOEMPRESA", "DATAINICIAL", "DATAFINAL"},
            {{1, D(1, 1, 2020), D(31, 12, 2020)}, {1, D(1, 1, 2024), D(31, 1, 2024)}});
    for (const TCaso &c : casos) {
        c.Preparar(*this);
        EXPECT_EQ(ErroDe([&] { Cds()->Post(); }), c.Esperado) << c.Nome;
        Cds()->Cancel();
    }
    // In a calculated period, a row without derived rows may change what does not bear on charges.
    Ir(4);
    Cds()->Edit();
    F("NUMERONF")->SetAsInteger(77);
    F("DESCRPATRIMONIO")->SetAsString(QStringLiteral("Torno revisado"));
    EXPECT_EQ(ErroDe([&] { Cds()->Post(); }), SemErro);
}

TEST_F(CadastroItem, ExclusaoComCiapAbortaEmSilencio)
{
    Inserir("LCTOBEM", {{"CODIGOEMPRESA", 1}, {"CHAVELCTOBEM", 9001}, {"CODIGOESTAB", 1}, {"DESCRBEM", "Torno CNC"},
                        {"CODIGOPATRIMONIOOBJCTB", 1}});
    Dm()->Refresh();
    Ir(1);
    FRespostas.Esperar(QStringLiteral("Existem lançamentos no \"CIAP - Cadastro de Bens\" vinculados a este Item!\r\n\r\n"
                                      "Número do Bem: 9001\r\nDescrição: Torno CNC\r\n\r\nPara poder excluir este Item, "
                                      "primeiramente deverá ser excluído o Bem no \"CIAP - Cadastro de Bens\"."),
                       0);
    EXPECT_EQ(ErroDe([&] { Cds()->Delete(); }), Abortado());
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from PATRIMONIOOBJCTB")).toInt(), 1);
}

TEST_F(CadastroItem, CabecalhoCompartilhadoGuardaValorESaiComAUltimaLinha)
{
    Sql(QStringLiteral("update PATRIMONIOOBJ set DATAINICIALCRED = :I, DATAFINALCRED = :F"), {D(1, 3, 2023), D(28, 2, 2024)});
    Item(2, 1, D(1, 6, 2023), 1);
    Dm()->Refresh();
    // A rewrite from the derived row: quantity and description follow, value, credit and date stay.
    Ir(2);
    Cds()->Edit();
    F("QUANTIDADE")->SetAsInteger(3);
    F("VALORPATRIMONIO")->SetAsFloat(999);
    F("DESCRPATRIMONIO")->SetAsString(QStringLiteral("Torno mecânico"));
    Cds()->Post();
    EXPECT_EQ(Cabecalhos(), "1|2023-02-10|3|4000|Torno mecânico|2023-03-01|2024-02-28");

    // Deleting one of the two rows keeps the header; the last one takes it along.
    Cds()->Delete();
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from PATRIMONIOOBJ")).toInt(), 1);
    // Alone on its header, the first row's changes reach the value and the date.
    Ir(1);
    Cds()->Edit();
    F("DATALCTOPAT")->SetAsDate(D(11, 2, 2023));
    Cds()->Post();
    EXPECT_EQ(Cabecalhos(), "1|2023-02-11|4|4000|Torno mecânico|null|null");
    Cds()->Delete();
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from PATRIMONIOOBJ")).toInt(), 0);
}

TEST_F(CadastroItem, ItemImportadoSemCabecalhoGanhaUm)
{
    QVariantMap linha{{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", 7}, {"CODIGOESTAB", 1}, {"CONTACTB", 201},
                      {"NUMEROITEM", 7}, {"NUMEROADICAO", 0}, {"DATALCTOPAT", D(2, 4, 2024)}, {"QUANTIDADE", 1},
                      {"VALORPATRIMONIO", 800.0}, {"PERCENTENCARGO", 10.0}, {"VALORENCARGOACUM", 0.0}};
    QVariantMap comCabecalho = linha;
    comCabecalho[QStringLiteral("CODIGOPATRIMONIOOBJCTB")] = 8;
    comCabecalho[QStringLiteral("CODIGOPATRIMONIOOBJ")] = 1;
    EXPECT_EQ(TnDMClientDataSet::ImportarRegistros(QStringLiteral("TVexaDMPatrimonioObjCtb"), {linha, comCabecalho}), 2);
    EXPECT_EQ(Linhas(QStringLiteral("select CODIGOPATRIMONIOOBJCTB, CODIGOPATRIMONIOOBJ, ORIGEMDADO from PATRIMONIOOBJCTB "
                                    "where CODIGOPATRIMONIOOBJCTB > 1 order by 1")),
              "7|2|3\n8|1|3");
    EXPECT_EQ(Cabecalhos(), "1|2023-02-10|4|4000|Torno|null|null\n2|2024-04-02|1|800|*** Importacao ***|null|null");
}

TEST_F(CadastroItem, TextoDeItemBaixadoEConsultaComInativos)
{
    Item(2, 2, D(1, 6, 2023));
    Sql(QStringLiteral("update PATRIMONIOOBJCTB set BAIXADO = '1' where CODIGOPATRIMONIOOBJCTB = 2"));
    Inserir("PATRIMONIOOBJBAIXA", {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOPATRIMONIOOBJCTB", "CONTACTB", "SEQ",
                                   "TIPOBAIXA", "DATABAIXA"},
            {{1, 1, 2, 201, 1, 2, D(5, 2, 2024)}, {1, 1, 2, 201, 2, 1, D(10, 3, 2024)}});
    Ir(2);
    EXPECT_EQ(Dm()->MontarTextoAux(), QStringLiteral("Vendido em: 10/03/2024"));
    EXPECT_EQ(Dm()->TextoComplemento(QStringLiteral("CODIGOPATRIMONIOOBJCTB")).toString(),
              QStringLiteral("Vendido em: 10/03/2024"));
    Ir(1);
    EXPECT_EQ(Dm()->MontarTextoAux(), QString());

    TnDMPtr consulta = Nutilform::CriarDMNovo(QStringLiteral("TVexaDCPatrimonioObjCtb"));
    auto *dc = static_cast<TVexaDCPatrimonioObjCtb *>(consulta.get());
    dc->Abrir();
    dc->DepoisConfigurar(nullptr);
    EXPECT_EQ(dc->nClientDataSet()->RecordCount(), 1);
    EXPECT_EQ(dc->nClientDataSet()->FieldByName(QStringLiteral("DESCRPATRIMONIO"))->AsString(), QStringLiteral("Torno"));
    dc->FiltroInativos().SetMostrarInativos(true);
    dc->FiltroInativos().Aplicar(dc->nClientDataSet());
    EXPECT_EQ(dc->nClientDataSet()->RecordCount(), 2);
}

TEST_F(CadastroItem, SugestoesAoDigitarUmItem)
{
    Sql(QStringLiteral("update CFGEMPRESAPAT set USANUMERACAOAUTO = '1', DATAINICIALEXERC = :I"), {D(1, 4, 2020)});
    ControleEstab().Refresh();
    Cds()->Append();
    F("CODIGOEMPRESA")->SetAsInteger(1);
    F("CODIGOESTAB")->SetAsInteger(1);
    F("CONTACTB")->SetAsLargeInt(201);
    // The next number of branch and account, then addition 0 for a new number.
    Dm()->EntrarCampo(QStringLiteral("NUMEROITEM"));
    EXPECT_EQ(F("NUMEROITEM")->AsLargeInt(), 2);
    Dm()->EntrarCampo(QStringLiteral("NUMEROADICAO"));
    EXPECT_EQ(F("NUMEROADICAO")->AsInteger(), 0);
    // A number in use gives its next addition; a taken addition only warns.
    F("NUMEROITEM")->SetAsLargeInt(1);
    F("NUMEROADICAO")->Clear();
    Dm()->EntrarCampo(QStringLiteral("NUMEROADICAO"));
    EXPECT_EQ(F("NUMEROADICAO")->AsInteger(), 1);
    F("NUMEROADICAO")->SetAsInteger(0);
    FRespostas.Esperar(QStringLiteral("Já existe um item cadastrado com o mesmo número de Adição!"), 0);
    Dm()->SairCampo(QStringLiteral("NUMEROADICAO"));

    // The account's rate, then the charge accumulated before the fiscal year.
    Dm()->EntrarCampo(QStringLiteral("PERCENTENCARGO"));
    EXPECT_DOUBLE_EQ(F("PERCENTENCARGO")->AsFloat(), 10);
    F("DATALCTOPAT")->SetAsDate(D(10, 1, 2020));
    F("VALORPATRIMONIO")->SetAsFloat(12000);
    Dm()->EntrarCampo(QStringLiteral("VALORENCARGOACUM"));
    EXPECT_DOUBLE_EQ(F("VALORENCARGOACUM")->AsFloat(), 170.97);
    // "Recalcular Campo" asks again; on a browsed row it does nothing.
    F("NUMEROITEM")->SetAsLargeInt(9);
    Dm()->actRecalcularCampo(QStringLiteral("NUMEROITEM"));
    EXPECT_EQ(F("NUMEROITEM")->AsLargeInt(), 2);
    // An item of the current fiscal year carries no accumulated charge.
    F("DATALCTOPAT")->SetAsDate(D(2, 4, 2020));
    Dm()->SairCampo(QStringLiteral("DATALCTOPAT"));
    EXPECT_DOUBLE_EQ(F("VALORENCARGOACUM")->AsFloat(), 0);
    // The credit: base, start and end from the rule.
    F("DACONCREDITO")->SetAsInteger(2);
    Dm()->EntrarCampo(QStringLiteral("DACONBASECALCULO"));
    Dm()->EntrarCampo(QStringLiteral("DATAINICIALCRED"));
    Dm()->EntrarCampo(QStringLiteral("DATAFINALCRED"));
    EXPECT_DOUBLE_EQ(F("DACONBASECALCULO")->AsFloat(), 12000);
    EXPECT_EQ(F("DATAFINALCRED")->AsDate(), D(31, 3, 2021));
    Cds()->Cancel();
    Ir(1);
    Dm()->actRecalcularCampo(QStringLiteral("NUMEROITEM"));
    EXPECT_EQ(F("NUMEROITEM")->AsLargeInt(), 1);
}
