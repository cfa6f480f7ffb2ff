// Speed of the residual value change query over generated assets, one in ten
// of them changed once in 2026 (a closed configuration, the new one and the
// change row): the query by name over the year, against its reference
// (LeituraDireta), one SELECT of the rows it reads, read to the end.
// SQLite in a temporary file by default; PostgreSQL when VEXA_DB (or --db)
// names a server.
//
//   ./build/bin/VexaBenchConsultaCustoAtribuido [--bens=N]

#include "NesquemaAtualizacao.h"
#include "Npacotes.h"
#include "Nutilform.h"
#include "SqlExecucao.h"
#include "TLeitorSQL.h"
#include "TnBulkInsert.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnDMPowerParamGrid.h"
#include "TnPowerParam.h"
#include "TnTransacao.h"
#include "VexaBenchBanco.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace
{

// Number of generated assets, replaced by --bens through IniciarBenchmark.
int GBens = 100000;
// Counts the change rows GerarAlteracoes writes and serves as their key; Consulta turns it into a
// rate.
int GAlteracoes = 0;

// Writes company 1 and, per asset, one allocation, its configurations and, for every tenth asset,
// one change row, all in one transaction committed at the end.
void GerarAlteracoes(TnDMConexao &c, int n)
{
    TnTransacao t(&c);
    SqlExecucao::TComando(c, QStringLiteral("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Empresa')"))
        .Executar({});
    TnBulkInsert bem(QStringLiteral("PATBEM"), ColunasBemGerado(), &c);
    TnBulkInsert alocacao(QStringLiteral("PATBEMCONTACONTABIL"), ColunasAlocacaoGerada(), &c);
    // The configuration columns plus DATAFINAL, so each row added to cfg carries twelve values
    // with the end date last.
    QStringList colunasCfg = ColunasConfiguracaoGerada();
    colunasCfg << QStringLiteral("DATAFINAL");
    TnBulkInsert cfg(QStringLiteral("PATCFGBEM"), colunasCfg, &c);
    TnBulkInsert alteracao(
        QStringLiteral("PATREAVALIACAO"),
        {"CODIGOREAVALIACAO", "CODIGOCFGBEM", "DATA", "VALORANTIGO", "VALORNOVO", "VALORRESIDUALENCARGO"}, &c);
    // One key sequence shared by all configuration rows: two per asset, three when the asset is
    // changed.
    qint64 codigoCfg = 0;
    for (int i = 1; i <= n; ++i) {
        const qint64 b = i;
        // For i = 13 the acquisition is 2023-02-14 and the value 1000 + 13 × 137.31 = 2785.03.
        const QDate aquisicao(2023, 1 + i % 12, 1 + i % 28);
        const double valor = 1000.0 + (i % 97) * 137.31;
        bem.Adicionar({b, 1, b, 0, aquisicao, aquisicao, 1.0, valor, QStringLiteral("Bem")});
        alocacao.Adicionar({b, 1, b, 1 + i % 2, 1000 + i % 5, aquisicao, 1.0, valor, valor});
        cfg.Adicionar({++codigoCfg, 1, b, 1, 1, aquisicao, 0.0, 0.0, 10.0, 0, 0.0, QVariant()});
        // True for i = 10, 20, 30 …, so 100,000 assets give 10,000 changes.
        const bool altera = i % 10 == 0;
        // For i = 10 the change falls on 2026-11-01 and the closed configuration ends on
        // 2026-10-31.
        const QDate data(2026, 1 + i % 12, 1);
        // Key of the type 2 configuration written next; the change row points at it, not at its
        // replacement.
        const qint64 antiga = ++codigoCfg;
        cfg.Adicionar({antiga, 1, b, 2, 1, aquisicao, valor, 0.0, 0.0, 120, 0.0,
                       altera ? QVariant(data.addDays(-1)) : QVariant()});
        if (!altera)
            continue;
        // The replacement configuration of the same type, starting on the change date.
        cfg.Adicionar({++codigoCfg, 1, b, 2, 1, data, valor, 100.0, 0.0, 60, 0.0, QVariant()});
        // For i = 10 the value is 2373.10 and VALORRESIDUALENCARGO is 593.275.
        alteracao.Adicionar({qint64(++GAlteracoes), antiga, data, valor, valor, valor / 4});
    }
    // Every bulk insert is finished before the generators are adjusted and the transaction
    // committed.
    for (TnBulkInsert *x : {&bem, &alocacao, &cfg, &alteracao})
        x->Finalizar();
    NesquemaAtualizacao::AjustarGeradores(c);
    t.Commit();
}

// The query of 2026 by name; its rows are counted.
void Consulta(benchmark::State &state)
{
    // The module is created by name inside the loop, so its creation counts in each timed run.
    int linhas = 0;
    for (auto _ : state) {
        TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPConsultaCustoAtribuido"));
        auto *p = qobject_cast<TnDMPowerParamGrid *>(dm.get());
        p->Param(QStringLiteral("pDataInicial"))->SetAsDate(QDate(2026, 1, 1));
        p->Param(QStringLiteral("pDataFinal"))->SetAsDate(QDate(2026, 12, 31));
        p->Executar();
        linhas = p->nClientDataSet->RecordCount();
    }
    state.counters["linhas"] = linhas;
    // kIsIterationInvariantRate multiplies the change count by the iterations and divides by the
    // elapsed time, giving changes handled per second.
    state.counters["alteracoes/s"] =
        benchmark::Counter(double(GAlteracoes), benchmark::Counter::kIsIterationInvariantRate);
}

// The reference: the same rows by one SELECT, each value read.
void LeituraDireta(benchmark::State &state)
{
    // The second PATCFGBEM join finds, for the closed configuration, the later configuration key
    // of the same depreciation type.
    int linhas = 0;
    for (auto _ : state) {
        linhas = 0;
        for (TLeitorSQL r(
                 QStringLiteral(
                     "select B.CODIGOEMPRESA, CC.CODIGOESTAB, F.CODIGOBEM, B.DESCRISAO, CC.CONTACTB, R.DATA, "
                     "C.VIDAUTIL, "
                     "R.VALORNOVO, C.VALORRESIDUAL, R.VALORRESIDUALENCARGO from PATREAVALIACAO R "
                     "join PATCFGBEM F on F.CODIGOCFGBEM = R.CODIGOCFGBEM join PATBEM B on B.CODIGOBEM = F.CODIGOBEM "
                     "join PATBEMCONTACONTABIL CC on CC.CODIGOBEM = F.CODIGOBEM "
                     "join PATCFGBEM C on C.CODIGOBEM = F.CODIGOBEM and C.CODIGOCFGBEM > F.CODIGOCFGBEM "
                     "and C.TIPODEPRECIACAO = F.TIPODEPRECIACAO where R.DATA between :I and :F"),
                 QVariantList{QDate(2026, 1, 1), QDate(2026, 12, 31)});
             r.Proxima();) {
            // The integer columns are summed so every one of them is read.
            benchmark::DoNotOptimize(r.Inteiro(0) + r.Inteiro(1) + r.Inteiro(2) + r.Inteiro(4) + r.Inteiro(6));
            benchmark::DoNotOptimize(r.Texto(3));
            benchmark::DoNotOptimize(r.Data(5));
            benchmark::DoNotOptimize(r.Real(7) + r.Real(8) + r.Real(9));
            ++linhas;
        }
    }
    state.counters["linhas"] = linhas;
}

BENCHMARK(Consulta)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(LeituraDireta)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    IniciarBenchmark(argc, argv, {{QStringLiteral("--bens"), &GBens}});
    Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
    {
        TBancoDeMedida banco(app.arguments(), QStringLiteral("custoatribuido"));
        GerarAlteracoes(banco.Conexao(), GBens);
        // Gives the PostgreSQL planner statistics for the freshly loaded tables before timing.
        if (banco.PostgreSQL())
            banco.Conexao().Executar(QStringLiteral("analyze"));
        // The block ends here, so the measuring database is destroyed before main returns.
        RodarBenchmarks(banco, GBens);
    }
    return 0;
}
