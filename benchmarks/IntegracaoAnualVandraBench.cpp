// Speed of the Vandra yearly integration file on generated assets (two branches,
// one allocation each in one of twenty locations with area accounts and fifty
// cost centres, the charges of both books in each of the twelve months of 2026):
// the whole file against twelve reads, per branch, of the monthly charge rows it
// reads. SQLite in a temporary file by default; PostgreSQL when VEXA_DB (or --db)
// names a server.
//
//   ./build/bin/VexaBenchIntegracaoAnualVandra [--bens=N]

#include "Nutil.h"
#include "Nutildb.h"
#include "TLeitorSQL.h"
#include "TnBulkInsert.h"
#include "TnTransacao.h"
#include "VexaBenchBanco.h"
#include "VexaGeneratorFileIntegracaoVandra.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// Fills one company with generated assets, their allocations and a year of monthly charges, then
// times two runs over that data: writing the yearly integration file, and a plain read of the
// charge rows that file draws on. GerarBens writes the period, the posting rules and the location
// accounts by direct statements, then the assets, allocations and charges by bulk inserts, all in
// one committed transaction. main must read --bens into GBens before GerarBens runs, since both
// the generated volume and the per-second counters use it. Both benchmarks step twelve months from
// GInicio over branches 1 and 2, the same months and branches the charges were generated for.
int GBens = 100000;
// First month of the charges; GerarBens and both benchmarks count twelve months from it, so
// changing it moves all three together.
const QDate GInicio(2026, 1, 1);

void GerarBens(int n)
{
    TnTransacao t;
    Nutildb::ExecutarSQLDireto(QStringLiteral("insert into CFGEMPRESAPAT (CODIGOEMPRESA, DATAINICIALEXERC, "
                                              "DATAFINALEXERC) values (1, :I, :F)"),
                               {QDate(2026, 1, 1), QDate(2026, 12, 31)});
    Nutildb::ExecutarSQLDireto(QStringLiteral("insert into PATTABELACTB (CODIGOEMPRESA, CONTACTB, DESCRISAO) values "
                                              "(1, 2011, 'Máquinas')"));
    int seq = 0;
    // Each tuple holds type, nature (1 or -1), posting account, value rule and batch: the LF pair
    // uses VlrEnc in batch 1, the LS pair uses VlrEncSoc in batch 2, numbered SEQ 1 to 4.
    for (const auto &[tipo, natureza, conta, regra, lote] :
         {std::tuple{"LF", 1, 501, "VlrEnc", 1}, std::tuple{"LF", -1, 301, "VlrEnc", 1},
          std::tuple{"LS", 1, 502, "VlrEncSoc", 2}, std::tuple{"LS", -1, 302, "VlrEncSoc", 2}})
        Nutildb::ExecutarSQLDireto(
            QStringLiteral("insert into PATTABELACTBLCTO (CODIGOEMPRESA, CONTACTB, SEQ, TIPOLANCAMENTO, NATUREZA, "
                           "CONTACTBLCTO, CODIGOHISTCTB, COMPLHISTCTB, LOTE, REGRAVALORLCTOCTB) values (1, 2011, :S, "
                           ":T, :N, :C, 1, 'Depreciação [COMPET]', :L, :R)"),
            {++seq, QString::fromLatin1(tipo), natureza, conta, lote, QString::fromLatin1(regra)});
    // Location L gets accounts 5000+L, 6000+L and 7000+L (location 3: 5003, 6003, 7003);
    // allocations pick location 1 + b % 20.
    for (int local = 1; local <= 20; ++local)
        Nutildb::ExecutarSQLDireto(QStringLiteral("insert into PATINFOCTBADICVANDRA (CODIGOEMPRESA, CODIGOLOCALFISICO, "
                                                  "CONTACTBENCFISCAL, CONTACTBENCSOCIETARIO, CONTACTBENCJUSTO) values "
                                                  "(1, :L, :F, :S, :J)"),
                                   {local, 5000 + local, 6000 + local, 7000 + local});
    TnBulkInsert bens(QStringLiteral("PATBEM"),
                      {"CODIGOBEM", "CODIGOEMPRESA", "NUMEROBEM", "ADICAO", "DATAAQUISICAO", "DATAINCORPORACAO",
                       "QUANTIDADE", "VALOR", "DESCRISAO", "TIPOLANCAMENTOCONTABIL"});
    TnBulkInsert alocacoes(QStringLiteral("PATBEMCONTACONTABIL"),
                           {"CODIGOBEMCONTACONTABIL", "CODIGOEMPRESA", "CODIGOBEM", "CODIGOESTAB", "CONTACTB",
                            "CODIGOCENTROCUSTO", "CODIGOLOCALFISICO", "DATAINICIAL", "QUANTIDADE", "VALOR"});
    TnBulkInsert encargos(QStringLiteral("PATENCCONTACONTABIL"),
                          {"CODIGOENCCONTACONTABIL", "CODIGOBEM", "CODIGOEMPRESA", "CODIGOESTAB", "CONTACTB",
                           "CODIGOCENTROCUSTO", "DATAINICIAL", "DATAFINAL", "VALOR", "TIPOENCARGO", "TIPODEPRECIACAO",
                           "TIPOCONFIGURACAO"});
    // Keys run across all assets, 24 per asset, so asset b holds keys 24(b-1)+1 to 24b.
    qint64 chave = 0;
    for (qint64 b = 1; b <= n; ++b) {
        // Dates vary with b: b = 7 gives year 2022, month 8, day 8.
        const QDate aquisicao(2020 + int(b % 5), 1 + int(b % 12), 1 + int(b % 28));
        const double valor = 1000.0 + double(b % 97) * 137.31;
        // Odd b goes to branch 2 and even b to branch 1; cost centres run 10 to 59.
        const qint64 estab = 1 + b % 2;
        const qint64 centro = 10 + b % 50;
        bens.Adicionar({b, 1, b, 0, aquisicao, aquisicao, 1.0, valor, QStringLiteral("Bem %1").arg(b), 4});
        alocacoes.Adicionar({b, 1, b, estab, qint64(2011), centro, qint64(1 + b % 20), aquisicao, 1.0, valor});
        for (int m = 0; m < 12; ++m) {
            const QDate mes = GInicio.addMonths(m);
            // Rates 10% and 20% a year, split over twelve months and rounded to cents: valor 1000
            // gives 8.33 and 16.67.
            encargos.Adicionar({++chave, b, 1, estab, qint64(2011), centro, mes, Nutil::EndOfTheMonth(mes),
                                std::round(valor * 10 / 12) / 100, 1, 1, 1});
            encargos.Adicionar({++chave, b, 1, estab, qint64(2011), centro, mes, Nutil::EndOfTheMonth(mes),
                                std::round(valor * 20 / 12) / 100, 1, 2, 1});
        }
    }
    // Every bulk insert is finished before Commit, so all its rows fall inside the committed
    // transaction.
    bens.Finalizar();
    alocacoes.Finalizar();
    encargos.Finalizar();
    t.Commit();
}

// The year's file: twelve months of both branches, written to a temporary folder.
void ArquivoAnual(benchmark::State &state)
{
    // One folder for all iterations, removed when it leaves scope.
    QTemporaryDir pasta;
    qint64 tamanho = 0;
    for (auto _ : state) {
        // A new generator each iteration, so no state carries over between runs.
        TVexaGeneratorFileIntegracaoVandra gerador;
        gerador.SetCodigoEmpresa(1);
        gerador.Separador = QStringLiteral(";");
        gerador.Diretorio = pasta.path();
        gerador.NomeArquivo = QStringLiteral("IntegracaoContabilAnual2026.txt");
        // The file is started once, filled by 24 ProcessarArquivo calls (month outside, branch
        // inside), and FinalizarArquivo returns the path whose size is read.
        gerador.IniciarArquivo();
        for (int m = 0; m < 12; ++m)
            for (int estab = 1; estab <= 2; ++estab) {
                gerador.SetCodigoEstab(estab);
                // The period is the month's last day: m = 1 gives 28/02/2026.
                gerador.SetPeriodo(Nutil::EndOfTheMonth(GInicio.addMonths(m)));
                gerador.ProcessarArquivo();
            }
        tamanho = QFileInfo(gerador.FinalizarArquivo()).size();
    }
    // Size of the last iteration's file only.
    state.counters["bytes"] = double(tamanho);
    // The asset count is divided by the time per iteration, giving assets per second.
    state.counters["bens/s"] = benchmark::Counter(double(GBens), benchmark::Counter::kIsIterationInvariantRate);
}

// The reference: the month's charge rows of each branch read twelve times.
void LeituraEncargos(benchmark::State &state)
{
    qint64 n = 0;
    for (auto _ : state) {
        // Reset so the counter shows one iteration: each asset has two charges in each month of
        // its one branch, so 24 × GBens rows.
        n = 0;
        for (int m = 0; m < 12; ++m)
            for (int estab = 1; estab <= 2; ++estab) {
                const QDate mes = GInicio.addMonths(m);
                for (TLeitorSQL r(QStringLiteral("select CODIGOBEM, CONTACTB, CODIGOCENTROCUSTO, TIPOENCARGO, "
                                                 "TIPODEPRECIACAO, TIPOCONFIGURACAO, VALOR from PATENCCONTACONTABIL "
                                                 "where CODIGOEMPRESA = :E and CODIGOESTAB = :F and DATAINICIAL "
                                                 "between :I and :FIM"),
                                  QVariantMap{{QStringLiteral("E"), 1},
                                              {QStringLiteral("F"), estab},
                                              {QStringLiteral("I"), mes},
                                              {QStringLiteral("FIM"), Nutil::EndOfTheMonth(mes)}});
                     r.Proxima();) {
                    // Column 6 is VALOR; DoNotOptimize keeps the read from being dropped.
                    benchmark::DoNotOptimize(r.Real(6));
                    ++n;
                }
            }
    }
    state.counters["linhas"] = double(n);
}

BENCHMARK(ArquivoAnual)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LeituraEncargos)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    IniciarBenchmark(argc, argv, {{QStringLiteral("--bens"), &GBens}});
    {
        // The inner block ends banco before main returns.
        TBancoDeMedida banco(app.arguments(), QStringLiteral("integracaoanual"));
        GerarBens(GBens);
        RodarBenchmarks(banco, GBens);
    }
    return 0;
}
