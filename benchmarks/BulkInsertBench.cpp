// Rows per second of the bulk-insert helper for 13-column rows, compared with one
// prepared insert per row, on the database of VEXA_DB (a temporary SQLite file
// when unset). Each run writes inside one transaction and rolls it back.

#include "Nutildb.h"
#include "TnBulkInsert.h"
#include "TnDMConexao.h"
#include "TnSQLDataSet.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The column order must match both the value order in Linha and the CREATE TABLE in main.
const QStringList GColunas = {"CODIGOEMPRESA", "CODIGOBEM", "SEQ", "DATAINICIAL", "DATAFINAL", "CONTACTB",
                              "VALOR", "VALORACUM", "TAXA", "TIPO", "HISTORICO", "CODIGOUSUARIO", "ALTERADO"};

// Builds row i. The dates, the timestamp and the twelve texts are built once, so each call only
// varies a few numbers. For example, i = 13 gives SEQ 1, CONTACTB 11694, VALOR 1247.56, TIPO 1 and
// "Encargo do mês 2".
QVariantList Linha(qint64 i)
{
    static const QVariant inicio(QDate(2024, 1, 1)), fim(QDate(2024, 1, 31)),
        alterado(QDateTime(QDate(2024, 2, 1), QTime(10, 0)));
    // The lambda runs once, on the first call, and builds the month texts 1 to 12.
    static const QVariantList historicos = [] {
        QVariantList l;
        for (int m = 0; m < 12; ++m)
            l << QStringLiteral("Encargo do mês %1").arg(m + 1);
        return l;
    }();
    return {1, i, int(i % 12), inicio, fim, 11681 + i % 50, 1234.56 + double(i % 100), 98765.43, 0.0833333,
            int(i % 3), historicos[i % 12], 7, alterado};
}

// Writes n rows per iteration, and Finalizar sits inside the timed loop. Each iteration is rolled
// back, so BENCH13 starts empty every time.
void BulkInsert(benchmark::State &state)
{
    const qint64 n = state.range(0);
    for (auto _ : state) {
        nDMConexao().StartTransaction(1);
        TnBulkInsert b("BENCH13", GColunas);
        for (qint64 i = 0; i < n; ++i)
            b.Adicionar(Linha(i));
        b.Finalizar();
        nDMConexao().RollBack(1);
    }
    // Items per second are counted as rows written, n per iteration.
    state.SetItemsProcessed(state.iterations() * n);
}

// Prepares the insert once per iteration, then sets the 13 parameters and executes once per row,
// inside a transaction that is rolled back.
void InsertPreparadoPorLinha(benchmark::State &state)
{
    const qint64 n = state.range(0);
    QStringList marcas;
    // One named mark per column, ":p" plus the column name, in GColunas order.
    for (const QString &c : GColunas)
        marcas << ":p" + c;
    for (auto _ : state) {
        nDMConexao().StartTransaction(1);
        TnSQLDataSet q;
        q.SetCommandText("insert into BENCH13 (" + GColunas.join(", ") + ") values (" + marcas.join(", ") + ")");
        q.Prepare();
        for (qint64 i = 0; i < n; ++i) {
            const QVariantList l = Linha(i);
            // Parameters are set by position k, which relies on the marks having the same order as
            // Linha's values.
            for (int k = 0; k < l.size(); ++k)
                q.Params(k).SetValue(l[k]);
            q.ExecSQL();
        }
        nDMConexao().RollBack(1);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// The cost of making the rows alone, to read the others against.
void SoGerarLinhas(benchmark::State &state)
{
    const qint64 n = state.range(0);
    for (auto _ : state)
        for (qint64 i = 0; i < n; ++i)
            benchmark::DoNotOptimize(Linha(i));
    state.SetItemsProcessed(state.iterations() * n);
}

// Each of the three cases handles 100000 rows per iteration.
BENCHMARK(SoGerarLinhas)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BulkInsert)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(InsertPreparadoPorLinha)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The temporary directory and the SQLite file in it are removed when main returns.
    QTemporaryDir dir;
    // An empty or unset VEXA_DB falls back to a SQLite file in the temporary directory.
    QString config = qEnvironmentVariable("VEXA_DB");
    if (config.isEmpty())
        config = "sqlite:" + dir.path() + "/bench.db";
    TnDMConexao conexao(config, TAberturaBanco::Criar);
    // Made current so that nDMConexao() in the cases reaches this connection.
    conexao.TornarAtual();
    // Dropped first, so a table left over from an interrupted run does not make the CREATE fail.
    conexao.Executar("DROP TABLE IF EXISTS BENCH13");
    conexao.Executar("CREATE TABLE BENCH13 (CODIGOEMPRESA INTEGER, CODIGOBEM BIGINT, SEQ INTEGER, DATAINICIAL DATE, "
                     "DATAFINAL DATE, CONTACTB BIGINT, VALOR NUMERIC(15,2), VALORACUM NUMERIC(15,2), "
                     "TAXA DOUBLE PRECISION, TIPO SMALLINT, HISTORICO VARCHAR(100), CODIGOUSUARIO INTEGER, "
                     "ALTERADO TIMESTAMP)");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Removes the table again, which matters when VEXA_DB names a server that outlives the run.
    conexao.Executar("DROP TABLE BENCH13");
    return 0;
}
