#include "EnErro.h"
#include "EnErroBanco.h"
#include "NmapaLinha.h"
#include "Nutil.h"
#include "NutilSQL.h"
#include "Nutildb.h"
#include "TBlockCommand.h"
#include "TLeitorSQL.h"
#include "TMergeUpsert.h"
#include "TnDMConexao.h"
#include "TnDMSQLDataSet.h"
#include "TnTransacao.h"
#include "VexaTestBanco.h"
#include "VexaTestKit.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

class Execucao : public VexaTest::TesteBanco {
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        Nutildb::ExecutarSQLDireto("CREATE TABLE BEM (CODIGOBEM BIGINT NOT NULL PRIMARY KEY, EMPRESA INTEGER NOT NULL, "
                                   "DESCRICAO VARCHAR(60), VALOR NUMERIC(15,2), DATAAQUISICAO DATE, "
                                   "ALTERADO TIMESTAMP)");
        const QVariantList linhas[] = {
            {1, 10, "Mesa", 100.25, QDate(2024, 1, 15)},
            {2, 10, "Cadeira", 50.0, QDate(2024, 2, 1)},
            {3, 20, "Torno", 1000.5, QVariant(QMetaType(QMetaType::QDate))},
        };
        for (const auto &l : linhas)
            Nutildb::ExecutarSQLDireto("insert into BEM (CODIGOBEM, EMPRESA, DESCRICAO, VALOR, DATAAQUISICAO) "
                                       "values (:pCodigo, :pEmpresa, :pDescricao, :pValor, :pData)",
                                       l);
    }
};

// The first column of the reader's next n rows, joined by commas.
QString Codigos(TLeitorSQL &l, int n)
{
    QStringList lidos;
    while (n-- > 0 && l.Proxima())
        lidos << QString::number(l.Inteiro(0));
    return lidos.join(QLatin1Char(','));
}

} // namespace

TEST_F(Execucao, ParametrosNomeadosRepetidosETipados)
{
    // :pEmpresa twice and in another case; values bind in order of first appearance.
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        "select CODIGOBEM, descricao, VALOR, DATAAQUISICAO, VALOR * 2 as dobro, count(*) over () as total "
        "from BEM where (EMPRESA = :pEmpresa or :PEMPRESA = 0) and DESCRICAO <> ':pNada' "
        "and VALOR >= :pValor order by CODIGOBEM",
        {10, 0.0});
    ASSERT_EQ(r.Linhas.size(), 2);
    QStringList nomes;
    for (const auto &c : r.Colunas)
        nomes << c.Nome;
    EXPECT_EQ(nomes, QStringList({"CODIGOBEM", "DESCRICAO", "VALOR", "DATAAQUISICAO", "DOBRO", "TOTAL"}));
    EXPECT_EQ(r.Colunas[0].Tipo, TTipoValorSQL::Inteiro);
    EXPECT_EQ(r.Colunas[2].Tipo, TTipoValorSQL::Numero);
    EXPECT_EQ(r.Colunas[3].Tipo, TTipoValorSQL::Data);
    EXPECT_EQ(r.Linhas[0][0].metaType().id(), QMetaType::LongLong);
    EXPECT_EQ(r.Linhas[0][2].metaType().id(), QMetaType::Double);
    EXPECT_EQ(r.Linhas[1][2].toDouble(), 50.0);
    EXPECT_EQ(r.Linhas[0][3].toDate(), QDate(2024, 1, 15));
    EXPECT_DOUBLE_EQ(r.Linhas[0][4].toDouble(), 200.5);
    EXPECT_EQ(r.IndiceColuna("Descricao"), 1);

    EXPECT_EQ(Nutildb::ConsultarSQL("select CODIGOBEM from BEM where EMPRESA = :pEmpresa or :pEmpresa = 0",
                                    QVariantMap{{"PEMPRESA", 0}})
                  .Linhas.size(),
              3);
    EXPECT_THROW(Nutildb::ConsultarSQL("select 1 from BEM where EMPRESA = :a and VALOR > :b", {1}), EnErro);
    EXPECT_THROW(Nutildb::ConsultarSQL("select 1 from BEM where EMPRESA = :a", QVariantMap{{"b", 1}}), EnErro);

    // Dates bound and compared on both engines; a null date binds as NULL.
    EXPECT_EQ(Nutildb::ExecutarSQLDireto("update BEM set DATAAQUISICAO = :d, ALTERADO = :h where DATAAQUISICAO >= :d0",
                                         {QDate(2025, 3, 1), QDateTime(QDate(2025, 3, 1), QTime(10, 30)),
                                          QDate(2024, 2, 1)}),
              1);
    const auto linha = TnDMSQLDataSet::PegarValoresCampos("BEM", "DATAAQUISICAO, ALTERADO", "CODIGOBEM = 2");
    ASSERT_TRUE(linha.has_value());
    EXPECT_EQ(linha->at(0).toDate(), QDate(2025, 3, 1));
    EXPECT_EQ(linha->at(1).toDateTime(), QDateTime(QDate(2025, 3, 1), QTime(10, 30)));
    EXPECT_EQ(Nutildb::ExecutarSQLDireto("update BEM set DATAAQUISICAO = :d where CODIGOBEM = 1", {QDate(1899, 12, 30)}),
              1);
    EXPECT_TRUE(TnDMSQLDataSet::PegarTemRegistro("BEM", "CODIGOBEM = 1 and DATAAQUISICAO IS NULL"));
}

TEST_F(Execucao, GeradoresEmInsertSelect)
{
    Nutildb::CriarGerador("GEN_CODIGOBEM", 100);
    EXPECT_EQ(Nutildb::PegarProximaSequence("GEN_CODIGOBEM"), 101);
    EXPECT_EQ(Nutildb::PegarProximaSequence("gen_codigobem"), 102);
    EXPECT_EQ(Nutildb::ExecutarSQLDireto("insert into BEM (CODIGOBEM, EMPRESA, DESCRICAO) select "
                                         + Nutildb::GetGenCommand("GEN_CODIGOBEM")
                                         + ", EMPRESA + 1, DESCRICAO from BEM order by CODIGOBEM"),
              3);
    const TResultadoSQL r = Nutildb::ConsultarSQL("select CODIGOBEM from BEM where CODIGOBEM > 100 order by 1");
    ASSERT_EQ(r.Linhas.size(), 3);
    EXPECT_EQ(r.Linhas[0][0].toLongLong(), 103);
    EXPECT_EQ(r.Linhas[2][0].toLongLong(), 105);
    Nutildb::DefinirValorGerador("GEN_CODIGOBEM", 500);
    EXPECT_EQ(Nutildb::PegarProximaSequence("GEN_CODIGOBEM"), 501);
    EXPECT_THROW(Nutildb::GetGenCommand("GEN_X'); DROP TABLE BEM; --"), EnErro);
    EXPECT_THROW(Nutildb::PegarProximaSequence("GEN_INEXISTENTE"), EnErro);
}

// Keys taken in blocks for a run are the generator's own: each once and in
// order, two generators apart, names in any case; what the last block left
// unused is skipped afterwards on PostgreSQL (blocks of 1, 2, 4, 8 and 16),
// while SQLite takes them one by one and leaves no gap.
TEST_F(Execucao, ChavesEmBlocoSaoAsDoGerador)
{
    Nutildb::CriarGerador("GEN_CODIGOBEM", 100);
    Nutildb::CriarGerador("GEN_ITEM", 0);
    std::vector<qint64> bens;
    std::vector<qint64> itens;
    {
        Nutildb::TnChavesEmBloco chaves;
        Nutildb::TnChavesEmBloco interno;
        for (int i = 0; i < 20; ++i) {
            bens.push_back(Nutildb::PegarProximaSequence(i % 2 ? "GEN_CODIGOBEM" : "gen_codigobem"));
            if (i % 4 == 0)
                itens.push_back(Nutildb::PegarProximaSequence("GEN_ITEM"));
        }
    }
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(bens[size_t(i)], 101 + i) << i;
    EXPECT_EQ(itens, (std::vector<qint64>{1, 2, 3, 4, 5}));
    const bool pg = nDMConexao().Dialeto().EhPostgreSQL();
    EXPECT_EQ(Nutildb::PegarProximaSequence("GEN_CODIGOBEM"), pg ? 132 : 121);
    EXPECT_EQ(Nutildb::PegarProximaSequence("GEN_ITEM"), pg ? 8 : 6);
}

// Answers kept for a run come from memory only for plain selects of the kept
// tables and the same values; a query that also reads another table (joined or
// listed with a comma) or locks rows asks the database each time; once the
// object ends every query asks again.
TEST_F(Execucao, RespostasGuardadasSoDasTabelasIndicadas)
{
    Nutildb::ExecutarSQLDireto("create table COPIA (CODIGOBEM BIGINT NOT NULL PRIMARY KEY, DESCRICAO VARCHAR(60))");
    Nutildb::ExecutarSQLDireto("insert into COPIA values (1, 'Mesa')");
    const QString bem = QStringLiteral("select DESCRICAO from BEM where CODIGOBEM = :C");
    const QList<QString> outras = {
        QStringLiteral("select B.DESCRICAO from BEM B join COPIA C on C.CODIGOBEM = B.CODIGOBEM where B.CODIGOBEM = :C"),
        QStringLiteral("select B.DESCRICAO from BEM B, COPIA C where C.CODIGOBEM = B.CODIGOBEM and B.CODIGOBEM = :C"),
        QStringLiteral("select DESCRICAO from COPIA where CODIGOBEM = :C"),
    };
    const auto mudar = [](const char *descricao) {
        Nutildb::ExecutarSQLDireto("update BEM set DESCRICAO = :D where CODIGOBEM = 1", {QString::fromLatin1(descricao)});
        Nutildb::ExecutarSQLDireto("update COPIA set DESCRICAO = :D where CODIGOBEM = 1", {QString::fromLatin1(descricao)});
    };
    {
        const Nutildb::TnRespostasGuardadas respostas({QStringLiteral("bem")});
        EXPECT_EQ(VexaTest::Linhas(bem, {1}), QStringLiteral("Mesa"));
        for (const QString &sql : outras)
            EXPECT_EQ(VexaTest::Linhas(sql, {1}), QStringLiteral("Mesa")) << sql.toStdString();
        mudar("Mesa nova");
        EXPECT_EQ(VexaTest::Linhas(bem, {1}), QStringLiteral("Mesa"));
        EXPECT_EQ(VexaTest::Linhas(bem, {2}), QStringLiteral("Cadeira"));
        for (const QString &sql : outras)
            EXPECT_EQ(VexaTest::Linhas(sql, {1}), QStringLiteral("Mesa nova")) << sql.toStdString();
        if (nDMConexao().Dialeto().EhPostgreSQL()) {
            nDMConexao().StartTransaction(1);
            EXPECT_EQ(VexaTest::Linhas(bem + QStringLiteral(" for update"), {1}), QStringLiteral("Mesa nova"));
            nDMConexao().RollBack(1);
        }
    }
    EXPECT_EQ(VexaTest::Linhas(bem, {1}), QStringLiteral("Mesa nova"));
}

// Row by row: the values typed as the caller reads them, NULL as 0, empty text
// or an invalid date, parameters by list or by name, an engine error raised.
TEST_F(Execucao, LeitorLinhaALinha)
{
    QStringList lidas;
    for (TLeitorSQL l("select CODIGOBEM, DESCRICAO, VALOR, DATAAQUISICAO, VALOR * 2, ALTERADO from BEM "
                      "where EMPRESA = :E or :E = 0 order by CODIGOBEM",
                      QVariantMap{{"e", 0}});
         l.Proxima();) {
        EXPECT_EQ(l.Colunas(), 6);
        lidas << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                     .arg(l.Inteiro(0))
                     .arg(l.Texto(1))
                     .arg(l.Real(2))
                     .arg(l.Data(3).toString(Qt::ISODate))
                     .arg(l.Real(4))
                     .arg(l.Nulo(3) ? 1 : 0)
                     .arg(l.Texto(5).isEmpty() ? 1 : 0);
    }
    EXPECT_EQ(lidas, QStringList({"1 Mesa 100.25 2024-01-15 200.5 0 1", "2 Cadeira 50 2024-02-01 100 0 1",
                                  "3 Torno 1000.5  2001 1 1"}));

    TLeitorSQL vazio("select CODIGOBEM from BEM where EMPRESA = :E", {99});
    EXPECT_FALSE(vazio.Proxima());
    EXPECT_FALSE(vazio.Proxima());
    // A whole number kept as a real reads truncated, as full results give it.
    TLeitorSQL conta("select count(*), sum(VALOR) from BEM");
    ASSERT_TRUE(conta.Proxima());
    EXPECT_EQ(conta.Inteiro(0), 3);
    EXPECT_EQ(conta.Inteiro(1), 1150);
    EXPECT_DOUBLE_EQ(conta.Real(1), 1150.75);
    EXPECT_THROW(TLeitorSQL("select * from TABELA_INEXISTENTE"), EnErroBanco);
}

// Dates down a column as they come: one repeated, one differing only in its day,
// month or year, and one coming back after a NULL; two columns of the same dates
// read alternately.
TEST_F(Execucao, LeitorDatasRepetidas)
{
    const QStringList datas = {"2026-01-30", "2026-01-30", "2026-01-31", "", "2026-01-31", "2026-02-28",
                               "2026-01-31", "2025-01-31"};
    for (int i = 0; i < datas.size(); ++i)
        Nutildb::ExecutarSQLDireto("insert into BEM (CODIGOBEM, EMPRESA, DATAAQUISICAO) values (:pCodigo, 30, :pData)",
                                   {100 + i, datas[i].isEmpty() ? QVariant(QMetaType(QMetaType::QDate))
                                                                : QVariant(QDate::fromString(datas[i], Qt::ISODate))});
    QStringList primeira, segunda;
    for (TLeitorSQL l("select DATAAQUISICAO, CODIGOBEM, DATAAQUISICAO from BEM where EMPRESA = 30 order by CODIGOBEM");
         l.Proxima();) {
        primeira << l.Data(0).toString(Qt::ISODate);
        segunda << l.Data(2).toString(Qt::ISODate);
    }
    EXPECT_EQ(primeira, datas);
    EXPECT_EQ(segunda, datas);
}

// One column read down its rows, its NULL test first: a NULL after a value and
// a value after a NULL each read as what the row holds.
TEST_F(Execucao, LeitorNulosDescendoAColuna)
{
    QStringList lidos;
    for (TLeitorSQL l(QStringLiteral("with recursive s(x) as (select 1 union all select x + 1 from s where x < 5) "
                                     "select case when x in (2, 3) then null else x * 10 end from s order by x"));
         l.Proxima();)
        lidos << (l.Nulo(0) ? QStringLiteral("-") : QString::number(l.Real(0)));
    EXPECT_EQ(lidos, QStringList({"10", "-", "-", "40", "50"}));
}

// A text read again runs its statement kept on the connection: a reader left
// half-way passes nothing of its place to the next, two readers of one text
// open at once (SQLite) step through rows of their own, and the driver's run of the
// text afterwards gives every row.
TEST_F(Execucao, LeitoresDoMesmoTexto)
{
    const QString sql = QStringLiteral("select CODIGOBEM from BEM where EMPRESA = :E or :E = 0 order by CODIGOBEM");
    {
        TLeitorSQL metade(sql, {0});
        EXPECT_EQ(Codigos(metade, 1), QStringLiteral("1"));
    }
    TLeitorSQL primeiro(sql, {0});
    EXPECT_EQ(Codigos(primeiro, 1), QStringLiteral("1"));
    // PostgreSQL reads one result at a time on a connection: there the second
    // reader waits for the first.
    if (nDMConexao().Dialeto().EhSQLite()) {
        TLeitorSQL segundo(sql, {0});
        EXPECT_EQ(Codigos(segundo, 9), QStringLiteral("1,2,3"));
    }
    EXPECT_EQ(Codigos(primeiro, 9), QStringLiteral("2,3"));
    TLeitorSQL outroValor(sql, {99});
    EXPECT_EQ(Codigos(outroValor, 9), QString());
    EXPECT_EQ(VexaTest::Linhas(sql, {0}), QStringLiteral("1\n2\n3"));
    EXPECT_THROW(TLeitorSQL semValores(sql, QVariantList{}), EnErro);
}

// A tree read level by level runs the reader's own text inside its loop: the
// run, as a query, as a command and as a reader of its own, leaves the reader
// where it was, and a failure read ahead for the reader is raised at its row.
TEST_F(Execucao, LeitorComOMesmoTextoDentroDoLaco)
{
    const QString sql = QStringLiteral("with recursive s(x) as (select 1 union all select x + 1 from s where x < :N) "
                                       "select x, 100 / (x - :Z) from s");
    QStringList lidos, dentro;
    // Bounded: a reader put back to its first row would loop for ever.
    for (TLeitorSQL l(sql, {5, 0}); lidos.size() < 10 && l.Proxima();) {
        const qint64 x = l.Inteiro(0);
        lidos << QString::number(x);
        dentro << QString::number(Nutildb::ConsultarSQL(sql, {x, 0}).Linhas.size());
        Nutildb::ExecutarSQLDireto(sql, {x, 0});
        TLeitorSQL filho(sql, {x, 0});
        dentro << Codigos(filho, 9);
    }
    EXPECT_EQ(lidos.join(QLatin1Char(',')), QStringLiteral("1,2,3,4,5"));
    EXPECT_EQ(dentro.join(QLatin1Char(' ')), QStringLiteral("1 1 2 1,2 3 1,2,3 4 1,2,3,4 5 1,2,3,4,5"));

    // SQLite divides by zero into NULL.
    if (!nDMConexao().Dialeto().EhPostgreSQL())
        return;
    lidos.clear();
    try {
        for (TLeitorSQL l(sql, {5, 4}); lidos.size() < 10 && l.Proxima();) {
            lidos << QString::number(l.Inteiro(0));
            Nutildb::ConsultarSQL(sql, {1, 0});
        }
        ADD_FAILURE() << "no division by zero";
    } catch (const EnErroBanco &e) {
        EXPECT_EQ(e.CodigoNativo(), QStringLiteral("22012")) << e.what();
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("division by zero"))) << e.what();
    }
    EXPECT_EQ(lidos.join(QLatin1Char(',')), QStringLiteral("1,2,3"));
    EXPECT_EQ(VexaTest::Linhas("select count(*) from BEM where CODIGOBEM > :C", {0}), QStringLiteral("3"));
}

// Every kind of column read through the reader gives what the driver's value
// gave, converted as before (a real truncated to an integer): values down a
// run of rows (rounding of reals and dates), signs, NULLs of each type, the
// forms the engine reads itself and those it leaves to the general conversion.
TEST_F(Execucao, LeitorLeComoODriver)
{
    const bool pg = nDMConexao().Dialeto().EhPostgreSQL();
    const QStringList colunas =
        pg ? QStringList{"x::int2", "x * 1000003::int4", "x::int8 * 100000000007", "(x * 1.01)::numeric(15,2)",
                         "(x / 7.0)::numeric(15,6)", "x / 3.0::float8", "(x / 9.0)::float4", "'NaN'::numeric",
                         "'-Infinity'::float8", "1e20::float8", "12345678901234567890.5::numeric",
                         "'txt ' || x", "'ação'::varchar", "'ab'::char(4)", "''::text", "' 42 '::text",
                         "'2024-01-15'::text", "'1.5e3'::text", "date '2024-02-27' + x", "'0044-03-15 BC'::date",
                         "'infinity'::date", "timestamp '2024-02-29 13:14:15.123456' + x * interval '7 hour'",
                         "timestamptz '2024-02-29 13:14:15+02'", "time '13:14:15'", "x > 0", "'\\x0102'::bytea",
                         "7::oid", "array[1, x]", "null::int8", "null::numeric", "null::date", "null::varchar",
                         "null::boolean", "null::timestamp"}
           : QStringList{"x", "x * 100000000007", "x * 1.01", "x / 7.0", "'txt ' || x", "'ação'", "''", "' 42 '",
                         "'1.5e3'", "date('2024-02-27', x || ' days')", "'2024-02-29 13:14:15.123'",
                         "x'0102'", "null"};
    const QString sql = QStringLiteral("with recursive s(x) as (select -3 union all select x + 1 from s where x < :Ate) "
                                       "select %1 from s where x >= :De")
                            .arg(colunas.join(QStringLiteral(", ")));
    // The driver's values first (a connection reads one result at a time on PostgreSQL).
    QList<QVariantList> valores;
    QStringList nomes;
    {
        QSqlQuery q(nDMConexao().Banco());
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        ASSERT_TRUE(q.exec(QString(sql).replace(QStringLiteral(":Ate"), QStringLiteral("40"))
                               .replace(QStringLiteral(":De"), QStringLiteral("-3"))))
            << q.lastError().text().toStdString();
        for (int i = 0; i < colunas.size(); ++i)
            nomes << q.record().fieldName(i);
        while (q.next()) {
            QVariantList linha;
            for (int i = 0; i < colunas.size(); ++i)
                linha << q.value(i);
            valores << linha;
        }
    }
    ASSERT_EQ(valores.size(), 44);
    // Twice, the second time on the statement kept on the connection.
    for (int vez = 0; vez < 2; ++vez) {
        TLeitorSQL l(sql, {40, -3});
        ASSERT_EQ(l.Colunas(), colunas.size());
        int linha = 0;
        for (; l.Proxima(); ++linha) {
            ASSERT_LT(linha, valores.size());
            for (int i = 0; i < colunas.size(); ++i) {
                const QVariant &v = valores[linha][i];
                const std::string onde = QStringLiteral("%1 (linha %2)").arg(colunas[i]).arg(linha).toStdString();
                EXPECT_EQ(l.Nome(i).toStdString(), nomes[i].toStdString()) << onde;
                EXPECT_EQ(l.Nulo(i), v.isNull()) << onde;
                double real = 0;
                NmapaLinha::Atribuir(real, v);
                EXPECT_EQ(QByteArray::number(l.Real(i), 'g', 17), QByteArray::number(real, 'g', 17)) << onde;
                qint64 inteiro = 0;
                if (v.metaType().id() == QMetaType::Double)
                    inteiro = std::isfinite(real) ? qint64(real) : l.Inteiro(i);
                else
                    NmapaLinha::Atribuir(inteiro, v);
                EXPECT_EQ(l.Inteiro(i), inteiro) << onde;
                QString texto;
                NmapaLinha::Atribuir(texto, v);
                EXPECT_EQ(l.Texto(i).toStdString(), texto.toStdString()) << onde;
                QDate data;
                NmapaLinha::Atribuir(data, v);
                EXPECT_EQ(l.Data(i).toString(Qt::ISODate).toStdString(), data.toString(Qt::ISODate).toStdString())
                    << onde;
            }
        }
        EXPECT_EQ(linha, valores.size());
    }
}

// Values bound as the driver binds them: the reader and the driver's run of
// the same text give the same row, whatever the type the engine gives the
// parameter (a real for an integer is rounded, for a text written out).
TEST_F(Execucao, LeitorVinculaComoODriver)
{
    struct Caso {
        const char *sql;
        QVariant valor;
    };
    const Caso casos[] = {
        {"select cast(CODIGOBEM as varchar) from BEM where CODIGOBEM = :P", 2.6},
        {"select cast(CODIGOBEM as varchar) from BEM where CODIGOBEM = :P", 2.0},
        {"select cast(CODIGOBEM as varchar) from BEM where CODIGOBEM = :P", qint64(3)},
        {"select cast(CODIGOBEM as varchar) from BEM where VALOR = :P", 100.25},
        {"select cast(CODIGOBEM as varchar) from BEM where DATAAQUISICAO = :P", QDate(2024, 2, 1)},
        {"select cast(CODIGOBEM as varchar) from BEM where DESCRICAO = :P", QStringLiteral("Torno")},
        {"select cast(count(*) as varchar) from BEM where DATAAQUISICAO = :P", QVariant(QMetaType(QMetaType::QDate))},
        {"select :P || 'z' from BEM where CODIGOBEM = 1", 1e-5},
        {"select :P || 'z' from BEM where CODIGOBEM = 1", 1.5e20},
        {"select :P || 'z' from BEM where CODIGOBEM = 1", QStringLiteral("O'Brien \\ ação")},
        {"select :P || 'z' from BEM where CODIGOBEM = 1", QString()},
        {"select cast(VALOR * :P as varchar) from BEM where CODIGOBEM = 1", 0.1},
        {"select cast(cast(:P as double precision) * 3 as varchar) from BEM where CODIGOBEM = 1", 0.1},
        {"select cast(:P + 1 as varchar) from BEM where CODIGOBEM = 1", true},
        {"select cast(cast(:P as timestamp) as varchar) from BEM where CODIGOBEM = 1",
         QDateTime(QDate(2025, 3, 1), QTime(10, 30, 5, 120))},
        {"select cast(length(cast(:P as bytea)) as varchar) from BEM where CODIGOBEM = 1", QByteArray("\x01\x00'\\", 4)},
    };
    for (const Caso &c : casos) {
        QStringList lidas;
        for (TLeitorSQL l(QString::fromLatin1(c.sql), {c.valor}); l.Proxima();)
            lidas << (l.Nulo(0) ? QStringLiteral("NULL") : l.Texto(0));
        QStringList esperadas;
        for (const QVariantList &linha : Nutildb::ConsultarSQL(QString::fromLatin1(c.sql), {c.valor}).Linhas)
            esperadas << (linha[0].isNull() ? QStringLiteral("NULL") : linha[0].toString());
        EXPECT_EQ(lidas.join(QLatin1Char('|')).toStdString(), esperadas.join(QLatin1Char('|')).toStdString())
            << c.sql << " " << c.valor.toString().toStdString();
        if (nDMConexao().Dialeto().EhPostgreSQL())
            EXPECT_FALSE(lidas.isEmpty()) << c.sql;
    }
}

// Failures raised with the engine's code, when the statement runs and after
// rows were read; a reader left half-way leaves the connection ready; another
// statement run while a reader has rows left (PostgreSQL reads one result at a
// time on a connection) leaves the reader its rows; a reader inside a
// transaction sees its rows.
TEST_F(Execucao, LeitorFalhasEConexaoLivre)
{
    const bool pg = nDMConexao().Dialeto().EhPostgreSQL();
    const QString serie = QStringLiteral("with recursive s(x) as (select 1 union all select x + 1 from s where x < 5000) ");
    struct Caso {
        QString sql;
        QVariantList valores;
        int linhas;   // read before the failure
        const char *codigoPG;
        bool soPG;    // SQLite compares a text with an integer and divides by zero into NULL
    };
    const QList<Caso> casos = {
        {"select * from TABELA_INEXISTENTE", {}, 0, "42P01", false},
        {"select * from TABELA_INEXISTENTE where A = :A", {1}, 0, "42P01", false},
        {"select CODIGOBEM from BEM where CODIGOBEM = :A", {"abc"}, 0, "22P02", true},
        {serie + "select 100 / (4000 - x) from s where x > :A", {0}, 3999, "22012", true},
    };
    for (const Caso &c : casos) {
        if (!pg && c.soPG)
            continue;
        int lidas = 0;
        try {
            for (TLeitorSQL l(c.sql, c.valores); l.Proxima();)
                ++lidas;
            ADD_FAILURE() << c.sql.toStdString();
        } catch (const EnErroBanco &e) {
            EXPECT_EQ(e.CodigoNativo(), pg ? QString::fromLatin1(c.codigoPG) : QStringLiteral("1")) << e.what();
        }
        EXPECT_EQ(lidas, c.linhas) << c.sql.toStdString();
        EXPECT_EQ(VexaTest::Linhas("select CODIGOBEM from BEM where CODIGOBEM = :C", {2}), QStringLiteral("2"));
    }

    const QString muitas = serie + QStringLiteral("select x from s where x >= :A");
    {
        TLeitorSQL metade(muitas, {1});
        EXPECT_EQ(Codigos(metade, 2), QStringLiteral("1,2"));
    }
    EXPECT_EQ(Nutildb::ExecutarSQLDireto("update BEM set EMPRESA = EMPRESA where CODIGOBEM = :C", {1}), 1);
    // Another statement while a reader has rows left.
    const std::function<void()> outros[] = {
        [] { Nutildb::ExecutarSQLDireto("update BEM set EMPRESA = EMPRESA where CODIGOBEM = :C", {1}); },
        [] { EXPECT_EQ(VexaTest::Linhas("select count(*) from BEM where CODIGOBEM > :C", {0}), QStringLiteral("3")); },
        [] {
            TLeitorSQL outro("select DESCRICAO from BEM where CODIGOBEM = :C", {2});
            ASSERT_TRUE(outro.Proxima());
            EXPECT_EQ(outro.Texto(0), QStringLiteral("Cadeira"));
        },
    };
    for (const auto &outro : outros) {
        TLeitorSQL l(muitas, {10});
        EXPECT_EQ(Codigos(l, 1), QStringLiteral("10"));
        outro();
        EXPECT_EQ(Codigos(l, 2), QStringLiteral("11,12"));
        EXPECT_EQ(VexaTest::Linhas("select count(*) from BEM where CODIGOBEM > :C", {1}), QStringLiteral("2"));
    }

    TnTransacao t;
    Nutildb::ExecutarSQLDireto("insert into BEM (CODIGOBEM, EMPRESA) values (:C, 40)", {9});
    TLeitorSQL naTransacao("select CODIGOBEM from BEM where EMPRESA = :E", {40});
    EXPECT_EQ(Codigos(naTransacao, 9), QStringLiteral("9"));
    t.RollBack();
    TLeitorSQL depois("select CODIGOBEM from BEM where EMPRESA = :E", {40});
    EXPECT_EQ(Codigos(depois, 9), QString());
}

TEST_F(Execucao, ErroBancoClassificaChaveDuplicada)
{
    struct Caso { const char *sql; int esperado; };
    const Caso casos[] = {
        {"insert into BEM (CODIGOBEM, EMPRESA) values (1, 10)", 1},
        {"insert into BEM (CODIGOBEM, EMPRESA) values (9, NULL)", 0},
        {"select * from TABELA_INEXISTENTE", 0},
    };
    Nutildb::ExecutarSQLDireto("create unique index UQBEM on BEM (DESCRICAO)");
    for (const auto &c : casos) {
        try {
            Nutildb::ExecutarSQLDireto(c.sql);
            ADD_FAILURE() << c.sql;
        } catch (const EnErro &e) {
            EXPECT_EQ(Nutildb::ErroBanco(e), c.esperado) << c.sql << ": " << e.what();
        }
    }
    try {
        Nutildb::ExecutarSQLDireto("insert into BEM (CODIGOBEM, EMPRESA, DESCRICAO) values (7, 1, :d)", {"Mesa"});
        ADD_FAILURE();
    } catch (const EnErro &e) {
        EXPECT_EQ(Nutildb::ErroBanco(e), 1) << e.what();
    }
    EXPECT_EQ(Nutildb::ErroBanco(EnErro("outro")), 0);
}

TEST_F(Execucao, DialetoReescritaEFuncoesNosDoisMotores)
{
    auto ler = [](const QString &expr) { return Nutildb::ConsultarSQL("select " + expr).Linhas.at(0).at(0); };
    // Decimal rounding half away from zero, also where binary error sits below the half.
    EXPECT_DOUBLE_EQ(ler("CAST(2.675 AS NUMERIC(15,2))").toDouble(), 2.68);
    EXPECT_DOUBLE_EQ(ler("cast(-1.005 as decimal(15, 2))").toDouble(), -1.01);
    EXPECT_DOUBLE_EQ(ler(Conexao().Dialeto().Arredondar("VALOR * 0.005", 2) + " from BEM where CODIGOBEM = 3").toDouble(), 5.0);
    EXPECT_EQ(ler("CAST('2024-05-06' AS DATE)").toDate(), QDate(2024, 5, 6));
    EXPECT_EQ(ler(Conexao().Dialeto().Truncar("'abcdef'", 3)).toString(), "abc");
    EXPECT_EQ(ler(Nutildb::ConcatenarSQL({"'a'", "'b'", "'c'"})).toString(), "abc");
    EXPECT_TRUE(ler(Nutildb::ConcatenarSQL({"'a'", "NULL"})).isNull());
    EXPECT_EQ(ler("UPPER('ação')").toString(), "AÇÃO");
    EXPECT_EQ(ler("LOWER('ÉDIÇÃO')").toString(), "édição");
    // LIKE is case-sensitive on both engines.
    EXPECT_EQ(ler("count(*) from BEM where DESCRICAO like 'mesa%'").toLongLong(), 0);
    EXPECT_EQ(ler("count(*) from BEM where DESCRICAO like 'Mesa%'").toLongLong(), 1);
    // DELETE with an alias.
    EXPECT_EQ(Nutildb::ExecutarSQLDireto("DELETE FROM BEM B WHERE B.EMPRESA = :e", {10}), 2);
    EXPECT_EQ(ler("count(*) from BEM " + Conexao().Dialeto().Limite(1)).toLongLong(), 1);
}

TEST_F(Execucao, AjudantesDeLeituraEEscrita)
{
    EXPECT_EQ(TnDMSQLDataSet::PegarValorCampo("BEM", "max(VALOR)", "EMPRESA = 10").toDouble(), 100.25);
    EXPECT_EQ(TnDMSQLDataSet::PegarValorCampo("BEM B", "B.DESCRICAO", "", "B.CODIGOBEM desc").toString(), "Torno");
    EXPECT_TRUE(TnDMSQLDataSet::PegarValorCampo("BEM", "DESCRICAO", "EMPRESA = 99").isNull());
    EXPECT_FALSE(TnDMSQLDataSet::PegarValoresCampos("BEM", "DESCRICAO, VALOR", "EMPRESA = 99").has_value());
    EXPECT_DOUBLE_EQ(TnDMSQLDataSet::PegarValorCampo("BEM", "coalesce(sum(VALOR), 0)", "EMPRESA = 99").toDouble(), 0);
    EXPECT_TRUE(TnDMSQLDataSet::PegarTemRegistro("BEM", "CODIGOBEM", "EMPRESA = 20"));
    EXPECT_FALSE(TnDMSQLDataSet::PegarTemRegistro("BEM", "EMPRESA = 30"));
    EXPECT_EQ(TnDMSQLDataSet::UpDateValorCampo("BEM", "VALOR", Nutil::ValorParaSQL(1.5), "EMPRESA = 10"), 2);
    EXPECT_EQ(TnDMSQLDataSet::PegarProximoCodigo("BEM", "CODIGOBEM", ""), 4);
    EXPECT_EQ(TnDMSQLDataSet::PegarProximoCodigo("BEM", "CODIGOBEM", "EMPRESA = 10", 0, 10), 12);
    EXPECT_EQ(TnDMSQLDataSet::PegarProximoCodigo("BEM", "CODIGOBEM", "EMPRESA = 77"), 1);
    EXPECT_EQ(VexaTest::ErroDe([] { TnDMSQLDataSet::PegarProximoCodigo("BEM", "CODIGOBEM", "", 3); }),
              VexaTest::Erro("Limite de códigos atingido"));

    TBlockCommand bloco(Conexao().TipoBanco());
    bloco.Add("update BEM set EMPRESA = :e where CODIGOBEM = :c", {30, 1});
    bloco.Add("  ");
    bloco.Add("delete from BEM where CODIGOBEM = :c", {2});
    EXPECT_EQ(bloco.Executar(), 2);
    EXPECT_EQ(TnDMSQLDataSet::PegarValorCampo("BEM", "count(*)", "").toLongLong(), 2);
}

TEST_F(Execucao, MergeUpsertInsereNovasEAtualizaOuMantemExistentes)
{
    Nutildb::ExecutarSQLDireto("create table COPIA (EMPRESA INTEGER NOT NULL, CODIGOBEM BIGINT NOT NULL, "
                               "DESCRICAO VARCHAR(60), PRIMARY KEY (EMPRESA, CODIGOBEM))");
    Nutildb::ExecutarSQLDireto("insert into COPIA values (50, 1, 'Antiga')");
    const QString select = "select cast(50 as integer) EMPRESA, T.CODIGOBEM, T.DESCRICAO from BEM T where T.EMPRESA = 10";
    TMergeUpsert m;
    m.getComum("COPIA", "DEST", "EMPRESA, CODIGOBEM, DESCRICAO", select, "ORI",
               "DEST.EMPRESA = ORI.EMPRESA and DEST.CODIGOBEM = ORI.CODIGOBEM ",
               "ORI.EMPRESA, ORI.CODIGOBEM, ORI.DESCRICAO");
    Nutildb::ExecutarSQLDireto(m.toSQL());
    EXPECT_EQ(TnDMSQLDataSet::PegarValorCampo("COPIA", "DESCRICAO", "CODIGOBEM = 1").toString(), "Antiga");
    EXPECT_EQ(TnDMSQLDataSet::PegarValorCampo("COPIA", "DESCRICAO", "CODIGOBEM = 2").toString(), "Cadeira");
    m.getMerge("DESCRICAO = ORI.DESCRICAO");
    Nutildb::ExecutarSQLDireto(m.toSQL());
    EXPECT_EQ(TnDMSQLDataSet::PegarValorCampo("COPIA", "DESCRICAO", "CODIGOBEM = 1").toString(), "Mesa");
    Nutildb::ExecutarSQLDireto("update BEM set DESCRICAO = 'Mesa nova' where CODIGOBEM = 1");
    m.getUpsert("DESCRICAO = EXCLUDED. DESCRICAO");
    Nutildb::ExecutarSQLDireto(m.toSQL());
    EXPECT_EQ(TnDMSQLDataSet::PegarValorCampo("COPIA", "DESCRICAO", "CODIGOBEM = 1").toString(), "Mesa nova");
    EXPECT_EQ(TnDMSQLDataSet::PegarValorCampo("COPIA", "count(*)", "").toLongLong(), 2);
}

// Statements kept prepared on the connection give what fresh ones give: the
// same text with other values, a typed null, and a failure that leaves the kept
// statement usable.
TEST_F(Execucao, ComandosPreparadosReusadosDaoOMesmoQueNovos)
{
    const QString consulta = QStringLiteral("select CODIGOBEM, DESCRICAO from BEM where EMPRESA = :E "
                                            "and (DATAAQUISICAO = :D or :D is null) order by CODIGOBEM");
    const QVariant semData(QMetaType(QMetaType::QDate));
    const QList<QVariantList> valores = {{10, semData}, {20, semData}, {10, QDate(2024, 2, 1)}, {30, semData}};
    QStringList novos;
    for (const QVariantList &v : valores)
        novos << VexaTest::Linhas(consulta, v);
    {
        for (int vez = 0; vez < 2; ++vez)
            for (qsizetype i = 0; i < valores.size(); ++i)
                EXPECT_EQ(VexaTest::Linhas(consulta, valores[i]), novos[i]) << vez << " " << i;
        const QString inserir = QStringLiteral("insert into BEM (CODIGOBEM, EMPRESA) values (:C, 30)");
        EXPECT_EQ(Nutildb::ExecutarSQLDireto(inserir, {4}), 1);
        EXPECT_THROW(Nutildb::ExecutarSQLDireto(inserir, {4}), EnErroBanco);
        EXPECT_EQ(Nutildb::ExecutarSQLDireto(inserir, {5}), 1);
        EXPECT_EQ(VexaTest::Linhas(consulta, valores[3]), QStringLiteral("4|null\n5|null"));
    }
    EXPECT_EQ(VexaTest::Linhas(consulta, valores[0]), novos[0]);
}

// A text is kept prepared on the connection from one call to the next (every
// run of every process finds it), yet follows the table when its shape
// changes, whichever way the change is run.
TEST_F(Execucao, ComandosGuardadosNaConexaoSeguemOEsquema)
{
    const QString todos = QStringLiteral("select * from BEM where EMPRESA = :E order by CODIGOBEM");
    const QString antes = VexaTest::Linhas(todos, {20});
    EXPECT_EQ(VexaTest::Linhas(todos, {20}), antes);
    nDMConexao().Executar(QStringLiteral("ALTER TABLE BEM ADD EXTRA INTEGER"));
    EXPECT_EQ(VexaTest::Linhas(todos, {20}), antes + QStringLiteral("|null"));
    Nutildb::ExecutarSQLDireto(QStringLiteral("ALTER TABLE BEM ADD OUTRA INTEGER"));
    EXPECT_EQ(VexaTest::Linhas(todos, {20}), antes + QStringLiteral("|null|null"));
}
