// Speed of the item transfer between physical locations on generated items:
// 2,000 total transfers, each driven by class name in its own transaction,
// spread over a company of N items (each with its header, one cost-centre row
// and one location row), against its reference (CargaEmMassa): the rows those
// transfers write, by the bulk insert alone. Each transfer reads its item, its
// write-offs and allocations in a fixed number of statements: the time per
// transfer should not grow with the company's items.
// SQLite in a temporary file by default; PostgreSQL when VEXA_DB (or --db)
// names a server. TransacaoVazia and LinhaPorTransacao give the floor of one
// commit per transfer; LinhaPorTransacao, run after TransferenciasTotais,
// reports the transfer's wall time and CPU (every client thread and the
// server's backend) against it (razao_tempo, razao_cpu), the goal being 5x at
// any size. Measure on two cores, the server pinned to the same two.
//
//   ./build/bin/VexaBenchItemTransfer [--itens=N] [--transferencias=N]

#include "Npacotes.h"
#include "Nprocesso.h"
#include "Nutilform.h"
#include "SqlExecucao.h"
#include "TnDMConexao.h"
#include "TnDMPowerParam.h"
#include "TnPowerParam.h"
#include "TnTransacao.h"
#include "VexaBenchBanco.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>

namespace
{

int GItens = 100000;
int GTransferencias = 2000;

// Wall time and CPU, in microseconds, of the units of work measured so far:
// the CPU of every thread of the client and of the server's backend.
struct TCusto {
    double Tempo = 0;
    double Cpu = 0;
    qint64 Unidades = 0;

    template <class F>
    void Medir(qint64 unidades, F &&f)
    {
        const auto inicio = std::chrono::steady_clock::now();
        const double cpu = CpuDoProcessoUs() + CpuDoServidorMs() * 1000;
        f();
        Cpu += CpuDoProcessoUs() + CpuDoServidorMs() * 1000 - cpu;
        Tempo += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - inicio).count();
        Unidades += unidades;
    }
    double TempoPorUnidade() const { return Unidades ? Tempo / double(Unidades) : 0; }
    double CpuPorUnidade() const { return Unidades ? Cpu / double(Unidades) : 0; }

    static double CpuDoProcessoUs()
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
    }
};

// The transfers' cost, for LinhaPorTransacao's ratios.
TCusto GTransferencia;

qint64 ItemDaTransferencia(int k)
{
    return 1 + qint64(k) * (GItens / GTransferencias);
}

// The item's whole quantity to location 26 on 16/02/2026, driven by class name.
void Transferir(qint64 item)
{
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPTransfPatObjLFisico"));
    auto *p = qobject_cast<TnDMPowerParam *>(dm.get());
    PreencherPainel(*p, {{"pCodigoEmpresa", "1"},
                         {"pCodigoPatrimonioObjCtb", QString::number(item)},
                         {"pTipoTransf", "1"},
                         {"pDataTransf", "16/02/2026"},
                         {"pCodigoLocalFisico", "26"}});
    Nprocesso::ExecutarConduzido(*p);
}

const QString NOVAS = QStringLiteral("DATALCTOPAT = '2026-02-16'");

QList<TLinhasTabela> LinhasDasTransferencias()
{
    QList<TLinhasTabela> tabelas;
    TnTransacao t(&nDMConexao());
    for (int k = 0; k < GTransferencias; ++k)
        Transferir(ItemDaTransferencia(k));
    tabelas << LerLinhasTabela(QStringLiteral("PATRIMONIOOBJLFISICO"), NOVAS);
    t.RollBack();
    return tabelas;
}

void TransferenciasTotais(benchmark::State &state)
{
    GTransferencia = TCusto();
    for (auto _ : state) {
        GTransferencia.Medir(GTransferencias, [] {
            for (int k = 0; k < GTransferencias; ++k)
                Transferir(ItemDaTransferencia(k));
        });
        state.PauseTiming();
        TnTransacao t(&nDMConexao());
        SqlExecucao::TComando(nDMConexao(), QStringLiteral("delete from PATRIMONIOOBJLFISICO where ") + NOVAS)
            .Executar({});
        t.Commit();
        state.ResumeTiming();
    }
    state.counters["transferencias/s"] =
        benchmark::Counter(double(GTransferencias), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["tempo/transferencia"] = benchmark::Counter(
        double(GTransferencias), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["cpu_us/transferencia"] = GTransferencia.CpuPorUnidade();
}

void CargaEmMassa(benchmark::State &state)
{
    MedirCargaEmMassa(state, LinhasDasTransferencias());
}

// The floors of a run that commits on its own: an empty transaction on the same
// connection, and the same rows inserted one per transaction by a statement
// kept prepared (each iteration's rows removed untimed).
void TransacaoVazia(benchmark::State &state)
{
    TnDMConexao &c = nDMConexao();
    for (auto _ : state) {
        c.StartTransaction();
        c.Commit();
    }
}

void LinhaPorTransacao(benchmark::State &state)
{
    const TLinhasTabela linhas = LinhasDasTransferencias().value(0);
    QStringList marcas;
    for (int i = 0; i < linhas.Colunas.size(); ++i)
        marcas << QStringLiteral(":P%1").arg(i);
    const QString sql = QStringLiteral("insert into %1 (%2) values (%3)")
                            .arg(linhas.Tabela, linhas.Colunas.join(QStringLiteral(", ")),
                                 marcas.join(QStringLiteral(", ")));
    TnDMConexao &c = nDMConexao();
    TCusto linha;
    for (auto _ : state) {
        linha.Medir(linhas.Linhas.size(), [&] {
            for (const QVariantList &l : linhas.Linhas) {
                TnTransacao t(&c);
                SqlExecucao::ComandoGuardado(c, sql)->Executar(l);
                t.Commit();
            }
        });
        state.PauseTiming();
        TnTransacao t(&c);
        SqlExecucao::TComando(c, QStringLiteral("delete from PATRIMONIOOBJLFISICO where ") + NOVAS).Executar({});
        t.Commit();
        state.ResumeTiming();
    }
    state.counters["tempo/linha"] = benchmark::Counter(double(linhas.Linhas.size()),
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
    state.counters["cpu_us/linha"] = linha.CpuPorUnidade();
    if (GTransferencia.Unidades > 0) {
        state.counters["razao_tempo"] = GTransferencia.TempoPorUnidade() / linha.TempoPorUnidade();
        state.counters["razao_cpu"] = GTransferencia.CpuPorUnidade() / linha.CpuPorUnidade();
    }
}

// CPU: every thread of the client; the server's beside it in the counters.
BENCHMARK(TransferenciasTotais)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(CargaEmMassa)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(TransacaoVazia)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(LinhaPorTransacao)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime()->MeasureProcessCPUTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    IniciarBenchmark(argc, argv,
                     {{QStringLiteral("--itens"), &GItens}, {QStringLiteral("--transferencias"), &GTransferencias}});
    Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
    Npacotes::CarregarPacote(QStringLiteral("VexaPkPb"));
    {
        TBancoDeMedida banco(app.arguments(), QStringLiteral("transferenciaitens"));
        GerarItensComAlocacoes(banco.Conexao(), GItens);
        RodarBenchmarks(banco, GItens);
    }
    return 0;
}
