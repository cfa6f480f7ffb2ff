// Speed of the item posting run on generated items: one month (January 2025)
// of charges posted per item (TIPOCONTABILIZACAO 2) with cost centres in use,
// stored in the journal, the run driven by class name as vexa-job drives it and
// undone after each iteration, against its reference (CargaEmMassa): the
// LCTOCTB and LCTOGER rows the run writes, written by the bulk insert alone.
// SQLite in a temporary file by default; PostgreSQL when VEXA_DB (or --db)
// names a server.
//
//   ./build/bin/VexaBenchItemPosting [--itens=N]

#include "Nprocesso.h"
#include "TnDMConexao.h"
#include "TnTransacao.h"
#include "VexaBenchBanco.h"
#include "VexaBenchProcesso.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

int GItens = 100000;

void Contabilizar()
{
    const Nprocesso::TExecucaoPorNome r = Nprocesso::ExecutarPorNome(
        QStringLiteral("TVexaDPContabilizar"),
        {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/01/2025"}, {"pContabilizar", "2"},
         {"pTipoContabilizar", "2"}, {"pCodigoEstab", "1..2"}, {"pArquivo", "itens.txt"}, {"pOrigem", "0"},
         {"pConferencia", "0"}});
    if (r.Status != 0)
        throw std::runtime_error(QString(r.Erro + r.Mensagens).toStdString());
}

// The whole run inside a transaction rolled back afterwards.
void Contabilizacao(benchmark::State &state)
{
    for (auto _ : state) {
        auto t = std::make_unique<TnTransacao>(&nDMConexao());
        try {
            Contabilizar();
        } catch (const std::exception &e) {
            state.SkipWithError(e.what());
            return;
        }
        state.PauseTiming();
        t->RollBack();
        state.ResumeTiming();
    }
    state.counters["itens/s"] = benchmark::Counter(double(GItens), benchmark::Counter::kIsIterationInvariantRate);
}

// The reference: the journal rows of the run, written by the bulk insert alone.
void CargaEmMassa(benchmark::State &state)
{
    MedirCargaEmMassa(state, LinhasEscritasPor(Contabilizar, {QStringLiteral("LCTOCTB"), QStringLiteral("LCTOGER")}));
}

BENCHMARK(Contabilizacao)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(CargaEmMassa)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime()->MeasureProcessCPUTime();

} // namespace

int main(int argc, char **argv)
{
    return MedirSobreItens(argc, argv, GItens,
                           {.Banco = QStringLiteral("contabilizacaoitens"),
                            .Pacotes = {QStringLiteral("VexaPk")},
                            .ModoJobs = true,
                            .Gerar = [](TnDMConexao &c) {
                                GerarItensComEstrutura(c, GItens, 1, true);
                                GerarContabilizacaoItensEstrutura(c);
                            }});
}
