// Speed of the item write-off on generated items: 1,000 partial write-offs by
// quantity, each driven by class name in its own transaction as the item
// movements drive it, spread over a company of N items (each with its header,
// one cost-centre row and one location row, acquired in January so that the
// charge up to the write-off date runs the item charge calculator twice), one
// in twenty of the others already written off in January and, on PostgreSQL,
// the statistics gathered, as in a company in use; against its reference
// (CargaEmMassa): the rows those write-offs write, by
// the bulk insert alone. Run at two sizes: the time per write-off should not
// grow with the company's items.
// SQLite in a temporary file by default; PostgreSQL when VEXA_DB (or --db)
// names a server.
//
//   ./build/bin/VexaBenchBaixaItens [--itens=N] [--baixas=N]

#include "Npacotes.h"
#include "Nprocesso.h"
#include "Nutilform.h"
#include "SqlExecucao.h"
#include "TnBulkInsert.h"
#include "TnDMConexao.h"
#include "TnDMPowerParam.h"
#include "TnPowerParam.h"
#include "TnTransacao.h"
#include "VexaBenchBanco.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

int GItens = 100000;
int GBaixas = 1000;

// The date of the runs' write-offs (the company's earlier ones are of January).
const char *const DataDasBaixas = "2026-02-16";

// The items written off: spread over the company's codes.
qint64 ItemDaBaixa(int k)
{
    return 1 + qint64(k) * (GItens / GBaixas);
}

// 3 of an item's 10 units sold on 16/02/2026, driven by class name.
void Baixar(qint64 item)
{
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPBaixarPatObjCtb"));
    auto *p = qobject_cast<TnDMPowerParam *>(dm.get());
    PreencherPainel(*p, {{"pCodigoEmpresa", "1"}, {"pCodigoPatrimonioObjCtb", QString::number(item)},
                         {"pTipoBaixa", "1"}, {"pBaixa", "2"}, {"pQuantidade", "3"}, {"pDataBaixa", "16/02/2026"}});
    Nprocesso::ExecutarConduzido(*p);
}

// The rows the write-offs write: taken from a run that is then undone.
QList<TLinhasTabela> LinhasDasBaixas()
{
    QList<TLinhasTabela> tabelas;
    TnTransacao t(&nDMConexao());
    for (int k = 0; k < GBaixas; ++k)
        Baixar(ItemDaBaixa(k));
    const QString novos = QStringLiteral("CODIGOPATRIMONIOOBJCTB > %1").arg(GItens);
    tabelas << LerLinhasTabela(QStringLiteral("PATRIMONIOOBJCTB"), novos)
            << LerLinhasTabela(QStringLiteral("PATRIMONIOOBJCCUSTO"), novos)
            << LerLinhasTabela(QStringLiteral("PATRIMONIOOBJLFISICO"), novos)
            << LerLinhasTabela(QStringLiteral("PATRIMONIOOBJBAIXA"),
                               QStringLiteral("DATABAIXA = '%1'").arg(QLatin1String(DataDasBaixas)));
    t.RollBack();
    return tabelas;
}

// The write-offs, each in its own transaction (the process's bracket);
// undone afterwards so that the reference finds the tables as they were.
void BaixasParciais(benchmark::State &state)
{
    for (auto _ : state) {
        for (int k = 0; k < GBaixas; ++k)
            Baixar(ItemDaBaixa(k));
        state.PauseTiming();
        TnTransacao t(&nDMConexao());
        const QString novos = QStringLiteral(" where CODIGOPATRIMONIOOBJCTB > %1").arg(GItens);
        for (const char *tabela : {"PATRIMONIOOBJCCUSTO", "PATRIMONIOOBJLFISICO", "PATRIMONIOOBJCTB"})
            SqlExecucao::TComando(nDMConexao(), QStringLiteral("delete from ") + QLatin1String(tabela) + novos).Executar({});
        const QString dasBaixas =
            QStringLiteral(" from PATRIMONIOOBJBAIXA where DATABAIXA = '%1'").arg(QLatin1String(DataDasBaixas));
        SqlExecucao::TComando(nDMConexao(), QStringLiteral("update PATRIMONIOOBJCTB set BAIXADO = '0' where "
                                                           "CODIGOPATRIMONIOOBJCTB in (select CODIGOPATRIMONIOOBJCTB")
                                                + dasBaixas + QStringLiteral(")"))
            .Executar({});
        SqlExecucao::TComando(nDMConexao(), QStringLiteral("delete") + dasBaixas).Executar({});
        t.Commit();
        state.ResumeTiming();
    }
    state.counters["baixas/s"] = benchmark::Counter(double(GBaixas), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["tempo/baixa"] =
        benchmark::Counter(double(GBaixas), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The reference: the same rows written by the bulk insert alone.
void CargaEmMassa(benchmark::State &state)
{
    MedirCargaEmMassa(state, LinhasDasBaixas());
}

BENCHMARK(BaixasParciais)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(CargaEmMassa)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    IniciarBenchmark(argc, argv, {{QStringLiteral("--itens"), &GItens}, {QStringLiteral("--baixas"), &GBaixas}});
    Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
    Npacotes::CarregarPacote(QStringLiteral("VexaPkPb"));
    {
        TBancoDeMedida banco(app.arguments(), QStringLiteral("baixaitens"));
        GerarItensComAlocacoes(banco.Conexao(), GItens);
        BaixarItensEmJaneiro(banco.Conexao(), GItens, 20);
        if (banco.PostgreSQL())
            banco.Conexao().Executar(QStringLiteral("analyze"));
        RodarBenchmarks(banco, GItens);
    }
    return 0;
}
