// Speed of the asset model's posting on generated assets (two books, one
// allocation each, the month's charges of both books): the month's generation
// against one read of the charge rows it reads, storing a per-item month, and
// the posting run's whole work on the month (clear, generate, store), against
// the bulk load of the same rows. SQLite in a temporary file by default;
// PostgreSQL when VEXA_DB (or --db) names a server.
//
//   ./build/bin/VexaBenchPosting [--bens=N]

#include "Nutildb.h"
#include "TResultadoSQL.h"
#include "TVexaRespositorioContabilizacao.h"
#include "TVexaServicoContabilizacao.h"
#include "TnBulkInsert.h"
#include "TnDMConexao.h"
#include "TnTransacao.h"
#include "VexaBenchBanco.h"
#include "VexaLancamento.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

int GBens = 100000;
const QDate GMes(2026, 1, 1);

void GerarBens(int n)
{
    TnTransacao t;
    Nutildb::ExecutarSQLDireto(QStringLiteral("insert into CFGEMPRESAPAT (CODIGOEMPRESA, DATAINICIALEXERC, "
                                              "DATAFINALEXERC) values (1, :I, :F)"),
                               {QDate(2026, 1, 1), QDate(2026, 12, 31)});
    Nutildb::ExecutarSQLDireto(QStringLiteral("insert into PATTABELACTB (CODIGOEMPRESA, CONTACTB, DESCRISAO) values "
                                              "(1, 2011, 'Máquinas')"));
    int seq = 0;
    for (const auto &[tipo, natureza, conta, regra] :
         {std::tuple{"LF", 1, 501, "VlrEnc"}, std::tuple{"LF", -1, 301, "VlrEnc"},
          std::tuple{"LS", 1, 502, "VlrEncSoc"}, std::tuple{"LS", -1, 302, "VlrEncSoc"}})
        Nutildb::ExecutarSQLDireto(
            QStringLiteral("insert into PATTABELACTBLCTO (CODIGOEMPRESA, CONTACTB, SEQ, TIPOLANCAMENTO, NATUREZA, "
                           "CONTACTBLCTO, CODIGOHISTCTB, COMPLHISTCTB, REGRAVALORLCTOCTB) values (1, 2011, :S, :T, :N, "
                           ":C, 1, 'Depreciação [DESCRBEM] [COMPET]', :R)"),
            {++seq, QString::fromLatin1(tipo), natureza, conta, QString::fromLatin1(regra)});
    TnBulkInsert bens(QStringLiteral("PATBEM"),
                      {"CODIGOBEM", "CODIGOEMPRESA", "NUMEROBEM", "ADICAO", "DATAAQUISICAO", "DATAINCORPORACAO",
                       "QUANTIDADE", "VALOR", "DESCRISAO", "TIPOLANCAMENTOCONTABIL"});
    TnBulkInsert alocacoes(QStringLiteral("PATBEMCONTACONTABIL"),
                           {"CODIGOBEMCONTACONTABIL", "CODIGOEMPRESA", "CODIGOBEM", "CODIGOESTAB", "CONTACTB",
                            "CODIGOCENTROCUSTO", "DATAINICIAL", "QUANTIDADE", "VALOR"});
    TnBulkInsert cfgs(QStringLiteral("PATCFGBEM"), {"CODIGOCFGBEM", "CODIGOEMPRESA", "CODIGOBEM", "TIPODEPRECIACAO",
                                                    "TIPOCONFIGURACAO", "DATAINICIAL", "VALORSOCIETARIO"});
    TnBulkInsert encargos(QStringLiteral("PATENCCONTACONTABIL"),
                          {"CODIGOENCCONTACONTABIL", "CODIGOBEM", "CODIGOEMPRESA", "CODIGOESTAB", "CONTACTB",
                           "CODIGOCENTROCUSTO", "DATAINICIAL", "DATAFINAL", "VALOR", "TIPOENCARGO", "TIPODEPRECIACAO",
                           "TIPOCONFIGURACAO"});
    qint64 chave = 0;
    for (qint64 b = 1; b <= n; ++b) {
        const QDate aquisicao(2020 + int(b % 5), 1 + int(b % 12), 1 + int(b % 28));
        const double valor = 1000.0 + double(b % 97) * 137.31;
        bens.Adicionar({b, 1, b, 0, aquisicao, aquisicao, 1.0, valor, QStringLiteral("Bem %1").arg(b), 4});
        alocacoes.Adicionar({b, 1, b, 1, qint64(2011), qint64(10 + b % 5), aquisicao, 1.0, valor});
        cfgs.Adicionar({++chave, 1, b, 1, 1, aquisicao, QVariant(QMetaType::fromType<double>())});
        cfgs.Adicionar({++chave, 1, b, 2, 1, aquisicao, valor});
        encargos.Adicionar({++chave, b, 1, 1, qint64(2011), qint64(10 + b % 5), GMes, QDate(2026, 1, 31),
                            std::round(valor * 10 / 12) / 100, 1, 1, 1});
        encargos.Adicionar({++chave, b, 1, 1, qint64(2011), qint64(10 + b % 5), GMes, QDate(2026, 1, 31),
                            std::round(valor * 20 / 12) / 100, 1, 2, 1});
    }
    bens.Finalizar();
    alocacoes.Finalizar();
    cfgs.Finalizar();
    encargos.Finalizar();
    t.Commit();
}

TGrupoLancamento GerarMes(bool porItem)
{
    TGrupoLancamento g;
    TVexaServicoContabilizacao().GerarLancamentosMes(g, 1, 1, GMes, QStringLiteral("LN;LF;LS"), porItem);
    return g;
}

// The month of the branch, per item and per account.
void GeracaoMes(benchmark::State &state)
{
    const bool porItem = state.range(0) != 0;
    int n = 0;
    const double servidor = CpuDoServidorMs();
    for (auto _ : state)
        n = GerarMes(porItem).Count();
    state.counters["cpu_servidor_ms"] = benchmark::Counter(CpuDoServidorMs() - servidor, benchmark::Counter::kAvgIterations);
    state.counters["lancamentos"] = n;
    state.counters["bens/s"] = benchmark::Counter(double(GBens), benchmark::Counter::kIsIterationInvariantRate);
}

// The reference of the generation: one read of the month's charge rows.
void LeituraEncargos(benchmark::State &state)
{
    qint64 n = 0;
    const double servidor = CpuDoServidorMs();
    for (auto _ : state)
        n = Nutildb::ConsultarSQL(QStringLiteral("select CODIGOBEM, CONTACTB, CODIGOCENTROCUSTO, TIPOENCARGO, "
                                                 "TIPODEPRECIACAO, TIPOCONFIGURACAO, VALOR from PATENCCONTACONTABIL "
                                                 "where CODIGOEMPRESA = 1 and CODIGOESTAB = 1 and DATAINICIAL between "
                                                 ":I and :F"),
                                  {GMes, QDate(2026, 1, 31)})
                .Linhas.size();
    state.counters["cpu_servidor_ms"] = benchmark::Counter(CpuDoServidorMs() - servidor, benchmark::Counter::kAvgIterations);
    state.counters["linhas"] = double(n);
}

// Storing a per-item month; each iteration rolls back.
void GravacaoMes(benchmark::State &state)
{
    const TGrupoLancamento g = GerarMes(true);
    for (auto _ : state) {
        TnTransacao t;
        TVexaRespositorioContabilizacao::GravarGrupoLancamentos(g);
        t.RollBack();
    }
    state.counters["lancamentos/s"] = benchmark::Counter(double(g.Count()), benchmark::Counter::kIsIterationInvariantRate);
}

// The reference of the storing: the same rows (entries and template links) by the
// bulk insert alone.
void CargaEmMassa(benchmark::State &state)
{
    const TGrupoLancamento g = GerarMes(true);
    for (auto _ : state) {
        TnTransacao t;
        TnBulkInsert lctos(QStringLiteral("LCTOCTB"),
                           {"CODIGOEMPRESA", "CHAVELCTOCTB", "CODIGOESTAB", "DATALCTOCTB", "TRANSCTB", "TIPOLANCAMENTO",
                            "CONTACTBDEB", "CONTACTBCRED", "CODIGOHISTCTB", "COMPLHIST", "VALORLCTOCTB", "SITUACAOLCTO",
                            "CODIGOORIGEM", "CHAVEORIGEM"});
        qint64 chave = 0;
        const QVariant nulo(QMetaType::fromType<qint64>());
        for (const TVexaLancamento &l : g)
            lctos.Adicionar({l.CodigoEmpresa, ++chave, l.CodigoEstab, l.DataLcto, qint64(1), l.TipoLancamento,
                             l.ContaCtbDeb != 0 ? QVariant(qint64(l.ContaCtbDeb)) : nulo,
                             l.ContaCtbCred != 0 ? QVariant(qint64(l.ContaCtbCred)) : nulo, qint64(l.CodigoHistCtb),
                             l.ComplHist, l.Valor, 1, QStringLiteral("PT"), l.ChaveOrigem});
        lctos.Finalizar();
        TnBulkInsert vinculos(QStringLiteral("PATTABELACTBLCTOCTB"),
                              {"CODIGOEMPRESA", "CONTACTB", "SEQ", "CHAVELCTOCTB", "PERIODO", "CODIGOBEM", "VALOR"});
        chave = 0;
        for (const TVexaLancamento &l : g) {
            ++chave;
            for (const TVexaBemLancamento &b : l.Bens)
                vinculos.Adicionar({l.CodigoEmpresa, b.ContaCtb, b.Seq, chave, l.Periodo, b.CodigoBem, b.Valor});
        }
        vinculos.Finalizar();
        t.RollBack();
    }
    state.counters["lancamentos/s"] = benchmark::Counter(double(g.Count()), benchmark::Counter::kIsIterationInvariantRate);
}

// The posting run's work on the branch's month, per item and per account: the
// month cleared, generated and stored to the journal in one transaction, rolled
// back each iteration. Its reference is CargaEmMassa (the per-item rows).
void ContabilizacaoMes(benchmark::State &state)
{
    const bool porItem = state.range(0) != 0;
    int n = 0;
    for (auto _ : state) {
        TnTransacao t;
        TVexaServicoContabilizacao servico;
        servico.LimparContabilizacao(1, 1, GMes, QDate(2026, 1, 31));
        TGrupoLancamento g;
        servico.GerarLancamentosMes(g, 1, 1, GMes, QStringLiteral("LN;LF;LS"), porItem);
        TVexaRespositorioContabilizacao::GravarGrupoLancamentos(g);
        n = g.Count();
        t.RollBack();
    }
    state.counters["lancamentos"] = n;
    state.counters["bens/s"] = benchmark::Counter(double(GBens), benchmark::Counter::kIsIterationInvariantRate);
}

// Warmed up: the first run also pays for the memory the process takes from the system
// and for the database's cache. CPU: every thread of the client; the server's
// apart where counted (cpu_servidor_ms).
BENCHMARK(GeracaoMes)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinWarmUpTime(2.0)->MinTime(3.0)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(LeituraEncargos)->Unit(benchmark::kMillisecond)->MinWarmUpTime(2.0)->MinTime(3.0)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(GravacaoMes)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(CargaEmMassa)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(ContabilizacaoMes)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    IniciarBenchmark(argc, argv, {{QStringLiteral("--bens"), &GBens}});
    {
        TBancoDeMedida banco(app.arguments(), QStringLiteral("contabilizacao"));
        GerarBens(GBens);
        RodarBenchmarks(banco, GBens);
    }
    return 0;
}
