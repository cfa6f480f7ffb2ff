// Speed of the charge percentage generator on generated items: the grid loaded
// for every active item of a company (N items over five accounts) and saved
// with "Sim" for all, through the percentages module with its checks, against
// its reference (CargaEmMassa): the same PATRIMONIOOBJPERC rows by the bulk
// insert alone. The save reads the calculated periods and the items' dates
// once, not per row.
// SQLite in a temporary file by default; PostgreSQL when VEXA_DB (or --db)
// names a server.
//
//   ./build/bin/VexaBenchPercentuaisEncargo [--itens=N]

#include "Ndireito.h"
#include "Npacotes.h"
#include "Nprocesso.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "TResultadoSQL.h"
#include "SqlExecucao.h"
#include "TnDMPowerParamGrid.h"
#include "TnDMConexao.h"
#include "TnPowerParam.h"
#include "TnTransacao.h"
#include "VexaBenchBanco.h"
#include "VexaBenchProcesso.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

int GItens = 100000;

// Loads the grid and saves "Sim" for every item; gives the rows inserted.
int Gerar()
{
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPAjustarPorcEncargo"));
    auto &p = *qobject_cast<TnDMPowerParamGrid *>(dm.get());
    PreencherPainel(p, {{"pCodigoEmpresa", "1"}, {"pContaContabil", "201..205"}, {"pDataInicial", "01/03/2026"},
                        {"pDataFinal", "31/12/2026"}, {"pPercentual", "30"}});
    Nprocesso::ExecutarProcesso(p);
    p.actGravarExecute(nullptr);
    return int(Nutildb::ConsultarSQL(QStringLiteral("select count(*) from PATRIMONIOOBJPERC")).Linhas.value(0).value(0)
                   .toLongLong());
}

void GerarPercentuais(benchmark::State &state)
{
    int incluidos = 0;
    for (auto _ : state) {
        incluidos = Gerar();
        state.PauseTiming();
        TnTransacao t(&nDMConexao());
        SqlExecucao::TComando(nDMConexao(), QStringLiteral("delete from PATRIMONIOOBJPERC")).Executar({});
        t.Commit();
        state.ResumeTiming();
    }
    state.counters["linhas"] = incluidos;
    state.counters["linhas/s"] = benchmark::Counter(double(incluidos), benchmark::Counter::kIsIterationInvariantRate);
}

// The reference: the rows of one save, by the bulk insert alone.
void CargaEmMassa(benchmark::State &state)
{
    MedirCargaEmMassa(state, LinhasEscritasPor([] { Gerar(); }, {QStringLiteral("PATRIMONIOOBJPERC")}));
}

BENCHMARK(GerarPercentuais)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(CargaEmMassa)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return MedirSobreItens(argc, argv, GItens,
                           {.Banco = QStringLiteral("percentuaisencargo"),
                            .Pacotes = {QStringLiteral("VexaPk"), QStringLiteral("VexaPkPb")},
                            .Gerar = [](TnDMConexao &c) { GerarItensGerados(c, GItens, 5); }});
}
