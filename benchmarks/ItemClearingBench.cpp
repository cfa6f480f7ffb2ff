// Speed of the clearing of items on generated items: every item of a company
// of N items (each with its header, one cost-centre and one location row, none
// derived from another or charged) deleted by the process driven by class name,
// each iteration undone, against its reference (CargaEmMassa): the rows the
// clearing deletes, written by the bulk insert alone.
// SQLite in a temporary file by default; PostgreSQL when VEXA_DB (or --db)
// names a server.
//
//   ./build/bin/VexaBenchItemClearing [--itens=N]

#include "Ndialogs.h"
#include "Npacotes.h"
#include "Nprocesso.h"
#include "Nutilform.h"
#include "TnDMConexao.h"
#include "TnDMPowerParam.h"
#include "TnPowerParam.h"
#include "TnTransacao.h"
#include "VexaBenchBanco.h"
#include "VexaBenchProcesso.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

int GItens = 100000;

// The user says "Sim" to the backup question.
class TSim : public TnResponder {
public:
    int Perguntar(const TnPergunta &) override { return 0; }
    std::optional<QString> PedirTexto(const TnPedidoTexto &) override { return std::nullopt; }
    int ExibirModal(const TnPedidoModal &) override { return mrCancel; }
};

void LimparItens()
{
    TSim sim;
    TnResponderInstalado instalado(&sim);
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPLimparPatrimonioObjPat"));
    auto *p = qobject_cast<TnDMPowerParam *>(dm.get());
    PreencherPainel(*p, {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/12/2026"}});
    Nprocesso::ExecutarConduzido(*p);
}

// The whole clearing inside a transaction rolled back afterwards.
void Limpeza(benchmark::State &state)
{
    for (auto _ : state) {
        auto t = std::make_unique<TnTransacao>(&nDMConexao());
        LimparItens();
        state.PauseTiming();
        t->RollBack();
        state.ResumeTiming();
    }
    state.counters["itens/s"] = benchmark::Counter(double(GItens), benchmark::Counter::kIsIterationInvariantRate);
}

// The reference: the rows the clearing deletes, written by the bulk insert alone.
void CargaEmMassa(benchmark::State &state)
{
    QList<TLinhasTabela> tabelas;
    for (const char *tabela : {"PATRIMONIOOBJ", "PATRIMONIOOBJCTB", "PATRIMONIOOBJCCUSTO", "PATRIMONIOOBJLFISICO"})
        tabelas << LerLinhasTabela(QLatin1String(tabela));
    {
        // Written into empty tables, as they were before the generated rows.
        TnTransacao t(&nDMConexao());
        LimparItens();
        MedirCargaEmMassa(state, tabelas);
        t.RollBack();
    }
}

BENCHMARK(Limpeza)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(CargaEmMassa)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return MedirSobreItens(argc, argv, GItens,
                           {.Banco = QStringLiteral("limpezaitens"),
                            .Pacotes = {QStringLiteral("VexaPk"), QStringLiteral("VexaPkPb")},
                            .Gerar = [](TnDMConexao &c) { GerarItensComAlocacoes(c, GItens); }});
}
