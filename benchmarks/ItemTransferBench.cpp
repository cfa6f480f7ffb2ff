// Speed of the item transfer between physical locations on generated items:
// 2,000 total transfers, each driven by class name in its own transaction,
// spread over a company of N items (each with its header, one cost-centre row
// and one location row), against its reference (CargaEmMassa): the rows those
// transfers write, by the bulk insert alone. Each transfer reads its item, its
// write-offs and allocations in a fixed number of statements: the time per
// transfer should not grow with the company's items.
// SQLite in a temporary file by default; PostgreSQL when VEXA_DB (or --db)
// names a server. TransacaoVazia and LinhaPorTransacao give the floor of one
// commit per transfer.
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

namespace
{

int GItens = 100000;
int GTransferencias = 2000;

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
    for (auto _ : state) {
        for (int k = 0; k < GTransferencias; ++k)
            Transferir(ItemDaTransferencia(k));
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
    for (auto _ : state) {
        for (const QVariantList &l : linhas.Linhas) {
            TnTransacao t(&c);
            SqlExecucao::ComandoGuardado(c, sql)->Executar(l);
            t.Commit();
        }
        state.PauseTiming();
        TnTransacao t(&c);
        SqlExecucao::TComando(c, QStringLiteral("delete from PATRIMONIOOBJLFISICO where ") + NOVAS).Executar({});
        t.Commit();
        state.ResumeTiming();
    }
    state.counters["tempo/linha"] = benchmark::Counter(double(linhas.Linhas.size()),
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}

BENCHMARK(TransferenciasTotais)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(CargaEmMassa)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(TransacaoVazia)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(LinhaPorTransacao)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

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
