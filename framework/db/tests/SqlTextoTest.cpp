/*
 * Checks three text scanners over SQL. SepararParametros splits a statement at named parameters,
 * ReescreverParaSQLite rewrites NUMERIC/DECIMAL and DATE casts and DELETE aliases for SQLite, and
 * TemComparacaoComNull detects = <> != against NULL. All three must ignore quoted strings, quoted
 * identifiers and comments; SepararParametros must also ignore :: casts and dollar-quoted text.
 */
#include "SqlTexto.h"

#include <gtest/gtest.h>

using namespace SqlTexto;

TEST(SqlTexto, ParametrosNomeadosIgnoramLiteraisComentariosECasts)
{
    struct Caso { const char *sql; QStringList nomes; QList<int> indices; };
    // Names are upper-cased and kept once each, and Indices maps every occurrence to its name. For
    // example, :pA, :PB and :pa give PA and PB with indices 0, 1 and 0.
    const Caso casos[] = {
        {"select * from T where A = :pA and B = :PB and C = :pa", {"PA", "PB"}, {0, 1, 0}},
        {"select ':naoE', \":tambem\" from T where X = :x -- :comentario\n and Y = :y", {"X", "Y"}, {0, 1}},
        {"select a::date, b /* :nada */ from T where c = :pCOdigoBem", {"PCODIGOBEM"}, {0}},
        {"select 'it''s :x' from T where d like(:p)", {"P"}, {0}},
        {"select $$ :x $$, :y", {"Y"}, {0}},
        {"select 1", {}, {}},
    };
    for (const auto &c : casos) {
        const TSqlParametrizado p = SepararParametros(QString::fromUtf8(c.sql));
        EXPECT_EQ(p.Nomes, c.nomes) << c.sql;
        EXPECT_EQ(p.Indices, c.indices) << c.sql;
        // Trechos holds the text around the parameters, so there is one more piece than there are
        // occurrences.
        EXPECT_EQ(p.Trechos.size(), p.Indices.size() + 1) << c.sql;
    }
}

TEST(SqlTexto, ReescritaParaSQLite)
{
    struct Caso { const char *de; const char *para; };
    // A scaled NUMERIC or DECIMAL cast becomes ROUNDVALOR(expr, scale), a missing scale becomes 0,
    // and a DATE cast becomes date(). Nesting is rewritten from the inside out, and other casts
    // stay as they are. A DELETE alias gets AS unless it already has AS or has no alias.
    const Caso casos[] = {
        {"select CAST(VALOR * 0.1 AS NUMERIC(15,2)) from T", "select ROUNDVALOR(VALOR * 0.1, 2) from T"},
        {"select cast(sum(a) as decimal( 18 , 4 )) x", "select ROUNDVALOR(sum(a), 4) x"},
        {"select cast(a as numeric(10)) x", "select ROUNDVALOR(a, 0) x"},
        {"select CAST(DATAINICIAL AS DATE) from T", "select date(DATAINICIAL) from T"},
        {"select cast(cast(a as numeric(9,2)) + cast(b as date) as varchar(10))",
         "select cast(ROUNDVALOR(a, 2) + date(b) as varchar(10))"},
        {"select cast(a as integer), cast(b as numeric), 'CAST(x AS DATE)' -- cast(y as date)",
         "select cast(a as integer), cast(b as numeric), 'CAST(x AS DATE)' -- cast(y as date)"},
        {"DELETE FROM PATBEM B WHERE B.CODIGOBEM = 1", "DELETE FROM PATBEM AS B WHERE B.CODIGOBEM = 1"},
        {"delete from T where A = 1", "delete from T where A = 1"},
        {"delete from T as x where x.A = 1", "delete from T as x where x.A = 1"},
        {"delete from main.T x where x.A = 1", "delete from main.T AS x where x.A = 1"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ReescreverParaSQLite(QString::fromUtf8(c.de)), QString::fromUtf8(c.para)) << c.de;
}

TEST(SqlTexto, ComparacaoComNullForaDeLiterais)
{
    EXPECT_TRUE(TemComparacaoComNull("select * from T where A = NULL"));
    EXPECT_TRUE(TemComparacaoComNull("select * from T where A <> null"));
    EXPECT_TRUE(TemComparacaoComNull("select * from T where A != NULL"));
    // NULL inside a string or a comment, IS NULL and NULLIF must not count.
    EXPECT_FALSE(TemComparacaoComNull("select * from T where A IS NULL and B = 'x = NULL' -- = NULL"));
    EXPECT_FALSE(TemComparacaoComNull("select * from T where A IS NOT NULL and B = NULLIF(C, 0)"));
}
