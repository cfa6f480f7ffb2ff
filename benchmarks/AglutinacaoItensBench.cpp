// Speed of the item merge and of its cancellation on generated items: N items
// (10,000 by default) of a company merged into one new item (their merge
// write-offs, checks and links set-wise), then the merge cancelled, against the
// reference (CargaEmMassa): the rows the merge writes, by the bulk insert
// alone, committed. SQLite in a temporary file by default; PostgreSQL when
// VEXA_DB (or --db) names a server.
//
//   ./build/bin/VexaBenchAglutinacaoItens [--itens=N]

#include "TnDMConexao.h"
#include "TnTransacao.h"
#include "VexaAglutinacaoItens.h"
#include "VexaBenchBanco.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <numeric>

namespace {

int GItens = 10000;

VexaAglutinacaoItens::TNovoItem NovoItem()
{
    VexaAglutinacaoItens::TNovoItem n;
    n.Empresa = 1;
    n.Estab = 1;
    n.Data = QDate(2026, 2, 20);
    n.ContaCtb = 201;
    n.CentroCusto = 10;
    n.LocalFisico = 20;
    n.Descricao = QStringLiteral("Itens aglutinados");
    n.Valor = 1;
    return n;
}

std::vector<qint64> Fontes()
{
    std::vector<qint64> f(static_cast<size_t>(GItens));
    std::iota(f.begin(), f.end(), 1);
    return f;
}

qint64 Aglutinar()
{
    return VexaAglutinacaoItens::Aglutinar(NovoItem(), Fontes());
}

void Cancelar(qint64 item)
{
    VexaAglutinacaoItens::CancelarAglutinacao(1, item, [](int, const QString &) {});
}

void Aglutinacao(benchmark::State &state)
{
    for (auto _ : state) {
        const qint64 item = Aglutinar();
        state.PauseTiming();
        Cancelar(item);
        state.ResumeTiming();
    }
    state.counters["itens"] = double(GItens);
}

void CancelamentoDaAglutinacao(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 item = Aglutinar();
        state.ResumeTiming();
        Cancelar(item);
    }
    state.counters["itens"] = double(GItens);
}

// The reference: the rows the merge writes, by the bulk insert alone,
// committed as the merge commits them.
void CargaEmMassa(benchmark::State &state)
{
    QList<TLinhasTabela> linhas;
    qint64 item = 0;
    {
        TnTransacao t(&nDMConexao());
        item = Aglutinar();
        const QString novo = QStringLiteral("CODIGOPATRIMONIOOBJCTB = %1").arg(item);
        linhas << LerLinhasTabela(QStringLiteral("PATRIMONIOOBJ"), QStringLiteral("CODIGOPATRIMONIOOBJ = %1").arg(item))
               << LerLinhasTabela(QStringLiteral("PATRIMONIOOBJCTB"), novo)
               << LerLinhasTabela(QStringLiteral("PATRIMONIOOBJCCUSTO"), novo)
               << LerLinhasTabela(QStringLiteral("PATRIMONIOOBJLFISICO"), novo)
               << LerLinhasTabela(QStringLiteral("PATRIMONIOOBJBAIXA"))
               << LerLinhasTabela(QStringLiteral("PATRIMONIOOBJGRUPO"));
        t.RollBack();
    }
    // The generated items have no write-offs nor links of their own.
    MedirCargaConfirmada(state, linhas, [item] {
        TnDMConexao &c = nDMConexao();
        c.Executar(QStringLiteral("delete from PATRIMONIOOBJBAIXA"));
        c.Executar(QStringLiteral("delete from PATRIMONIOOBJCTB where CODIGOPATRIMONIOOBJCTB = %1").arg(item));
        c.Executar(QStringLiteral("delete from PATRIMONIOOBJ where CODIGOPATRIMONIOOBJ = %1").arg(item));
    });
}

BENCHMARK(Aglutinacao)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(CancelamentoDaAglutinacao)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(CargaEmMassa)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    IniciarBenchmark(argc, argv, {{QStringLiteral("--itens"), &GItens}});
    {
        TBancoDeMedida banco(app.arguments(), QStringLiteral("aglutinacaoitens"));
        GerarItensComAlocacoes(banco.Conexao(), GItens);
        RodarBenchmarks(banco, GItens);
    }
    return 0;
}
