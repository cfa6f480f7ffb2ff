/*
 * Tests that write rows to an ENCARGO table and read them back through the data set classes and
 * the SQL helpers, on SQLite or PostgreSQL. SetUp runs the base fixture's setup and then creates
 * ENCARGO. One test inserts rows with a prepared parameterized command, queries them through
 * SqlResult and refreshes that query with a new value. The others write rows through TnBulkInsert:
 * many rows of every column type, every kind of value compared with what each engine stores and
 * what it refuses, and a duplicate key that fails the insert inside a transaction that is then
 * rolled back.
 */
#include "EnErro.h"
#include "Nutil.h"
#include "NutilSQL.h"
#include "Nutildb.h"
#include "TnBulkInsert.h"
#include "TnClientDataSet.h"
#include "TnDMSQLDataSet.h"
#include "TnSQLDataSet.h"
#include "VexaTestBanco.h"

#include <QDate>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

class ConsultaEmDataSet : public VexaTest::TesteBanco {
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // The composite key on CODIGOBEM and SEQ is what makes a repeated (1, 1) fail in the
        // duplicate-key test, and VALOR's two decimals are why values read back are compared after
        // rounding.
        Nutildb::ExecutarSQLDireto("CREATE TABLE ENCARGO (CODIGOBEM BIGINT NOT NULL, SEQ INTEGER NOT NULL, "
                                   "DATAINICIAL DATE, VALOR NUMERIC(15,2), HISTORICO VARCHAR(200), "
                                   "CODIGOPESSOA BIGINT, ALTERADO TIMESTAMP, PRIMARY KEY (CODIGOBEM, SEQ))");
    }
};

} // namespace

TEST_F(ConsultaEmDataSet, ExecutarSQLDaCamposTipadosERefreshReusaOComando)
{
    TnSQLDataSet ins;
    ins.SetCommandText("insert into ENCARGO (CODIGOBEM, SEQ, DATAINICIAL, VALOR, HISTORICO, CODIGOPESSOA) "
                       "values (:pCodigoBem, :pSeq, :pData, :pValor, :pHist, :pPessoa)");
    ASSERT_EQ(ins.ParamCount(), 6);
    // Names match in any case, as PPESSOA finds pPessoa. The type is set before Prepare because
    // this parameter is only ever cleared, so it binds as a typed null.
    ins.ParamByName("PPESSOA").DataType = ftFloat;    // bound null with its type
    ins.ParamByName("pData").DataType = ftDate;
    ins.Prepare();
    // Rows 1 and 2 go to CODIGOBEM 7 and rows 3 and 4 to 8. Row 4 gets a null date, and its VALOR
    // is 10.5 * 4 = 42, the value the parameter dump below shows.
    for (int i = 1; i <= 4; ++i) {
        ins.Params(0).SetAsLargeInt(i <= 2 ? 7 : 8);
        ins.Params(1).SetAsInteger(i);
        if (i == 4)
            ins.ParamByName("pData").Clear();
        else
            ins.ParamByName("pData").SetAsDate(QDate(2024, i, 1));
        ins.ParamByName("pValor").SetAsFloat(10.5 * i);
        ins.ParamByName("pHist").SetAsString(QStringLiteral("Depreciação %1").arg(i));
        ins.ParamByName("pPessoa").Clear();
        EXPECT_EQ(ins.ExecSQL(), 1);
    }
    // The dump holds the values of the last run, with upper-cased names and NULL for cleared
    // parameters.
    EXPECT_EQ(Nutildb::GetParamNomesValues(ins),
              "PCODIGOBEM=8, PSEQ=4, PDATA=NULL, PVALOR=42, PHIST=Depreciação 4, PPESSOA=NULL");

    // The single value binds to :pCodigoBem by position, selecting SEQ 1 and 2.
    SqlResult ds("select e.*, e.VALOR * 2 as DOBRO from ENCARGO e where e.CODIGOBEM = :pCodigoBem order by e.SEQ",
                 {7});
    ASSERT_EQ(ds->RecordCount(), 2);
    // Field names match in any case; BIGINT comes back as ftLargeint and NUMERIC(15,2) as ftFloat.
    EXPECT_EQ(ds->FieldByName("codigobem")->DataType(), ftLargeint);
    EXPECT_EQ(ds->FieldByName("DataInicial")->DataType(), ftDate);
    EXPECT_EQ(ds->FieldByName("VALOR")->DataType(), ftFloat);
    EXPECT_EQ(ds->FieldByName("HISTORICO")->DataType(), ftString);
    EXPECT_EQ(ds->FieldByName("DATAINICIAL")->AsDate(), QDate(2024, 1, 1));
    // For SEQ 1, VALOR is 10.5, so DOBRO is 21.
    EXPECT_DOUBLE_EQ(ds->FieldByName("DOBRO")->AsFloat(), 21.0);
    EXPECT_TRUE(ds->FieldByName("CODIGOPESSOA")->IsNull());
    EXPECT_EQ(ds->FieldByName("HISTORICO")->AsString(), "Depreciação 1");
    // On a record not yet edited, the old value equals the current one.
    EXPECT_EQ(ds->FieldByName("DATAINICIAL")->OldValue().toDate(), QDate(2024, 1, 1));
    EXPECT_EQ(Nutildb::GetParamNomesValues(ds.get()), "PCODIGOBEM=7");

    // Refresh reruns the same command with 8 and puts the cursor back on the first record, SEQ 3;
    // the second record is SEQ 4 with its null date.
    Nutildb::RefreshSQL(ds.get(), {8});
    ASSERT_EQ(ds->RecordCount(), 2);
    EXPECT_EQ(ds->RecNo(), 1);
    EXPECT_EQ(ds->FieldByName("SEQ")->AsInteger(), 3);
    ds->Next();
    EXPECT_TRUE(ds->FieldByName("DATAINICIAL")->IsNull());
    // An empty value list is refused, since the command still has its parameter.
    EXPECT_THROW(Nutildb::RefreshSQL(ds.get(), {}), EnErro);

    // The field form of the literal helpers, with the NULL rules.
    EXPECT_EQ(Nutildb::ConsultarSQL("select count(*) from ENCARGO where "
                                    + Nutil::ValorParaSQL(ds->FieldByName("DATAINICIAL"), "="))
                  .Linhas[0][0]
                  .toLongLong(),
              1);
    // The count of 1 above shows that the condition built from SEQ 4's null date matches that row
    // only; First goes back to SEQ 3, whose value is not null.
    ds->First();
    EXPECT_EQ(Nutil::ValorParaFiltro(ds->FieldByName("SEQ"), "="), "SEQ = 3");
    EXPECT_EQ(Nutil::ValorParaSQL(QStringLiteral("15"), ftLargeint), "15");
    // A text that is not a plain integer raises instead of being pasted into the SQL.
    EXPECT_THROW(Nutil::ValorParaSQL(QStringLiteral("15 or 1=1"), ftInteger), EnErro);

    // Even with no rows, the result keeps its two field definitions.
    TnClientDataSet *vazio = Nutildb::ExecutarSQL("select CODIGOBEM, VALOR from ENCARGO where 1 = 0", {}, true, false, -1);
    EXPECT_TRUE(vazio->IsEmpty());
    EXPECT_EQ(vazio->FieldCount(), 2);
    // The pointer is passed so that DestruirSQL can also set it to null.
    Nutildb::DestruirSQL(vazio);
    EXPECT_EQ(vazio, nullptr);
}

TEST_F(ConsultaEmDataSet, InsercaoEmMassaGravaTodosOsTiposEmLotes)
{
    // Tabs, newlines, backslashes, quotes, the literal \N and an empty text must each come back
    // unchanged, not as NULL or altered.
    const QString historicos[] = {"tab\there", "linha\nnova", "barra \\ e 'aspas'", "\\N", "Ação", ""};
    {
        TnBulkInsert b("ENCARGO", {"CODIGOBEM", "SEQ", "DATAINICIAL", "VALOR", "HISTORICO", "CODIGOPESSOA", "ALTERADO"},
                       nullptr, 4);
        // CODIGOBEM cycles through three keys above 32 bits, the date is null on every fifth row,
        // CODIGOPESSOA is null on even rows, and the hour of ALTERADO is i % 24.
        for (int i = 0; i < 30; ++i)
            b.Adicionar({qint64(1000000000000LL + i % 3), i, i % 5 == 0 ? QVariant() : QVariant(QDate(2024, 1, 1).addDays(i)),
                         i * 0.01 + 1e6, historicos[i % 6], i % 2 ? QVariant(1e12) : QVariant(),
                         QDateTime(QDate(2024, 2, 1), QTime(i % 24, 30, 15))});
        // Finalizar returns the number of rows written. The block ends the inserter before the
        // rows are read back.
        EXPECT_EQ(b.Finalizar(), 30);
    }
    SqlResult ds("select * from ENCARGO order by SEQ");
    ASSERT_EQ(ds->RecordCount(), 30);
    for (int i = 0; i < 30; ++i, ds->Next()) {
        EXPECT_EQ(ds->FieldByName("CODIGOBEM")->AsLargeInt(), 1000000000000LL + i % 3);
        EXPECT_EQ(ds->FieldByName("DATAINICIAL")->IsNull(), i % 5 == 0);
        if (i % 5) {
            EXPECT_EQ(ds->FieldByName("DATAINICIAL")->AsDate(), QDate(2024, 1, 1).addDays(i));
        }
        // VALOR keeps two decimals, so row 7 reads back as 1000000.07.
        EXPECT_DOUBLE_EQ(ds->FieldByName("VALOR")->AsFloat(), Nutil::RoundValor(i * 0.01 + 1e6, 2));
        EXPECT_EQ(ds->FieldByName("HISTORICO")->AsString(), historicos[i % 6]);
        EXPECT_EQ(ds->FieldByName("CODIGOPESSOA")->IsNull(), i % 2 == 0);
        EXPECT_EQ(ds->FieldByName("ALTERADO")->AsDateTime(), QDateTime(QDate(2024, 2, 1), QTime(i % 24, 30, 15)));
    }
}

namespace {

// One value written to one column, and what each engine holds afterwards: on
// SQLite its storage class and text (a real with 17 digits), on PostgreSQL the
// column's text; "NULL" for a NULL; RECUSADO for a value refused on both paths
// with an error naming the column, nothing written.
struct TValorGravado {
    // One of the letters I, R, N, D, T or X. Its first character places the value in the row that
    // linha builds.
    const char *Coluna;
    QVariant Valor;
    // The SQLite text has the form "storage class:value", as Guardado builds it.
    QString SQLite, PostgreSQL;
    // Only through the bulk insert: a bound null keeps its type.
    bool SoEmMassa = false;
};

// A case is refused when its SQLite expectation equals this text.
const QString RECUSADO = QStringLiteral("recusado");

// On PostgreSQL the column is cast to VARCHAR and a NULL becomes 'NULL'. On SQLite the result is
// typeof and the text joined by a colon. A missing row gives an empty text through value's
// defaults.
QString Guardado(bool pg, const char *coluna, int seq)
{
    const QString c = QString::fromLatin1(coluna);
    if (pg)
        return Nutildb::ConsultarSQL(
                   QStringLiteral("select coalesce(CAST(%1 AS VARCHAR), 'NULL') from VALORES where SEQ = :S").arg(c),
                   {seq})
            .Linhas.value(0)
            .value(0)
            .toString();
    // The real read back as a double, its text written with all its digits.
    const QVariantList l = Nutildb::ConsultarSQL(QStringLiteral("select typeof(%1) || ':' || coalesce(CAST(%1 AS TEXT), "
                                                                "'NULL'), typeof(%1), %1 from VALORES where SEQ = :S")
                                                     .arg(c),
                                                 {seq})
                               .Linhas.value(0);
    // Index 1 holds typeof alone and index 2 the raw value, so 1234.56 stored as a real gives
    // "real:1234.5599999999999" rather than SQLite's shorter text.
    if (l.value(1).toString() == QLatin1String("real"))
        return QStringLiteral("real:") + QString::number(l.value(2).toDouble(), 'g', 17);
    return l.value(0).toString();
}

} // namespace

TEST_F(ConsultaEmDataSet, CadaTipoDeValorGravadoExatamenteEmMassaEPorParametro)
{
    Nutildb::ExecutarSQLDireto("CREATE TABLE VALORES (SEQ INTEGER NOT NULL, I BIGINT, R DOUBLE PRECISION, "
                               "N NUMERIC(15,2), D DATE, T TIMESTAMP, X VARCHAR(60))");
    // Control characters, a backslash, a literal \N, accented letters and a character outside the
    // Basic Multilingual Plane in one text.
    const QString texto = QStringLiteral("tab\tlinha\nbarra\\ \\N Ação ü € \U0001F600");
    // Some rows here differ between engines: 2500.0 in NUMERIC is an integer on SQLite, and a
    // midnight timestamp keeps only its date there. Dates of 1899-12-30 and invalid dates become
    // NULL on both engines. The third case is a typed null of another type and is written only in
    // bulk.
    const TValorGravado casos[] = {
        {"I", QVariant(), "null:NULL", "NULL"},
        {"I", QVariant(QMetaType::fromType<qint64>()), "null:NULL", "NULL"},
        {"I", QVariant(QMetaType::fromType<QString>()), "null:NULL", "NULL", true},
        {"I", std::numeric_limits<qint64>::max(), "integer:9223372036854775807", "9223372036854775807"},
        {"I", qint64(-9007199254740993LL), "integer:-9007199254740993", "-9007199254740993"},
        {"I", 42, "integer:42", "42"},
        {"I", 4000000000u, "integer:4000000000", "4000000000"},
        {"I", true, "integer:1", "1"},
        {"N", 1234.56, "real:1234.5599999999999", "1234.56"},
        {"N", -0.01, "real:-0.01", "-0.01"},
        {"N", 2500.0, "integer:2500", "2500.00"},
        {"N", 99999999999.99, "real:99999999999.990005", "99999999999.99"},
        {"R", 1.0 / 3, "real:0.33333333333333331", "0.3333333333333333"},
        {"R", 1e15, "real:1000000000000000", "1e+15"},
        {"D", QDate(2024, 2, 29), "text:2024-02-29", "2024-02-29"},
        {"D", QDate(999, 1, 1), "text:0999-01-01", "0999-01-01"},
        {"D", QDate(1899, 12, 30), "null:NULL", "NULL"},
        {"D", QDate(), "null:NULL", "NULL"},
        {"T", QDateTime(QDate(2024, 2, 1), QTime(10, 0, 15, 123)), "text:2024-02-01 10:00:15.123",
         "2024-02-01 10:00:15.123"},
        {"T", QDateTime(QDate(2024, 2, 1), QTime(23, 59, 59)), "text:2024-02-01 23:59:59", "2024-02-01 23:59:59"},
        {"T", QDateTime(QDate(2024, 2, 1), QTime(0, 0)), "text:2024-02-01", "2024-02-01 00:00:00"},
        {"T", QDateTime(QDate(1899, 12, 30), QTime(10, 0)), "null:NULL", "NULL"},
        {"X", QString(""), "text:", ""},
        {"X", QString(), "text:", ""},
        {"X", texto, "text:" + texto, texto},
        {"R", 0.1 + 0.2, "real:0.30000000000000004", "0.30000000000000004"},
        {"R", qQNaN(), RECUSADO, RECUSADO},
        {"R", qInf(), RECUSADO, RECUSADO},
        {"N", -qInf(), RECUSADO, RECUSADO},
        {"R", QVariant(float(qQNaN())), RECUSADO, RECUSADO},
        {"X", QString(QStringLiteral("antes") + QChar(0) + QStringLiteral("depois")), RECUSADO, RECUSADO},
        {"X", QVariant(QChar(0)), RECUSADO, RECUSADO},
    };
    const auto recusado = [](const TValorGravado &c) { return c.SQLite == RECUSADO; };
    const bool pg = EhPostgreSQL();
    int seq = 0;
    // The row has seven values: SEQ first, then the case's value at its letter's place in "IRNDTX"
    // plus one, and null elsewhere. Column D, for example, lands at index 4.
    const auto linha = [](int seq, const TValorGravado &c) {
        QVariantList l(7);
        l[0] = seq;
        l[QByteArray("IRNDTX").indexOf(c.Coluna[0]) + 1] = c.Valor;
        return l;
    };
    // A refused value raises on each path, whether the statement names its
    // column or not, and leaves nothing written.
    const auto erro = [](const std::function<void()> &gravar) {
        try {
            gravar();
        } catch (const EnErro &e) {
            return e.Mensagem();
        }
        return QStringLiteral("(gravado)");
    };
    {
        // First pass: every accepted case in one bulk insert, with SEQ 1, 2, … in case order.
        TnBulkInsert b("VALORES", {"SEQ", "I", "R", "N", "D", "T", "X"});
        for (const TValorGravado &c : casos)
            if (!recusado(c))
                b.Adicionar(linha(++seq, c));
        b.Finalizar();
    }
    // Second pass: the same cases except the bulk-only ones, each by parameter, continuing the SEQ
    // numbers.
    for (const TValorGravado &c : casos) {
        if (c.SoEmMassa || recusado(c))
            continue;
        Nutildb::ExecutarSQLDireto(QStringLiteral("insert into VALORES (SEQ, %1) values (:S, :V)").arg(c.Coluna),
                                   {++seq, c.Valor});
    }
    // Every row written so far. The count below shows that the refused values added nothing.
    const qint64 gravadas = seq;
    for (const TValorGravado &c : casos) {
        if (!recusado(c))
            continue;
        // The expected message names the number as QString::number writes it, or a fixed text for
        // an embedded null character.
        const QString motivo = c.Valor.metaType().id() == QMetaType::Double || c.Valor.metaType().id() == QMetaType::Float
                                   ? QString::number(c.Valor.toDouble())
                                   : QStringLiteral("texto com caractere nulo");
        const QString naColuna = QStringLiteral("Valor inválido (%1) na coluna %2").arg(motivo, c.Coluna);
        EXPECT_EQ(erro([&] {
                      // The refused row comes before a valid row, and the whole batch must fail.
                      TnBulkInsert b("VALORES", {"SEQ", "I", "R", "N", "D", "T", "X"});
                      b.Adicionar(linha(1000, c));
                      b.Adicionar(linha(1001, casos[0]));
                      b.Finalizar();
                  }),
                  naColuna);
        EXPECT_EQ(erro([&] {
                      Nutildb::ExecutarSQLDireto(
                          QStringLiteral("insert into VALORES (SEQ, %1) values (:S, :V)").arg(c.Coluna), {1000, c.Valor});
                  }),
                  naColuna);
        EXPECT_EQ(erro([&] {
                      Nutildb::ExecutarSQLDireto(QStringLiteral("update VALORES set %1 = :V where SEQ = :S").arg(c.Coluna),
                                                 {c.Valor, 1});
                  }),
                  naColuna);
        // In a query, the message names the parameter instead of a column.
        EXPECT_EQ(erro([&] { Nutildb::ConsultarSQL(QStringLiteral("select count(*) from VALORES where :V is null"), {c.Valor}); }),
                  QStringLiteral("Valor inválido (%1) no parâmetro :V").arg(motivo));
    }
    // Both count and max(SEQ) equal gravadas only if rows 1 to gravadas exist and rows 1000 and
    // 1001 do not.
    EXPECT_EQ(Nutildb::ConsultarSQL(QStringLiteral("select count(*), max(SEQ) from VALORES where SEQ > :S"), {0})
                  .Linhas.value(0),
              QVariantList({gravadas, gravadas}));
    // Walks the cases in the same order as the writes, so each SEQ again meets its case.
    seq = 0;
    for (const TValorGravado &c : casos) {
        if (recusado(c))
            continue;
        const QString esperado = pg ? c.PostgreSQL : c.SQLite;
        EXPECT_EQ(Guardado(pg, c.Coluna, ++seq).toStdString(), esperado.toStdString()) << "em massa: " << seq;
    }
    for (const TValorGravado &c : casos) {
        if (c.SoEmMassa || recusado(c))
            continue;
        const QString esperado = pg ? c.PostgreSQL : c.SQLite;
        EXPECT_EQ(Guardado(pg, c.Coluna, ++seq).toStdString(), esperado.toStdString()) << "por parâmetro: " << seq;
    }
    // A null text is an empty text on both paths and both engines.
    EXPECT_EQ(Nutildb::ConsultarSQL(QStringLiteral("select count(*) from VALORES where X = :X"), {QString()})
                  .Linhas.value(0)
                  .value(0)
                  .toLongLong(),
              4);

    // Plain C++ values give what their variants give.
    {
        // Plain C++ values in place of QVariants.
        TnBulkInsert b("VALORES", {"SEQ", "I", "R", "N", "D", "T", "X"});
        b.Adicionar({1000, std::numeric_limits<qint64>::max(), 1.0 / 3, 1234.56, QDate(2024, 2, 29),
                     QDateTime(QDate(2024, 2, 1), QTime(0, 0)), "Ação"});
        b.Adicionar({1001, true, 1e15, 2500.0, QDate(1899, 12, 30), QDateTime(QDate(2024, 2, 1), QTime(10, 0, 15, 123)),
                     QString()});
        b.Finalizar();
    }
    // Pairs of a row and an index into casos. For example, {1000, 3} is qint64 max, {1001, 16} is
    // 1899-12-30 read as NULL, and {1001, 23} is a null QString read as empty text.
    const std::pair<int, int> iguais[] = {{1000, 3}, {1000, 12}, {1000, 8}, {1000, 14}, {1000, 20},
                                          {1001, 7}, {1001, 13}, {1001, 10}, {1001, 16}, {1001, 18}, {1001, 23}};
    for (const auto &[linha, caso] : iguais) {
        const TValorGravado &c = casos[caso];
        EXPECT_EQ(Guardado(pg, c.Coluna, linha).toStdString(), (pg ? c.PostgreSQL : c.SQLite).toStdString())
            << linha << " " << c.Coluna;
    }
    // "Ação" has no entry in casos, so it is checked directly.
    EXPECT_EQ(Guardado(pg, "X", 1000).toStdString(), (pg ? QStringLiteral("Ação") : QStringLiteral("text:Ação")).toStdString());
}

TEST_F(ConsultaEmDataSet, InsercaoEmMassaFalhaComChaveDuplicadaSemGravarNadaDaTransacao)
{
    Conexao().StartTransaction(1);
    try {
        TnBulkInsert b("ENCARGO", {"CODIGOBEM", "SEQ"});
        b.Adicionar({1, 1});
        b.Adicionar({1, 2});
        // Descarregar writes the rows buffered so far, and the transaction already sees both.
        b.Descarregar();
        EXPECT_EQ(TnDMSQLDataSet::PegarValorCampo("ENCARGO", "count(*)", "").toLongLong(), 2);
        // Repeats the key (1, 1).
        b.Adicionar({1, 1});
        b.Finalizar();
        // Reached only if Finalizar did not raise.
        ADD_FAILURE();
    } catch (const EnErro &e) {
        // ErroBanco gives 1 for a duplicate key.
        EXPECT_EQ(Nutildb::ErroBanco(e), 1) << e.what();
        // The rollback also removes the two rows already written by Descarregar.
        Conexao().RollBack(1);
    }
    EXPECT_EQ(TnDMSQLDataSet::PegarValorCampo("ENCARGO", "count(*)", "").toLongLong(), 0);
    // Table and column names that carry SQL are refused when the inserter is built.
    EXPECT_THROW(TnBulkInsert("ENCARGO; DROP TABLE ENCARGO", {"SEQ"}), EnErro);
    EXPECT_THROW(TnBulkInsert("ENCARGO", {"SEQ) VALUES (1); --"}), EnErro);
    TnBulkInsert b("ENCARGO", {"CODIGOBEM", "SEQ"});
    // A row with fewer values than columns is refused.
    EXPECT_THROW(b.Adicionar({1}), EnErro);
}
