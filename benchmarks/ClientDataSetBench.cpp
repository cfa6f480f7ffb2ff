// Time and memory of the in-memory dataset on generated rows, no database:
// filling 100,000 rows of a query's usual mix (keys, amounts, texts, dates)
// through the fast load, ordering them on an index, reading every value, and
// the heap the rows hold (bytes per row, from the allocator's count).
//
//   ./build/bin/VexaBenchClientDataSet [--linhas=N]

#include "TnClientDataSet.h"

#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>
#include <vector>

namespace {

// Row count for every benchmark in this file; main replaces the default 100,000 with the value of
// --linhas= before any benchmark runs.
int GLinhas = 100000;

// Builds an empty dataset with ten fields whose order and types match, value for value, the rows
// Encher loads: three large integers, two sized strings, a date, three floats and a second date.
std::unique_ptr<TnClientDataSet> Vazio()
{
    auto ds = std::make_unique<TnClientDataSet>();
    TnFieldDefs *d = ds->FieldDefs();
    d->Add(QStringLiteral("CODIGOEMPRESA"), ftLargeint);
    d->Add(QStringLiteral("CODIGOBEM"), ftLargeint);
    d->Add(QStringLiteral("CODIGOESTAB"), ftLargeint);
    d->Add(QStringLiteral("CONTACTB"), ftString, 20);
    d->Add(QStringLiteral("DESCRICAO"), ftString, 60);
    d->Add(QStringLiteral("DATAAQUISICAO"), ftDate);
    d->Add(QStringLiteral("VALORAQUISICAO"), ftFloat);
    d->Add(QStringLiteral("VALORENCARGO"), ftFloat);
    d->Add(QStringLiteral("TAXA"), ftFloat);
    d->Add(QStringLiteral("BAIXA"), ftDate);
    return ds;
}

void Encher(TnClientDataSet &ds, int linhas)
{
    ds.IniciarCarga();
    // For i = 7 with 100,000 rows the row is 1, 99,993, 2, "202", "Bem gerado 7", 2020-01-08,
    // 1007.0, 10.5, 10.0 and a null BAIXA; CODIGOBEM falls from linhas to 1, so the rows are
    // loaded in reverse key order.
    for (int i = 0; i < linhas; ++i)
        ds.CarregarLinha({qint64(1), qint64(linhas - i), qint64(1 + i % 2), QStringLiteral("2%1").arg(i % 5, 2, 10, QLatin1Char('0')),
                          QStringLiteral("Bem gerado %1").arg(i), QDate(2020, 1, 1).addDays(i % 1500),
                          1000.0 + i, double(i % 97) * 1.5, 10.0, QVariant()});
    // Closes the load opened by IniciarCarga; every CarregarLinha call sits between the two.
    ds.FinalizarCarga();
}

// Each iteration builds and fills a new dataset, so the time includes the field definitions;
// uordblks is glibc's count of heap bytes in use, and its growth while ds is still alive is the
// memory the rows hold, e.g. 25,000,000 bytes over 100,000 rows reports 250 bytes per row.
void Carga(benchmark::State &state)
{
    size_t bytes = 0;
    for (auto _ : state) {
        const size_t antes = mallinfo2().uordblks;
        auto ds = Vazio();
        Encher(*ds, GLinhas);
        bytes = mallinfo2().uordblks - antes;
        // Keeps the filled dataset from being optimised away.
        benchmark::DoNotOptimize(ds->RecordCount());
    }
    state.counters["linhas"] = GLinhas;
    state.counters["bytes_por_linha"] = double(bytes) / GLinhas;
}

// The dataset is filled once outside the timed loop; each iteration orders the rows on three
// fields, positions on the first and clears the index names, so the next iteration orders from
// scratch again.
void Ordem(benchmark::State &state)
{
    auto ds = Vazio();
    Encher(*ds, GLinhas);
    for (auto _ : state) {
        ds->SetIndexFieldNames(QStringLiteral("CODIGOESTAB;CONTACTB;CODIGOBEM"));
        ds->First();
        ds->SetIndexFieldNames(QString());
    }
    state.counters["linhas"] = GLinhas;
}

// The fields are looked up before the loop, so only navigation and value conversion are timed.
void Percurso(benchmark::State &state)
{
    auto ds = Vazio();
    Encher(*ds, GLinhas);
    TnField *valor = ds->FieldByName(QStringLiteral("VALORAQUISICAO"));
    TnField *conta = ds->FieldByName(QStringLiteral("CONTACTB"));
    TnField *data = ds->FieldByName(QStringLiteral("DATAAQUISICAO"));
    for (auto _ : state) {
        double soma = 0;
        qint64 n = 0;
        for (ds->First(); !ds->Eof(); ds->Next()) {
            soma += valor->AsFloat();
            // Text length plus day of month forces both the string and the date conversion on
            // every row.
            n += conta->AsString().size() + data->AsDate().day();
        }
        benchmark::DoNotOptimize(soma);
        benchmark::DoNotOptimize(n);
    }
    state.counters["linhas"] = GLinhas;
}

// Three fixed iterations, since each one loads the full row count.
BENCHMARK(Carga)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Ordem)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Percurso)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// Arguments starting with "--linhas=" (nine characters, so "--linhas=5000" gives 5000) are taken
// out before benchmark::Initialize sees argv; all others pass through.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::vector<char *> args;
    for (int i = 0; i < argc; ++i)
        if (QByteArray(argv[i]).startsWith("--linhas="))
            GLinhas = QByteArray(argv[i]).mid(9).toInt();
        else
            args.push_back(argv[i]);
    int n = int(args.size());
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
