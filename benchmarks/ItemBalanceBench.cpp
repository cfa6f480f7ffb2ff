// Speed of the item charge balance by ledger account for one year, over
// generated items with twelve months of charges, against its reference: one
// statement reading the item and charge rows it sums, to the end.
// SQLite in a temporary file by default; PostgreSQL when VEXA_DB (or --db)
// names a server.
//
//   ./build/bin/VexaBenchItemBalance [--itens=N]

#include "Npacotes.h"
#include "TnDMConexao.h"
#include "VexaBenchBanco.h"
#include "VexaBenchProcesso.h"

#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>

namespace {

int GItens = 100000;

void SaldoEncargoConta(benchmark::State &state)
{
    MedirPorNome(state, QStringLiteral("TVexaDPGerarSaldoEncargoCtb"),
                 {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/12/2025"},
                  {"pRelacionarEstab", "2"}, {"pTotalizarSintetica", "1"}, {"pListarMovimentoZero", "0"}},
                 QStringLiteral("nClientDataSet"));
    state.counters["itens/s"] = benchmark::Counter(double(GItens), benchmark::Counter::kIsIterationInvariantRate);
}

// The reference: the items and their charges up to the final date, read once.
void Leitura(benchmark::State &state)
{
    MedirLeitura(state,
                 QStringLiteral("select P.CODIGOPATRIMONIOOBJCTB, P.CONTACTB, P.CODIGOESTAB, P.VALORENCARGOACUM, "
                                "P.VALORPATRIMONIO, E.DATAINICIAL, E.VALORENCARGO from PATRIMONIOOBJCTB P join "
                                "PATRIMONIOENCCTB E on E.CODIGOEMPRESA = P.CODIGOEMPRESA and E.CODIGOPATRIMONIOOBJCTB = "
                                "P.CODIGOPATRIMONIOOBJCTB where P.CODIGOEMPRESA = 1 and E.DATAINICIAL <= :F"),
                 {QDate(2025, 12, 31)}, 6);
}

BENCHMARK(SaldoEncargoConta)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(Leitura)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    IniciarBenchmark(argc, argv, {{QStringLiteral("--itens"), &GItens}});
    Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
    {
        TBancoDeMedida banco(app.arguments(), QStringLiteral("saldoencargoitens"));
        GerarItensComEstrutura(banco.Conexao(), GItens, 12, false);
        RodarBenchmarks(banco, GItens);
    }
    return 0;
}
