// The schema description is consistent, and its DDL is what each engine needs.

#include "Nesquema.h"
#include "Ncatalogo.h"
#include "NesquemaDDL.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace Nesquema;

namespace {

// Every test reads the catalog returned by Ncatalogo::Catalogo through a const reference, so no
// test can change what another one sees.
const TCatalogo &Cat()
{
    return Ncatalogo::Catalogo();
}

// Converts to std::string so EXPECT_EQ can compare against char literals and print both sides
// readably on failure.
std::string S(const QString &s)
{
    return s.toStdString();
}

} // namespace

// Table-driven check of TipoSQL, one spelling per engine. Only Float and Decimal differ between
// engines: SQLite gets REAL for both, so Decimal's precision and scale (15, 2) survive only on
// PostgreSQL, as NUMERIC(15,2). Char and Varchar keep their length on both engines.
TEST(NesquemaDDL, TiposPorMotor)
{
    // The TTipo is brace-initialised with the logical type, then an optional length or precision
    // and an optional scale, as in {Decimal, 15, 2}.
    struct Caso { TTipo tipo; const char *sqlite; const char *pg; };
    const Caso casos[] = {
        {{TTipoLogico::SmallInt}, "SMALLINT", "SMALLINT"},
        {{TTipoLogico::Integer}, "INTEGER", "INTEGER"},
        {{TTipoLogico::BigInt}, "BIGINT", "BIGINT"},
        {{TTipoLogico::Float}, "REAL", "DOUBLE PRECISION"},
        {{TTipoLogico::Decimal, 15, 2}, "REAL", "NUMERIC(15,2)"},
        {{TTipoLogico::Char, 2}, "CHAR(2)", "CHAR(2)"},
        {{TTipoLogico::Varchar, 300}, "VARCHAR(300)", "VARCHAR(300)"},
        {{TTipoLogico::Date}, "DATE", "DATE"},
        {{TTipoLogico::Timestamp}, "TIMESTAMP", "TIMESTAMP"},
        {{TTipoLogico::Memo}, "TEXT", "TEXT"},
    };
    for (const Caso &c : casos) {
        // The streamed NomeTipo names the failing case, because otherwise the loop would report
        // only the two strings.
        EXPECT_EQ(S(NesquemaDDL::TipoSQL(c.tipo, TMotor::SQLite)), c.sqlite) << S(NomeTipo(c.tipo));
        EXPECT_EQ(S(NesquemaDDL::TipoSQL(c.tipo, TMotor::PostgreSQL)), c.pg) << S(NomeTipo(c.tipo));
    }
}

// The whole statement is compared exactly, so column order, spacing, DEFAULT placed before NOT
// NULL, and the constraint clauses are all fixed. This table uses only types spelled the same on
// both engines, so SQLite must produce the identical text, including the deferrable cascading
// foreign key.
TEST(NesquemaDDL, TabelaComChaveImpostaPadroesEReferenciaEmCascata)
{
    // The name is given in lower case while the DDL is upper case, so Tabela must find tables
    // whatever the case.
    const TTabela *t = Cat().Tabela(QStringLiteral("pattabelactblcto"));
    // ASSERT stops the test here, so a missing table is never dereferenced below.
    ASSERT_NE(t, nullptr);
    const QString esperado = QStringLiteral(
        "CREATE TABLE PATTABELACTBLCTO (\n"
        "  CODIGOEMPRESA SMALLINT NOT NULL,\n"
        "  CONTACTB BIGINT NOT NULL,\n"
        "  SEQ SMALLINT NOT NULL,\n"
        "  CODIGOESTAB SMALLINT,\n"
        "  TIPOLANCAMENTO CHAR(2) DEFAULT 'LF' NOT NULL,\n"
        "  NATUREZA SMALLINT DEFAULT 1 NOT NULL,\n"
        "  CONTACTBLCTO BIGINT NOT NULL,\n"
        "  CODIGOHISTCTB SMALLINT NOT NULL,\n"
        "  COMPLHISTCTB VARCHAR(300) NOT NULL,\n"
        "  LOTE SMALLINT,\n"
        "  REGRAVALORLCTOCTB VARCHAR(100) NOT NULL,\n"
        "  CONSTRAINT PKPATTABELACTBLCTO PRIMARY KEY (CODIGOEMPRESA, CONTACTB, SEQ),\n"
        "  CONSTRAINT FK_PATTABELACTBLCTO_PATTABELACTB FOREIGN KEY (CODIGOEMPRESA, CONTACTB) "
        "REFERENCES PATTABELACTB (CODIGOEMPRESA, CONTACTB) ON UPDATE CASCADE ON DELETE CASCADE "
        "DEFERRABLE INITIALLY DEFERRED\n"
        ")");
    EXPECT_EQ(S(NesquemaDDL::CriarTabela(*t, TMotor::PostgreSQL)), S(esperado));
    EXPECT_EQ(S(NesquemaDDL::CriarTabela(*t, TMotor::SQLite)), S(esperado));
    // CriarIndices gives one statement per index. Joining them with '|' makes the expectation also
    // prove that there is exactly one, named after the table plus the ordinal 1.
    EXPECT_EQ(S(NesquemaDDL::CriarIndices(*t).join(QLatin1Char('|'))),
              "CREATE INDEX IX_PATTABELACTBLCTO_1 ON PATTABELACTBLCTO (CODIGOEMPRESA, CONTACTBLCTO)");
}

// PATRIMONIOOBJGRUPO refers twice to PATRIMONIOOBJCTB, so the second foreign key must take the _2
// suffix. The item table then shows how a decimal is spelled on each engine and that an optional
// column keeps its default without NOT NULL.
TEST(NesquemaDDL, DecimaisEFlagsPorMotor)
{
    const TTabela *t = Cat().Tabela(QStringLiteral("PATRIMONIOOBJGRUPO"));
    ASSERT_NE(t, nullptr);
    // Two references to the same parent need different names.
    const QString pg = NesquemaDDL::CriarTabela(*t, TMotor::PostgreSQL);
    EXPECT_TRUE(pg.contains(QStringLiteral("CONSTRAINT FK_PATRIMONIOOBJGRUPO_PATRIMONIOOBJCTB FOREIGN KEY (CODIGOEMPRESA, CODIGOPATRIMONIOOBJCTB)")));
    EXPECT_TRUE(pg.contains(QStringLiteral("CONSTRAINT FK_PATRIMONIOOBJGRUPO_PATRIMONIOOBJCTB_2 FOREIGN KEY (CODIGOEMPRESA, CODIGOPATRIMONIOOBJCTBORI)")));

    const TTabela *item = Cat().Tabela(QStringLiteral("PATRIMONIOOBJCTB"));
    ASSERT_NE(item, nullptr);
    const QString itemPg = NesquemaDDL::CriarTabela(*item, TMotor::PostgreSQL);
    const QString itemSqlite = NesquemaDDL::CriarTabela(*item, TMotor::SQLite);
    // The leading two spaces and the trailing ",\n" pin the whole column line, so an extra default
    // or a missing NOT NULL would fail the check even though contains is used.
    EXPECT_TRUE(itemPg.contains(QStringLiteral("  VALORPATRIMONIO NUMERIC(14,2) NOT NULL,\n")));
    EXPECT_TRUE(itemSqlite.contains(QStringLiteral("  VALORPATRIMONIO REAL NOT NULL,\n")));
    EXPECT_TRUE(itemSqlite.contains(QStringLiteral("  BAIXADO VARCHAR(1) DEFAULT '0',\n")));
}

// Generators become sequences only on PostgreSQL. A generator whose ValorMaximo is 32767 gets
// MAXVALUE, and one without it gets a bare CREATE SEQUENCE. On SQLite, CriarGerador returns an
// empty string and the creation script holds a GERADOR table instead.
TEST(NesquemaDDL, GeradoresSoNoPostgreSQLComLimiteDosCodigosCurtos)
{
    // One name is upper case and the other lower case, so Gerador must also look names up whatever
    // the case; the output is still upper case.
    const TGerador *grupo = Cat().Gerador(QStringLiteral("GEN_CODIGOGRUPO"));
    const TGerador *bem = Cat().Gerador(QStringLiteral("gen_codigobem"));
    ASSERT_NE(grupo, nullptr);
    ASSERT_NE(bem, nullptr);
    EXPECT_EQ(S(NesquemaDDL::CriarGerador(*grupo, TMotor::PostgreSQL)), "CREATE SEQUENCE GEN_CODIGOGRUPO MAXVALUE 32767");
    EXPECT_EQ(S(NesquemaDDL::CriarGerador(*bem, TMotor::PostgreSQL)), "CREATE SEQUENCE GEN_CODIGOBEM");
    EXPECT_TRUE(NesquemaDDL::CriarGerador(*bem, TMotor::SQLite).isEmpty());

    const QStringList sqlite = NesquemaDDL::ScriptCriacao(Cat(), TMotor::SQLite);
    const QStringList pg = NesquemaDDL::ScriptCriacao(Cat(), TMotor::PostgreSQL);
    EXPECT_TRUE(sqlite.filter(QStringLiteral("SEQUENCE")).isEmpty());
    // The trailing space makes the filter match only the table named exactly GERADOR, not any
    // table whose name merely starts with it, and the count of 1 rules out a duplicate.
    EXPECT_EQ(sqlite.filter(QStringLiteral("CREATE TABLE GERADOR ")).size(), 1);
    EXPECT_TRUE(pg.filter(QStringLiteral("CREATE TABLE GERADOR ")).isEmpty());
    // One sequence per catalog generator: none is skipped or emitted twice on PostgreSQL.
    EXPECT_EQ(pg.filter(QStringLiteral("CREATE SEQUENCE ")).size(), Cat().Geradores.size());
}

// Keys, indexes, references and generators name only existing columns; every key
// column is NOT NULL; every referenced column list is the parent's key; names fit
// PostgreSQL's 63 characters and do not collide.
TEST(NesquemaCatalogo, DescricaoConsistente)
{
    QSet<QString> nomesGlobais;   // relations and indexes share one name space on PostgreSQL
    // Names are compared upper-cased, so "Abc" and "ABC" collide. Each call both checks the limit
    // and records the name, so registering the same name a second time fails.
    auto registrar = [&](const QString &nome) {
        EXPECT_LE(nome.size(), 63) << S(nome);
        EXPECT_FALSE(nomesGlobais.contains(nome.toUpper())) << "repetido: " << S(nome);
        nomesGlobais.insert(nome.toUpper());
    };
    for (const TTabela &t : Cat().Tabelas) {
        registrar(t.Nome);
        // The primary-key constraint name shares the same name space as tables and indexes.
        registrar(t.NomeChave);
        // This ASSERT ends the whole test on a keyless table, because the key checks below would
        // then prove nothing.
        ASSERT_FALSE(t.ChavePrimaria.isEmpty()) << S(t.Nome);
        QSet<QString> colunas;
        for (const TColuna &c : t.Colunas) {
            // Column names must be stored in upper case, since the duplicate set below compares
            // them exactly.
            EXPECT_EQ(c.Nome, c.Nome.toUpper());
            EXPECT_FALSE(colunas.contains(c.Nome)) << S(t.Nome) << "." << S(c.Nome);
            colunas.insert(c.Nome);
            // A column with a default must have a SQL spelling for it; an empty result means the
            // default cannot be written in DDL.
            if (c.Padrao.isValid()) {
                EXPECT_FALSE(NesquemaDDL::PadraoSQL(c).isEmpty());
            }
        }
        for (const QString &k : t.ChavePrimaria) {
            // ASSERT, not EXPECT, so that the next line never dereferences a null column.
            ASSERT_NE(t.Coluna(k), nullptr) << S(t.Nome) << "." << S(k);
            EXPECT_TRUE(t.Coluna(k)->Obrigatoria) << S(t.Nome) << "." << S(k);
        }
        // Unique and ordinary indexes are checked alike and both join the global name space.
        for (const QList<TIndice> *lista : {&t.Unicos, &t.Indices})
            for (const TIndice &i : *lista) {
                registrar(i.Nome);
                for (const QString &k : i.Colunas)
                    EXPECT_NE(t.Coluna(k), nullptr) << S(i.Nome) << "." << S(k);
            }
        // Check-constraint names also join the global name space.
        for (const TVerificacao &v : t.Verificacoes)
            registrar(v.Nome);
        // Reference names only need to be unique within their own table, not against nomesGlobais.
        QSet<QString> nomesReferencias;
        for (const TReferencia &r : t.Referencias) {
            EXPECT_LE(r.Nome.size(), 63) << S(r.Nome);
            EXPECT_FALSE(nomesReferencias.contains(r.Nome)) << S(r.Nome);
            nomesReferencias.insert(r.Nome);
            for (const QString &k : r.Colunas)
                EXPECT_NE(t.Coluna(k), nullptr) << S(r.Nome) << "." << S(k);
            const TTabela *pai = Cat().Tabela(r.TabelaPai);
            ASSERT_NE(pai, nullptr) << S(r.Nome);
            // The column lists are compared as joined strings, so the order counts: a key (A,B)
            // referenced as (B,A) fails.
            EXPECT_EQ(S(r.ColunasPai.join(QLatin1Char(','))), S(pai->ChavePrimaria.join(QLatin1Char(',')))) << S(r.Nome);
            // Equal counts pair each child column with exactly one parent column.
            EXPECT_EQ(r.Colunas.size(), r.ColunasPai.size()) << S(r.Nome);
        }
    }
    // Views join the same name space as tables and indexes.
    for (const TVisao &v : Cat().Visoes)
        registrar(v.Nome);
    // Each generator must feed a key column of an existing table. A SmallInt key needs ValorMaximo
    // 32767, and any other key type must be BigInt, so an Integer key column cannot take a
    // generator.
    for (const TGerador &g : Cat().Geradores) {
        registrar(g.Nome);
        const TTabela *t = Cat().Tabela(g.Tabela);
        ASSERT_NE(t, nullptr) << S(g.Nome);
        const TColuna *c = t->Coluna(g.Coluna);
        ASSERT_NE(c, nullptr) << S(g.Nome);
        EXPECT_TRUE(t->ChavePrimaria.contains(c->Nome)) << S(g.Nome);
        if (c->Tipo.Logico == TTipoLogico::SmallInt)
            EXPECT_EQ(g.ValorMaximo, 32767) << S(g.Nome);
        else
            EXPECT_EQ(c->Tipo.Logico, TTipoLogico::BigInt) << S(g.Nome);
    }
}

// Statements that use these names unqualified rely on a single owner in their joins;
// a column of the same name in these tables would make PostgreSQL call them ambiguous.
TEST(NesquemaCatalogo, ColunasQueNaoPodemExistir)
{
    // Each case names one forbidden column and the tables that must not have it.
    struct Caso { const char *coluna; QStringList tabelas; };
    const Caso casos[] = {
        {"CODIGOESTAB", {"PATBEM", "PATCFGBEM", "PATTRANSFBEMCONTACONTABIL", "PATBAIXABEMCONTACONTABIL",
                         "PLANOESPEC", "CENTROCUSTO", "LOCALFISICO"}},
        {"TIPODEPRECIACAO", {"PATBEM", "PLANOESPEC", "CENTROCUSTO", "LOCALFISICO"}},
        {"TIPOCONFIGURACAO", {"PATBEM", "PLANOESPEC", "CENTROCUSTO", "LOCALFISICO"}},
        {"TIPOLANCAMENTOCONTABIL", {"PATCFGBEM"}},
    };
    for (const Caso &c : casos)
        for (const QString &nome : c.tabelas) {
            const TTabela *t = Cat().Tabela(nome);
            ASSERT_NE(t, nullptr) << S(nome);
            // fromLatin1 is enough here because the column names are ASCII; the failure message
            // names the table and the column.
            EXPECT_EQ(t->Coluna(QString::fromLatin1(c.coluna)), nullptr) << S(nome) << "." << c.coluna;
        }
}

// Statements build their column lists from these tables or copy rows by position.
TEST(NesquemaCatalogo, OrdemDeColunasQueOsComandosUsam)
{
    // NomesColunas follows declaration order. Comparing the joined list fixes both which columns
    // there are and where each one sits.
    EXPECT_EQ(S(Cat().Tabela(QStringLiteral("PATRIMONIOOBJ"))->NomesColunas().join(QLatin1Char(','))),
              "CODIGOEMPRESA,CODIGOPATRIMONIOOBJ,TIPOPATRIMONIO,DATALCTOPAT,QUANTIDADE,VALORPATRIMONIO,"
              "DACONCREDITO,DACONBASECALCULO,NUMEROCHAP,DATAGARANTIA,DESCRPATRIMONIO,DATAINICIALCRED,DATAFINALCRED");
    const QStringList tabela = Cat().Tabela(QStringLiteral("TABELACTBPAT"))->NomesColunas();
    // ASSERT on the count of 39 first, so the slices below are taken from a list of known length.
    ASSERT_EQ(tabela.size(), 39);
    EXPECT_EQ(S(tabela.mid(0, 6).join(QLatin1Char(','))),
              "CODIGOEMPRESA,CONTACTB,CODIGOESTAB,CONTACTBDEBENC,CODIGOHISTCTBDEBENC,COMPLHISTCTBDEBENC");
    // mid(36) takes positions 36 to 38, the last three of the 39 columns.
    EXPECT_EQ(S(tabela.mid(36).join(QLatin1Char(','))),
              "CONTACTBCREDITOCOFINS,CODIGOHISTCTBCREDITOCOFINS,COMPLHISTCTBCREDITOCOFINS");
}

// For each engine, every parent must appear before its children. Because a table is added to
// criadas only after its own references are checked, a table that refers to itself would also
// fail.
TEST(NesquemaDDL, TabelasReferenciadasVemAntes)
{
    for (TMotor motor : {TMotor::SQLite, TMotor::PostgreSQL}) {
        const QList<const TTabela *> ordem = NesquemaDDL::OrdemCriacao(Cat(), motor);
        // Only the count is compared with TabelasDoMotor, so this line checks that no table of
        // that engine is dropped or repeated, not which tables are listed.
        EXPECT_EQ(ordem.size(), Cat().TabelasDoMotor(motor).size());
        QSet<QString> criadas;
        for (const TTabela *t : ordem) {
            for (const TReferencia &r : t->Referencias)
                EXPECT_TRUE(criadas.contains(r.TabelaPai)) << S(t->Nome) << " antes de " << S(r.TabelaPai);
            criadas.insert(t->Nome);
        }
    }
}
