/*
 * Tests a table class declared as data: the catalogue supplies TESTEITEM's columns, key,
 * nullability and defaults, and TTesteDMItem and TTesteDCItem declare only what they change. A
 * TRegistros object registers the catalogue and both classes only while it lives, so each test
 * holds one, as a local or as a fixture member. The first test checks the merged declaration and
 * the menu actions without a database; the fixture creates the table with three rows, then opens
 * the class and reads fields and defaults.
 */
#include "Ncatalogo.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnDMTabela.h"
#include "TnField.h"
#include "VexaTestBanco.h"

#include <gtest/gtest.h>

namespace {

void Tabelas(Nesquema::TCatalogo &c)
{
    using namespace Ncatalogo::Tipos;
    // The catalogue's TESTEITEM; the fixture's CREATE TABLE builds the same columns, with TIPO
    // defaulting to 1.
    Ncatalogo::Tab(c, "TESTEITEM")
        .C("CODIGO", bi, NN)
        .C("CODIGOEMPRESA", si, NN)
        .C("NOME", vc(30), NN)
        .C("TIPO", si, NN, 1)
        .C("OBS", vc(50))
        .C("SITUACAO", ch(1), NUL, txt("A"))
        .Pk({"CODIGO"});
}

class TTesteDMItem : public TnDMTabela
{
public:
    // No key is declared, so it comes from the catalogue; Ordem becomes the ORDER BY, NOME then
    // CODIGO. The field entries override the catalogue: OBS becomes required although nullable,
    // SITUACAO defaults to "B" instead of "A", and CODIGOEMPRESA is neither required nor visible.
    TTesteDMItem()
        : TnDMTabela(
              {.Tabela = QStringLiteral("TESTEITEM"),
               .Caption = QStringLiteral("Itens"),
               .Selecao = QStringLiteral("CodigoEmpresa"),
               .Ordem = QStringLiteral("NOME;CODIGO"),
               .Acoes = {{.Categoria = QStringLiteral("20 Cadastros"), .Caption = QStringLiteral("Itens"), .Ordem = 3},
                         {.Categoria = QStringLiteral("01 Consultas"),
                          .Caption = QStringLiteral("Itens (fiscal)"),
                          .Modulos = {4},
                          .Menu = false,
                          .Direito = false}},
               .Campos = {{.Campo = QStringLiteral("NOME"), .Rotulo = QStringLiteral("Nome do Item")},
                          {.Campo = QStringLiteral("TIPO"), .Lista = QStringLiteral("Um=1;Dois=2")},
                          {.Campo = QStringLiteral("OBS"), .Requerido = true},
                          {.Campo = QStringLiteral("SITUACAO"), .Padrao = QStringLiteral("B")},
                          {.Campo = QStringLiteral("CODIGOEMPRESA"), .Requerido = false, .Visivel = false}}})
    {
    }
};

class TTesteDCItem : public TnDMTabela
{
public:
    // Declares its key explicitly; the test expects "CODIGOEMPRESA;CODIGO" kept as given, not the
    // catalogue's CODIGO.
    TTesteDCItem()
        : TnDMTabela(
              {.Tabela = QStringLiteral("TESTEITEM"), .TipoObjeto = 2, .Chave = QStringLiteral("CODIGOEMPRESA;CODIGO")})
    {
    }
};

// The table and the classes exist only while a test of this file runs, so that
// other tests' menus and schemas do not list them.
struct TRegistros {
    TnContribuicaoCatalogo Catalogo{"TesteTabelaDeclarada", Tabelas};
    TnRegistroClasse Item{"TTesteDMItem", TnRegistroClasse::Fabrica<TTesteDMItem>()};
    TnRegistroClasse Consulta{"TTesteDCItem", TnRegistroClasse::Fabrica<TTesteDCItem>()};
};

} // namespace

// What the declaration leaves out comes from the catalogue: the key, the select
// list in the declared order, required flags and defaults; the field table
// changes only what it names. Menu actions are built per module set.
TEST(TabelaDeclarada, ClasseTomaDoCatalogoOQueNaoDeclara)
{
    // The registrations exist only within this test.
    const TRegistros registros;
    const TnDM *item = Nutilform::ClasseModelo(QStringLiteral("TTesteDMItem"));
    const auto *dm = static_cast<const TnDMTabela *>(item);
    EXPECT_EQ(dm->ChavePrimaria(), QStringLiteral("CODIGO"));
    EXPECT_EQ(static_cast<const TnDMTabela *>(Nutilform::ClasseModelo(QStringLiteral("TTesteDCItem")))->ChavePrimaria(),
              QStringLiteral("CODIGOEMPRESA;CODIGO"));
    EXPECT_EQ(dm->PegarVerificaSelecao(), QStringLiteral("CodigoEmpresa"));
    EXPECT_EQ(item->DefAdic().VerificaSelecao, QStringLiteral("CodigoEmpresa"));
    // Columns in catalogue order under the alias t_t, ordered by the declared Ordem.
    EXPECT_EQ(TnDMTabela::ComandoDoCatalogo(dm->Declaracao()),
              QStringLiteral("select t_t.CODIGO, t_t.CODIGOEMPRESA, t_t.NOME, t_t.TIPO, t_t.OBS, t_t.SITUACAO "
                             "from TESTEITEM t_t ORDER BY t_t.NOME,t_t.CODIGO"));

    struct Caso {
        TnConjuntoModulos modulos;
        QStringList captions;
        bool menu;
    };
    // Module set 12 gives the menu action "Itens", set 4 only the fiscal one without a menu, and
    // set 7 none.
    const Caso casos[] = {
        {{12}, {QStringLiteral("Itens")}, true}, {{4}, {QStringLiteral("Itens (fiscal)")}, false}, {{7}, {}, false}};
    for (const Caso &c : casos) {
        TnActionList lista;
        item->GerarPrincAction(lista, {}, c.modulos);
        QStringList captions;
        for (int i = 0; i < lista.Count(); ++i) {
            captions << lista.Items(i)->Caption;
            // Both declared actions share the class-derived name.
            EXPECT_EQ(lista.Items(i)->Name, QStringLiteral("actTTesteDMItem"));
            EXPECT_EQ(lista.Items(i)->CriarMenu, c.menu);
            // In these cases the rights check follows the menu flag.
            EXPECT_EQ(lista.Items(i)->ControlaDireito(), c.menu);
            EXPECT_EQ(lista.Items(i)->VerificaSelecao, QStringLiteral("CodigoEmpresa"));
        }
        EXPECT_EQ(captions, c.captions);
    }
}

class TabelaDeclaradaBanco : public VexaTest::TesteBanco
{
protected:
    VexaTest::TModeloBanco Modelo() const override
    {
        return {QStringLiteral("tabela-declarada-2"), [](TnDMConexao &c) {
                    c.Executar(QStringLiteral("CREATE TABLE TESTEITEM (CODIGO BIGINT NOT NULL PRIMARY KEY, "
                                              "CODIGOEMPRESA SMALLINT NOT NULL, NOME VARCHAR(30) NOT NULL, "
                                              "TIPO SMALLINT DEFAULT 1 NOT NULL, OBS VARCHAR(50), SITUACAO CHAR(1))"));
                    // Three rows, two for company 1, so reading in NOME order gives Armário,
                    // Cadeira, Mesa.
                    for (const char *linha : {"(1, 1, 'Mesa', 2, NULL, 'A')", "(2, 1, 'Cadeira', 1, 'x', 'A')",
                                              "(3, 2, 'Armário', 1, NULL, 'A')"})
                        c.Executar(QStringLiteral("INSERT INTO TESTEITEM VALUES ") + QString::fromUtf8(linha));
                }};
    }
    void TearDown() override
    {
        Nutilform::DestruirTodosDM();
        VexaTest::TesteBanco::TearDown();
    }
    // Held by the fixture, so the registrations exist for every test that uses it.
    const TRegistros FRegistros;
};

TEST_F(TabelaDeclaradaBanco, AbreComRequeridosEPadroesDoCatalogo)
{
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TTesteDMItem"));
    auto *item = static_cast<TnDMTabela *>(dm.get());
    item->Abrir();
    TnClientDataSet *ds = item->nClientDataSet();
    QStringList nomes;
    for (ds->First(); !ds->Eof(); ds->Next())
        nomes << ds->FieldByName(QStringLiteral("NOME"))->AsString();
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("Armário"), QStringLiteral("Cadeira"), QStringLiteral("Mesa")}));

    // CODIGO, NOME and TIPO are required from the catalogue, OBS by declaration; CODIGOEMPRESA and
    // SITUACAO are not.
    const QList<QPair<const char *, bool>> requeridos = {
        {"CODIGO", true}, {"CODIGOEMPRESA", false}, {"NOME", true}, {"TIPO", true}, {"OBS", true}, {"SITUACAO", false}};
    for (const auto &[campo, requerido] : requeridos)
        EXPECT_EQ(ds->FieldByName(QLatin1String(campo))->Required, requerido) << campo;
    EXPECT_EQ(ds->FieldByName(QStringLiteral("NOME"))->DisplayLabel(), QStringLiteral("Nome do Item"));
    EXPECT_FALSE(ds->FieldByName(QStringLiteral("CODIGOEMPRESA"))->Visible);
    ds->First();
    // The first row, Armário, has TIPO 1, shown through the declared list as "Um".
    EXPECT_EQ(ds->FieldByName(QStringLiteral("TIPO"))->DisplayText(), QStringLiteral("Um"));

    // A new row gets TIPO 1 from the catalogue and SITUACAO "B" from the declaration; it is
    // cancelled so nothing is posted.
    ds->Append();
    EXPECT_EQ(ds->FieldByName(QStringLiteral("TIPO"))->AsInteger(), 1);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("SITUACAO"))->AsString(), QStringLiteral("B"));
    ds->Cancel();
}
