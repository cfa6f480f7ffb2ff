// Speed of the charge engine on generated assets with their charges stored: the
// whole schedule of every asset regenerated in one run (the company
// recalculation), also without the charge table's query indexes, and a
// regeneration from one month. SQLite in a temporary file by default; PostgreSQL when VEXA_DB
// (or --db) names a server: the run then works in a scratch database of its own,
// created beside the named one and dropped at the end. CargaEmMassa deletes the
// stored rows and writes those of a whole regeneration with the bulk insert
// alone: the reference, printed with the regeneration's time and ratio, and the
// same load in the regenerator's batches beside it. On
// PostgreSQL the server's CPU is printed apart (cpu_servidor_ms); reconstruidos
// tells whether the run built the indexes it does not read again at its end.
// RegerarParcela finds the share of the table's rows from which that rebuild pays
// (SQLite).
//
//   ./build/bin/VexaBenchRegerarEncargos [--bens=N]

#include "SqlExecucao.h"
#include "TVexaRegeradorEncargos.h"
#include "TnBulkInsert.h"
#include "TnDMConexao.h"
#include "TLeitorSQL.h"
#include "TnTransacao.h"
#include "VexaBenchBanco.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <ctime>
#include <optional>

namespace {

int GBens = 2000;
std::vector<qint64> GCodigos;

QDate D(int d, int m, int a) { return QDate(a, m, d); }

// Assets acquired over four years, each with one or two allocations, a fiscal
// configuration (10 % or 20 % a year) and a straight-line corporate one; one in
// five has a partial sale, one in ten a transfer.
void GerarBens(TnDMConexao &c, int n)
{
    using SqlExecucao::TComando;
    TnTransacao t(&c);
    TComando empresa(c, QStringLiteral("insert into CFGEMPRESAPAT (CODIGOEMPRESA, DATAINICIALEXERC, DATAFINALEXERC) "
                                       "values (1, :I, :F)"));
    empresa.Executar({D(1, 1, 2024), D(31, 12, 2024)});
    TComando bem(c, QStringLiteral("insert into PATBEM (CODIGOBEM, CODIGOEMPRESA, NUMEROBEM, ADICAO, DATAAQUISICAO, "
                                   "DATAINCORPORACAO, QUANTIDADE, VALOR, DESCRISAO) values (:B, 1, :B, 0, :D, :D, 1, :V, 'Bem')"));
    TComando alocacao(c, QStringLiteral("insert into PATBEMCONTACONTABIL (CODIGOBEMCONTACONTABIL, CODIGOORIGEM, "
                                        "CODIGOEMPRESA, CODIGOBEM, CODIGOESTAB, CONTACTB, DATAINICIAL, DATAFINAL, "
                                        "QUANTIDADE, VALOR, VALORSOCIETARIO) values (:A, :O, 1, :B, 1, :C, :DI, :DF, 1, :V, :V)"));
    alocacao.DeclararTipos({TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro,
                            TTipoValorSQL::Inteiro, TTipoValorSQL::Data, TTipoValorSQL::Data, TTipoValorSQL::Numero});
    TComando cfg(c, QStringLiteral("insert into PATCFGBEM (CODIGOCFGBEM, CODIGOEMPRESA, CODIGOBEM, TIPODEPRECIACAO, "
                                   "TIPOCONFIGURACAO, DATAINICIAL, VALORSOCIETARIO, VALORRESIDUAL, PERCENTUALENCARGO, "
                                   "VIDAUTIL) values (:C, 1, :B, :T, 1, :D, :VS, 0, :P, :V)"));
    TComando operacao(c, QStringLiteral("insert into PATCONTROLEOPERACAO (CODIGOCONTROLEOPERACAO, DATAOPERACAO) "
                                        "values (:O, :D)"));
    TComando baixa(c, QStringLiteral("insert into PATBAIXABEMCONTACONTABIL (CODIGOBAIXABEMCONTACONTABIL, "
                                     "CODIGOBEMCONTACONTABIL, DATABAIXA, QUANTIDADE, VALOR, TIPOBAIXA, SUMARIABAIXA, "
                                     "CODIGOCONTROLEBAIXA) values (:X, :A, :D, 1, :V, 3, 'Venda', :O)"));
    TComando transf(c, QStringLiteral("insert into PATTRANSFBEMCONTACONTABIL (CODIGOTRANSFBEMCONTACONTABIL, "
                                      "CODIGOEMPRESA, CODIGOCONTROLETRANSF, CODIGOBEMCONTACONTABIL, DATATRANSF, "
                                      "QUANTIDADE, VALOR, CONTACTB) values (:X, 1, :O, :A, :D, 1, 0, 2000)"));
    qint64 chave = 0;
    GCodigos.clear();
    for (int i = 1; i <= n; ++i) {
        const qint64 b = i;
        const QDate aquisicao = D(1 + i % 28, 1 + i % 12, 2020 + i % 4);
        const double valor = 1000.0 + (i % 97) * 137.31;
        bem.Executar({b, aquisicao, valor});
        const bool duas = i % 3 == 0;
        const double v1 = duas ? std::round(valor * 60) / 100 : valor;
        const qint64 a1 = ++chave, a2 = ++chave;
        const bool transfere = i % 10 == 0;
        const QDate dataTransf = aquisicao.addMonths(14);
        alocacao.Executar({a1, QVariant(QMetaType(QMetaType::LongLong)), b, 1000, aquisicao,
                           transfere ? QVariant(dataTransf) : QVariant(QMetaType(QMetaType::QDate)), v1});
        if (duas)
            alocacao.Executar({a2, QVariant(QMetaType(QMetaType::LongLong)), b, 1100, aquisicao,
                               QVariant(QMetaType(QMetaType::QDate)), valor - v1});
        if (transfere) {
            const qint64 a3 = ++chave;
            alocacao.Executar({a3, a1, b, 2000, dataTransf.addDays(1), QVariant(QMetaType(QMetaType::QDate)), v1});
            operacao.Executar({a3, dataTransf});
            transf.Executar({a3, a3, a1, dataTransf});
        }
        cfg.Executar({++chave, b, 1, aquisicao, 0, i % 2 ? 10 : 20, 0});
        cfg.Executar({++chave, b, 2, aquisicao, valor, 0, 60});
        if (i % 5 == 0) {
            const QDate dataBaixa = aquisicao.addMonths(20);
            operacao.Executar({++chave, dataBaixa});
            baixa.Executar({chave, a1, dataBaixa, std::round(v1 * 25) / 100, chave});
        }
        GCodigos.push_back(b);
    }
    t.Commit();
}

qint64 Contar(TnDMConexao &c)
{
    SqlExecucao::TComando q(c, QStringLiteral("select count(*) from PATENCCONTACONTABIL"));
    return q.Consultar({}).Linhas.first()[0].toLongLong();
}

// The indexes of the charge table that only queries read: the writers pay for
// them and need none.
const QStringList IndicesDeConsulta = {QStringLiteral("IX_PATENCCONTACONTABIL_4"),
                                       QStringLiteral("IX_PATENCCONTACONTABIL_5")};

// Mean wall time of one whole regeneration, and its CPU (every thread of the
// process, and the server's on PostgreSQL), for the figures printed beside the
// others.
double GRegerarTudoMs = 0;
double GRegerarTudoCpuMs = 0;

// The process's CPU (every thread) and the server's.
double CpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6 + CpuDoServidorMs();
}

// Every asset's whole schedule in one run over the stored history (the company
// recalculation: every row deleted and written again); each iteration rolls
// back. With `semIndices`, the query indexes are dropped first, for good (that
// benchmark runs last): what the writer costs without them.
void Regerar(benchmark::State &state, bool semIndices)
{
    TnDMConexao &c = nDMConexao();
    qint64 linhas = 0;
    bool reconstruidos = false;
    if (semIndices) {
        TnTransacao t(&c);
        for (const QString &indice : IndicesDeConsulta)
            c.Executar(QStringLiteral("drop index if exists ") + indice);
        t.Commit();
    }
    QElapsedTimer relogio;
    qint64 decorrido = 0;
    double cpu = 0;
    const double servidor = CpuDoServidorMs();
    for (auto _ : state) {
        TnTransacao t(&c);
        relogio.start();
        const double cpu0 = CpuMs();
        TVexaRegeradorEncargos regerador(&c);
        regerador.Regerar(GCodigos, QDate());
        linhas = regerador.LinhasGravadas();
        reconstruidos = regerador.IndicesReconstruidos();
        cpu += CpuMs() - cpu0;
        decorrido += relogio.nsecsElapsed();
        t.RollBack();
    }
    const double ms = double(decorrido) / 1e6 / double(state.iterations());
    cpu /= double(state.iterations());
    if (semIndices && GRegerarTudoMs > 0) {
        state.counters["custo_indices"] = GRegerarTudoMs / ms;
        state.counters["custo_indices_cpu"] = GRegerarTudoCpuMs / cpu;
    } else if (!semIndices) {
        GRegerarTudoMs = ms;
        GRegerarTudoCpuMs = cpu;
    }
    state.counters["bens/s"] = benchmark::Counter(double(GCodigos.size()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["linhas/s"] = benchmark::Counter(double(linhas), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["linhas"] = double(linhas);
    state.counters["cpu_servidor_ms"] = benchmark::Counter(CpuDoServidorMs() - servidor, benchmark::Counter::kAvgIterations);
    state.counters["reconstruidos"] = reconstruidos;
}

void RegerarTudo(benchmark::State &state)
{
    Regerar(state, false);
}

void RegerarTudoSemIndicesDeConsulta(benchmark::State &state)
{
    Regerar(state, true);
}

// From one month on, over the stored history (as after a change of settings);
// with the argument 1, a statement left open keeps the run from rebuilding the
// indexes (SQLite).
void RegerarDesdeUmMes(benchmark::State &state)
{
    TnDMConexao &c = nDMConexao();
    qint64 linhas = 0;
    bool reconstruidos = false;
    const double servidor = CpuDoServidorMs();
    for (auto _ : state) {
        TnTransacao t(&c);
        TVexaRegeradorEncargos regerador(&c);
        std::optional<TLeitorSQL> aberto;
        if (state.range(0) != 0) {
            aberto.emplace(QStringLiteral("select CODIGOBEM from PATBEM order by 1"), QVariantList(), &c);
            aberto->Proxima();
        }
        regerador.Regerar(GCodigos, D(15, 6, 2024));
        linhas = regerador.LinhasGravadas();
        reconstruidos = regerador.IndicesReconstruidos();
        aberto.reset();
        t.RollBack();
    }
    state.counters["bens/s"] = benchmark::Counter(double(GCodigos.size()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["linhas/s"] = benchmark::Counter(double(linhas), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["total"] = double(Contar(c));
    state.counters["reconstruidos"] = reconstruidos;
    state.counters["cpu_servidor_ms"] = benchmark::Counter(CpuDoServidorMs() - servidor, benchmark::Counter::kAvgIterations);
}

// The break-even of the index rebuild (SQLite): the whole schedules of the first
// share of the assets (the first argument, percent) regenerated with the charge
// table's indexes kept up to date row by row (second argument 0: a statement
// left open on the connection keeps the run from dropping them) and with every
// index the writer does not read dropped before and built again after (1), as a
// run that rebuilds does. parcela_linhas: the share of the table's rows the run
// rewrites; where the two times cross is the share from which rebuilding pays.
void RegerarParcela(benchmark::State &state)
{
    TnDMConexao &c = nDMConexao();
    if (!c.Dialeto().EhSQLite()) {
        state.SkipWithError("SQLite only: PostgreSQL always keeps its indexes");
        return;
    }
    const std::vector<qint64> bens(GCodigos.begin(),
                                   GCodigos.begin() + qsizetype(GCodigos.size() * size_t(state.range(0)) / 100));
    const bool reconstruir = state.range(1) != 0;
    SqlExecucao::TComando contar(c, QStringLiteral("select count(*) from PATENCCONTACONTABIL where CODIGOBEM <= :B"));
    const double parcela = double(contar.Consultar({bens.back()}).Linhas[0][0].toLongLong()) / double(Contar(c));
    const QList<QVariantList> adiaveis =
        SqlExecucao::TComando(c, QStringLiteral("select NAME, SQL from SQLITE_MASTER where TYPE = 'index' and "
                                                "TBL_NAME = 'PATENCCONTACONTABIL' and SQL is not null and "
                                                "NAME <> 'IX_PATENCCONTACONTABIL_1'"))
            .Consultar({})
            .Linhas;
    QElapsedTimer relogio;
    qint64 decorrido = 0;
    for (auto _ : state) {
        TnTransacao t(&c);
        relogio.start();
        if (reconstruir)
            for (const QVariantList &i : adiaveis)
                c.Executar(QStringLiteral("drop index ") + i[0].toString());
        {
            TLeitorSQL aberto(QStringLiteral("select CODIGOBEM from PATBEM order by 1"), QVariantList(), &c);
            aberto.Proxima();
            TVexaRegeradorEncargos(&c).Regerar(bens, QDate());
        }
        if (reconstruir)
            for (const QVariantList &i : adiaveis)
                c.Executar(i[1].toString());
        decorrido += relogio.nsecsElapsed();
        t.RollBack();
    }
    state.counters["parcela_linhas"] = parcela;
    state.counters["ms"] = double(decorrido) / 1e6 / double(state.iterations());
}

// The reference of the whole regeneration: over the same stored history, its
// rows deleted by one statement and the rows of a whole regeneration (keys
// included) written by the framework's bulk insert alone, in its own batches of
// 20,000 rows (argument 0). Printed beside it: the regeneration's own time, its
// ratio to this (razao: wall time; razao_cpu: the process's CPU and the
// server's) and the ratio it should stay under (meta, SQLite: the rebuild of the
// indexes makes the regeneration cheaper than a load that keeps them).
// With the argument 1 the same rows go in the batches the regenerator writes
// (20,000 rows and the rest of the last asset's, one bulk insert sized to each
// batch): razao_lotes, its ratio to the reference, stays near 1 unless the bulk
// insert's cost per row grows with the batch.
double GCargaMs = 0, GCargaCpuMs = 0;

void CargaEmMassa(benchmark::State &state)
{
    TnDMConexao &c = nDMConexao();
    const QList<TLinhasTabela> linhas = LinhasEscritasPor(
        [&c] { TVexaRegeradorEncargos(&c).Regerar(GCodigos, QDate()); }, {QStringLiteral("PATENCCONTACONTABIL")});
    const TLinhasTabela &t0 = linhas[0];
    // Where each batch ends: as the regenerator flushes, after the asset whose
    // rows bring the batch to its size (CODIGOBEM is the second column).
    const int colunaBem = int(t0.Colunas.indexOf(QStringLiteral("CODIGOBEM")));
    std::vector<qsizetype> fins;
    if (state.range(0) != 0) {
        qsizetype inicio = 0;
        for (qsizetype i = 0; i < t0.Linhas.size(); ++i) {
            const bool ultimaDoBem =
                i + 1 == t0.Linhas.size() || t0.Linhas[i + 1][colunaBem] != t0.Linhas[i][colunaBem];
            if (ultimaDoBem && (i + 1 - inicio >= TVexaRegeradorEncargos::LinhasPorDescarga || i + 1 == t0.Linhas.size())) {
                fins.push_back(i + 1);
                inicio = i + 1;
            }
        }
    } else {
        fins.push_back(t0.Linhas.size());
    }
    QElapsedTimer relogio;
    qint64 decorrido = 0;
    double cpu = 0;
    const double servidor = CpuDoServidorMs();
    for (auto _ : state) {
        relogio.start();
        const double cpu0 = CpuMs();
        TnTransacao t(&c);
        SqlExecucao::TComando(c, QStringLiteral("delete from PATENCCONTACONTABIL where CODIGOBEM > 0")).Executar({});
        qsizetype inicio = 0;
        for (const qsizetype fim : fins) {
            TnBulkInsert insercao(t0.Tabela, t0.Colunas, &c,
                                  state.range(0) != 0 ? int(fim - inicio) : TVexaRegeradorEncargos::LinhasPorDescarga);
            for (qsizetype i = inicio; i < fim; ++i)
                insercao.Adicionar(t0.Linhas[i]);
            insercao.Finalizar();
            inicio = fim;
        }
        cpu += CpuMs() - cpu0;
        decorrido += relogio.nsecsElapsed();
        t.RollBack();
    }
    const double ms = double(decorrido) / 1e6 / double(state.iterations());
    cpu /= double(state.iterations());
    state.counters["linhas"] = double(t0.Linhas.size());
    state.counters["cpu_servidor_ms"] = benchmark::Counter(CpuDoServidorMs() - servidor, benchmark::Counter::kAvgIterations);
    if (state.range(0) == 0) {
        GCargaMs = ms;
        GCargaCpuMs = cpu;
        if (GRegerarTudoMs > 0) {
            state.counters["regerar_ms"] = GRegerarTudoMs;
            state.counters["razao"] = GRegerarTudoMs / ms;
            state.counters["razao_cpu"] = GRegerarTudoCpuMs / cpu;
            if (c.Dialeto().EhSQLite())
                state.counters["meta"] = 0.75;
        }
    } else {
        state.counters["lotes"] = double(fins.size());
        if (GCargaMs > 0) {
            state.counters["razao_lotes"] = ms / GCargaMs;
            state.counters["razao_lotes_cpu"] = cpu / GCargaCpuMs;
        }
    }
}

BENCHMARK(RegerarTudo)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(RegerarDesdeUmMes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(CargaEmMassa)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(RegerarParcela)
    ->ArgsProduct({{5, 10, 15, 20, 25, 30, 40, 50}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
// Last: its indexes dropped stay dropped.
BENCHMARK(RegerarTudoSemIndicesDeConsulta)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    IniciarBenchmark(argc, argv, {{QStringLiteral("--bens"), &GBens}});

    {
        TBancoDeMedida banco(app.arguments(), QStringLiteral("encargos"));
        GerarBens(banco.Conexao(), GBens);
        {
            // The stored history every regeneration runs over.
            TnTransacao t(&banco.Conexao());
            TVexaRegeradorEncargos(&banco.Conexao()).Regerar(GCodigos, QDate());
            t.Commit();
        }
        RodarBenchmarks(banco, GBens);
    }
    return 0;
}
