/*
 * Checks how catalog contributions build the shared schema catalog. Primeira and Segunda are
 * contribution functions that declare tables through Ncatalogo's chained builder. A
 * TnContribuicaoCatalogo registers Primeira for as long as the object lives, and
 * Ncatalogo::Registrar under the same origin replaces what that origin contributed. The test
 * compares table counts against those present before it ran, so other contributions already in the
 * catalog do not matter. It checks the names the catalog derives for keys, indexes and references,
 * and that the tables leave with their contribution.
 */
#include "Ncatalogo.h"

#include <gtest/gtest.h>

using namespace Nesquema;

namespace {

void Primeira(TCatalogo &c)
{
    using namespace Ncatalogo::Tipos;
    // TESTEPAI gets a key on CODIGO and a NOME column whose default is "x".
    Ncatalogo::Tab(c, "TESTEPAI").C("CODIGO", bi, NN).C("NOME", vc(20), NN, txt("x")).Pk({"CODIGO"});
    // TESTEFILHO declares three columns. Mascaras(NUL) brings it to the twelve the test expects,
    // ending with MASCGRUPO9. It has two references to the same parent table, one cascading and
    // one restricted.
    Ncatalogo::Tab(c, "TESTEFILHO")
        .C("CODIGO", bi, NN)
        .C("PAI", bi, NN)
        .C("OUTRO", bi)
        .Mascaras(NUL)
        .Pk({"CODIGO"})
        .Ix({"PAI"})
        .Ix({"OUTRO"})
        .Fk({"PAI"}, "TESTEPAI", {"CODIGO"}, Ncatalogo::Cascata)
        .Fk({"OUTRO"}, "TESTEPAI", {"CODIGO"}, Ncatalogo::Restrito);
    Ncatalogo::Gerador(c, "GEN_TESTEPAI", "TESTEPAI", "CODIGO");
}

void Segunda(TCatalogo &c)
{
    using namespace Ncatalogo::Tipos;
    // A second version of TESTEPAI with one column and no TESTEFILHO, used to show that
    // re-registering replaces the first contribution.
    Ncatalogo::Tab(c, "TESTEPAI").C("CODIGO", bi, NN).Pk({"CODIGO"});
}

} // namespace

// Contributions merge in order of loading; one origin contributes once (a second
// registration replaces the first) and leaves with its tables.
TEST(Ncatalogo, ContribuicoesSeJuntamESaem)
{
    // Tables already in the catalog from other contributions, such as "Framework"; every later
    // count is relative to this.
    const int antes = int(Ncatalogo::Catalogo().Tabelas.size());
    EXPECT_TRUE(Ncatalogo::Contribuicoes().contains(QStringLiteral("Framework")));
    {
        // The contribution lives only inside this block, and its tables leave when the object is
        // destroyed.
        const TnContribuicaoCatalogo contribuicao("Teste", Primeira);
        EXPECT_EQ(Ncatalogo::Contribuicoes().last(), QStringLiteral("Teste"));
        const TCatalogo &c = Ncatalogo::Catalogo();
        // Tables from a new contribution are appended after the existing ones, in the order they
        // were declared.
        ASSERT_EQ(c.Tabelas.size(), antes + 2);
        EXPECT_EQ(c.Tabelas.at(antes).Nome, QStringLiteral("TESTEPAI"));
        // Tables are looked up by name without regard to case.
        const TTabela *filho = Ncatalogo::Tabela(QStringLiteral("testefilho"));
        ASSERT_NE(filho, nullptr);
        EXPECT_EQ(filho->NomeChave, QStringLiteral("PKTESTEFILHO"));
        EXPECT_EQ(filho->Colunas.size(), 12);
        EXPECT_EQ(filho->Colunas.last().Nome, QStringLiteral("MASCGRUPO9"));
        // The second index on the table is named with the suffix _2.
        EXPECT_EQ(filho->Indices.at(1).Nome, QStringLiteral("IX_TESTEFILHO_2"));
        EXPECT_EQ(filho->Referencias.at(0).Nome, QStringLiteral("FK_TESTEFILHO_TESTEPAI"));
        EXPECT_TRUE(filho->Referencias.at(0).ExcluirEmCascata);
        // The second reference to the same parent gets _2, so the two constraint names stay
        // distinct.
        EXPECT_EQ(filho->Referencias.at(1).Nome, QStringLiteral("FK_TESTEFILHO_TESTEPAI_2"));
        EXPECT_FALSE(filho->Referencias.at(1).ExcluirEmCascata);
        EXPECT_EQ(Ncatalogo::Tabela(QStringLiteral("TESTEPAI"))->Coluna(QStringLiteral("NOME"))->Padrao,
                  QStringLiteral("x"));
        ASSERT_NE(c.Gerador(QStringLiteral("GEN_TESTEPAI")), nullptr);

        // "teste" differs only in case from "Teste" and still counts as the same origin: its
        // tables replace Primeira's, so only one TESTEPAI of one column remains.
        Ncatalogo::Registrar(QStringLiteral("teste"), Segunda);
        EXPECT_EQ(Ncatalogo::Catalogo().Tabelas.size(), antes + 1);
        EXPECT_EQ(Ncatalogo::Tabela(QStringLiteral("TESTEPAI"))->Colunas.size(), 1);
        EXPECT_EQ(Ncatalogo::Tabela(QStringLiteral("TESTEFILHO")), nullptr);
    }
    // The contribution object's destructor removes the origin's tables, including those placed by
    // the re-registration under "teste".
    EXPECT_EQ(Ncatalogo::Catalogo().Tabelas.size(), antes);
    EXPECT_EQ(Ncatalogo::Tabela(QStringLiteral("TESTEPAI")), nullptr);
    EXPECT_FALSE(Ncatalogo::Contribuicoes().contains(QStringLiteral("Teste"), Qt::CaseInsensitive));
}
