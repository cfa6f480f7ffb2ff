/*
 * Checks how ValorParaSQL, ValorParaFiltro, CondicaoSQL and FilterInterval turn values and filter
 * texts into SQL literals and conditions, running them against a PESSOA table that the fixture
 * creates and fills in SetUp. The fixture inserts twelve rows with CODIGO 1 to 12 and a null
 * DATAFINAL on every third row, and every expected count in the tests follows from that layout.
 * Ler selects a single literal with no FROM and returns its value. Contar appends a condition
 * after "WHERE 1 = 1", so callers pass it with a leading AND. The tests check both exact SQL
 * strings and round trips through the database.
 */
#include "EnErro.h"
#include "Nutilinclusao.h"
#include "Nutil.h"
#include "NutilSQL.h"
#include "Nutildb.h"
#include "Nutilvariants.h"
#include "VexaTestBanco.h"
#include "VexaTestKit.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace Nutil;
using Nutilinclusao::FilterInterval;

namespace {

class Literais : public VexaTest::TesteBanco {
protected:
    void SetUp() override
    {
        // The base SetUp must run first, because the table is created through the connection it
        // prepares.
        TesteBanco::SetUp();
        Nutildb::ExecutarSQLDireto("CREATE TABLE PESSOA (CODIGO BIGINT NOT NULL PRIMARY KEY, NOME VARCHAR(60), "
                                   "CLASSIF VARCHAR(20), DATAFINAL DATE)");
        // Rows 3, 6, 9 and 12 get a typed but null QDate and the others get 2024-01-i. CLASSIF is
        // zero-padded, so i = 5 gives "1.05" and the texts sort in numeric order.
        for (int i = 1; i <= 12; ++i)
            Nutildb::ExecutarSQLDireto("INSERT INTO PESSOA VALUES (:c, :n, :k, :d)",
                                       {i, QStringLiteral("Pessoa %1").arg(i), QStringLiteral("1.%1").arg(i, 2, 10, QLatin1Char('0')),
                                        i % 3 == 0 ? QVariant(QMetaType(QMetaType::QDate)) : QVariant(QDate(2024, 1, i))});
    }
    // The expression is selected with no FROM, so it must stand alone, such as a literal.
    QVariant Ler(const QString &expr) { return Nutildb::ConsultarSQL("SELECT " + expr).Linhas.at(0).at(0); }
    qint64 Contar(const QString &cond)
    {
        // The "1 = 1" prefix lets cond be empty or begin with AND; Contar("") counts all 12 rows.
        return Nutildb::ConsultarSQL("SELECT count(*) FROM PESSOA WHERE 1 = 1 " + cond).Linhas.at(0).at(0).toLongLong();
    }
};

} // namespace

TEST_F(Literais, ValoresVoltamIguaisDoBanco)
{
    // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, so a round trip through
    // floating point would change it. The text mixes a non-ASCII letter, single quotes and a
    // backslash.
    const QVariant casos[] = {
        QVariant(qint64(9007199254740993LL)), QVariant(-42), QVariant(1234.5), QVariant(0.1), QVariant(1e15),
        QVariant(QStringLiteral("Ação 'aspas' \\ barra")), QVariant(QDate(2024, 2, 29)),
    };
    for (const QVariant &v : casos) {
        const QVariant lido = Ler(ValorParaSQL(v));
        // Dates compare only their first ten characters because the engine may append a time.
        // Doubles use EXPECT_DOUBLE_EQ because their text forms can differ.
        if (v.metaType().id() == QMetaType::QDate)
            EXPECT_EQ(lido.toString().left(10), v.toDate().toString(Qt::ISODate));
        else if (v.metaType().id() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(lido.toDouble(), v.toDouble());
        else
            EXPECT_EQ(lido.toString(), v.toString());
    }
    // Large doubles must be written as plain digits, not in exponent form.
    EXPECT_EQ(ValorParaSQL(1e15), "1000000000000000");
    EXPECT_EQ(ValorParaSQL(1234.5), "1234.5");
    EXPECT_EQ(ValorParaSQL(QVariant()), "NULL");
    // This date is written as NULL, exactly like an empty QVariant.
    EXPECT_EQ(ValorParaSQL(QDate(1899, 12, 30)), "NULL");
    EXPECT_EQ(ValorParaSQL(QStringLiteral("12"), TTipoValorSQL::Inteiro), "12");
    // With an explicit type, text is converted before it is written: the spaces are trimmed and
    // the decimal comma becomes a point.
    EXPECT_EQ(ValorParaSQL(QStringLiteral(" 3,5 "), TTipoValorSQL::Numero), "3.5");
    EXPECT_EQ(ValorParaSQL(7, TTipoValorSQL::Texto), "'7'");
    // The text is read as dd/MM/yyyy, so it must match the literal for 5 January.
    EXPECT_EQ(ValorParaSQL(QStringLiteral("05/01/2024"), TTipoValorSQL::Data), ValorParaSQL(QDate(2024, 1, 5)));
    // For this midnight value, PostgreSQL gets a TIMESTAMP literal and the other engine gets a
    // quoted date only.
    EXPECT_EQ(ValorParaSQL(QDateTime(QDate(2024, 1, 5), QTime(0, 0)), TTipoValorSQL::DataHora),
              EhPostgreSQL() ? "TIMESTAMP '2024-01-05 00:00:00'" : "'2024-01-05'");
}

TEST_F(Literais, TextoComTipoNumericoQueNaoEhNumeroEhRecusado)
{
    // Every text, the empty one included, holds something other than a bare number, so both
    // numeric types must throw instead of writing it into SQL.
    for (const char *t : {"1 OR 1=1", "1; DROP TABLE PESSOA", "abc", "1 -- x", ""}) {
        EXPECT_THROW(ValorParaSQL(QString::fromUtf8(t), TTipoValorSQL::Inteiro), EnErro) << t;
        EXPECT_THROW(ValorParaSQL(QString::fromUtf8(t), TTipoValorSQL::Numero), EnErro) << t;
    }
    // The message repeats the refused text as it was given.
    EXPECT_EQ(VexaTest::ErroDe([] { ValorParaSQL(QStringLiteral("x1"), TTipoValorSQL::Inteiro); }),
              VexaTest::Erro("Valor inválido: x1"));
}

TEST_F(Literais, TentativasDeInjecaoNaoMudamOComando)
{
    // Texts with quotes, comment markers, statement separators and a backslash escape.
    const char *ataques[] = {
        "x' OR '1'='1", "x'; DELETE FROM PESSOA; --", "x' -- ", "x' /* ", "'; DROP TABLE PESSOA; '",
        "1=1", "\\'; DELETE FROM PESSOA; --", "Pessoa 1' OR 1=1 OR 'a'='b",
    };
    for (const char *a : ataques) {
        const QString texto = QString::fromUtf8(a);
        // Both literal builders must return each text unchanged. As a filter value it matches no
        // row, and the DELETE affects zero rows.
        EXPECT_EQ(Ler(ValorParaSQL(texto)).toString(), texto) << a;
        EXPECT_EQ(Ler(ValorParaFiltro(texto)).toString(), texto) << a;
        EXPECT_EQ(Contar(" AND " + CondicaoSQL("NOME", "=", texto)), 0) << a;
        EXPECT_EQ(Nutildb::ExecutarSQLDireto("DELETE FROM PESSOA WHERE NOME = " + ValorParaSQL(texto)), 0) << a;
        // As a FilterInterval item, each text is refused for both the numeric and the
        // Classificacao kinds.
        EXPECT_THROW(FilterInterval("CODIGO", texto), EnErro) << a;
        EXPECT_THROW(FilterInterval("CLASSIF", texto, Nutilinclusao::ComConector, Nutilinclusao::Classificacao),
                     EnErro)
            << a;
    }
    // All twelve rows remain, so no text ever ran as part of a command.
    EXPECT_EQ(Contar(""), 12);
}

TEST_F(Literais, DataZeroViraIsNull)
{
    // Both this date and an invalid QDate turn = into IS NULL and <> into IS NOT NULL.
    EXPECT_EQ(CondicaoSQL("DATAFINAL", "=", QDate(1899, 12, 30)), "DATAFINAL IS NULL");
    EXPECT_EQ(CondicaoSQL("DATAFINAL", "<>", QDate()), "DATAFINAL IS NOT NULL");
    // Rows 3, 6, 9 and 12 have a null DATAFINAL, giving 4; the other 8 match <>.
    EXPECT_EQ(Contar(" AND " + CondicaoSQL("DATAFINAL", "=", Nutil::DataZero())), 4);
    EXPECT_EQ(Contar(" AND " + CondicaoSQL("DATAFINAL", "<>", Nutil::DataZero())), 8);
    // Only days 10 and 11 qualify, because row 12 has a null date.
    EXPECT_EQ(Contar(" AND " + CondicaoSQL("DATAFINAL", ">=", QDate(2024, 1, 10))), 2);
    EXPECT_EQ(Contar(" AND " + CondicaoSQL("CODIGO", "=", 5)), 1);
}

TEST_F(Literais, FilterIntervalListasEFaixas)
{
    struct Caso { const char *texto; const char *sql; qint64 linhas; };
    // Empty or separator-only text adds no condition. Single values go into one IN list, in input
    // order, ahead of the BETWEEN ranges. For example, "2..4; 10 .. 12; 7" matches 2, 3, 4, 7, 10,
    // 11 and 12, which is 7 rows.
    const Caso casos[] = {
        {"", "", 12},
        {" ; ;", "", 12},
        {"3", " AND (CODIGO IN (3)) ", 1},
        {" 1 ; 5;7 ;", " AND (CODIGO IN (1, 5, 7)) ", 3},
        {"2..4; 10 .. 12; 7", " AND (CODIGO IN (7) OR CODIGO BETWEEN 2 AND 4 OR CODIGO BETWEEN 10 AND 12) ", 7},
        {"11681;11690;11771;11835", " AND (CODIGO IN (11681, 11690, 11771, 11835)) ", 0},
        {"5..5", " AND (CODIGO BETWEEN 5 AND 5) ", 1},
    };
    for (const auto &c : casos) {
        const QString sql = FilterInterval("CODIGO", QString::fromUtf8(c.texto));
        EXPECT_EQ(sql, QString::fromUtf8(c.sql)) << c.texto;
        EXPECT_EQ(Contar(sql), c.linhas) << c.texto;
        // SemConector leaves out the leading AND, so the test adds it back itself.
        EXPECT_EQ(Contar(" AND" + FilterInterval("CODIGO", QString::fromUtf8(c.texto), Nutilinclusao::SemConector)),
                  c.linhas)
            << c.texto;
        // The same parser decides inclusion.
        qint64 incluidos = 0;
        // Each true result adds 1, so the sum must equal the SQL count.
        for (int i = 1; i <= 12; ++i)
            incluidos += Nutilinclusao::CheckInInclusion(i, QString::fromUtf8(c.texto));
        EXPECT_EQ(incluidos, c.linhas) << c.texto;
    }
    // The single values alone, each once, in order.
    EXPECT_EQ(Nutilinclusao::ValoresUnicos(QStringLiteral("7; 2..4 ;3;7; 10 .. 12")), (QList<qint64>{7, 3}));
    // With no items and no connector, "(1 = 1)" keeps the surrounding SQL valid.
    EXPECT_EQ(FilterInterval("CODIGO", "", Nutilinclusao::SemConector), " (1 = 1) ");
    EXPECT_EQ(FilterInterval("CODIGO", "1", false, 1, 0, 2), " (CODIGO IN (1)) ");
    // Classificacao quotes the values. Thanks to the zero padding, the range matches rows 2, 3 and
    // 4, and "1.11" adds row 11, for a count of 4.
    EXPECT_EQ(FilterInterval("CLASSIF", "1.02..1.04;1.11", Nutilinclusao::ComConector, Nutilinclusao::Classificacao),
              " AND (CLASSIF IN ('1.11') OR CLASSIF BETWEEN '1.02' AND '1.04') ");
    EXPECT_EQ(Contar(FilterInterval("CLASSIF", "1.02..1.04;1.11", Nutilinclusao::ComConector,
                                    Nutilinclusao::Classificacao)),
              4);
    // MontarInclusao joins values with ";", the form FilterInterval reads.
    EXPECT_EQ(Nutilvariants::MontarInclusao({1, 5, qint64(7)}), "1;5;7");
}

TEST_F(Literais, FilterIntervalRecusaItensInvalidos)
{
    struct Caso { const char *texto; const char *item; };
    // The error names the offending item: a reversed range, a non-number, a comma, an open end,
    // three dots, inner space, or a value beyond 64 bits.
    const Caso casos[] = {
        {"1;5..2", "5..2"}, {"1;abc", "abc"}, {"1,2", "1,2"}, {"1..", "1.."}, {"..3", "..3"},
        {"1...3", "1...3"}, {"2 3", "2 3"}, {"99999999999999999999", "99999999999999999999"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(VexaTest::ErroDe([&] { FilterInterval("CODIGO", QString::fromUtf8(c.texto)); }),
                  VexaTest::Erro(QStringLiteral("Filtro inválido: ") + QString::fromUtf8(c.item)))
            << c.texto;
    // Reversed ranges are refused for classifications too.
    EXPECT_THROW(FilterInterval("CLASSIF", "1.5..1.2", Nutilinclusao::ComConector, Nutilinclusao::Classificacao),
                 EnErro);
    // CheckInInclusion uses the same parser, so a bad item throws there as well.
    EXPECT_THROW(Nutilinclusao::CheckInInclusion(1, "1;x"), EnErro);
}
