// Speed of the PIS/COFINS credit regeneration on generated assets: the credit
// rules of every asset (half of them 12 months, half following 24 months of
// fiscal charges, one or two branches) regenerated in one run, as the credit
// regeneration utility does, against CargaEmMassa, the same instalment rows
// written by the bulk insert alone. SQLite in a temporary file by default;
// PostgreSQL when VEXA_DB (or --db) names a server.
//
//   ./build/bin/VexaBenchRegerarCreditosDacon [--bens=N]

#include "SqlExecucao.h"
#include "TVexaServicosDACON.h"
#include "TnBulkInsert.h"
#include "TnDMConexao.h"
#include "TnTransacao.h"
#include "VexaBenchBanco.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

// Default asset count; `--bens` overrides it in `main` before `GerarBens` runs.
int GBens = 10000;
// Asset keys 1..n in order, filled by `GerarBens` and passed whole to every regeneration.
std::vector<qint64> GCodigos;

// Takes day, month and year in that order.
QDate D(int d, int m, int a) { return QDate(a, m, d); }

void GerarBens(TnDMConexao &c, int n)
{
    using SqlExecucao::TComando;
    TnTransacao t(&c);
    TComando(c, QStringLiteral("insert into CFGEMPRESAPAT (CODIGOEMPRESA, DATAINICIALEXERC, DATAFINALEXERC) "
                               "values (1, :I, :F)"))
        .Executar({D(1, 1, 2024), D(31, 12, 2024)});
    TnBulkInsert bem(QStringLiteral("PATBEM"), ColunasBemGerado(), &c);
    TnBulkInsert alocacao(QStringLiteral("PATBEMCONTACONTABIL"), ColunasAlocacaoGerada(), &c);
    TnBulkInsert cfg(QStringLiteral("PATCFGBEM"), ColunasConfiguracaoGerada(), &c);
    TnBulkInsert encargo(QStringLiteral("PATENCCONTACONTABIL"),
                         {"CODIGOENCCONTACONTABIL", "CODIGOBEM", "CODIGOEMPRESA", "CODIGOESTAB", "CONTACTB",
                          "DATAINICIAL", "DATAFINAL", "VALOR", "TIPOENCARGO", "TIPODEPRECIACAO", "TIPOCONFIGURACAO"},
                         &c);
    TnBulkInsert regra(QStringLiteral("PATCFGDACON"),
                       {"CODIGOBEM", "SEQ", "TIPODACONCREDITO", "DATAINICIAL", "DATAFINAL", "VALOROPERACAO",
                        "BASECALCULO", "CDSITUATRIBUTPIS", "CDSITUATRIBUTCOFINS"},
                       &c);
    qint64 chave = 0;
    GCodigos.clear();
    for (int i = 1; i <= n; ++i) {
        const qint64 b = i;
        // For example, i = 6 gives 2022-07-07.
        const QDate aquisicao = D(1 + i % 28, 1 + i % 12, 2022 + i % 3);
        const double valor = 1000.0 + (i % 97) * 137.31;
        bem.Adicionar({b, 1, b, 0, aquisicao, aquisicao, 1.0, valor, QStringLiteral("Bem")});
        const bool duas = i % 3 == 0;
        // Every third asset is split between branches 1 and 2 at 60 % and the rest, rounded to
        // cents. For i = 3: value 1411.93, v1 = 847.16, the other 564.77.
        const double v1 = duas ? std::round(valor * 60) / 100 : valor;
        alocacao.Adicionar({++chave, 1, b, 1, 1000, aquisicao, 1.0, v1, v1});
        if (duas)
            alocacao.Adicionar({++chave, 1, b, 2, 1000, aquisicao, 1.0, valor - v1, valor - v1});
        cfg.Adicionar({++chave, 1, b, 1, 1, aquisicao, 0.0, 0.0, 10.0, 0, 0.0});
        // Even assets get 24 monthly charges per allocation from the first of the acquisition
        // month and a type-6 rule running ten years. Odd assets get no charges and a type-2 rule
        // ending 11 months after acquisition.
        const bool porEncargo = i % 2 == 0;
        if (porEncargo) {
            const QDate inicio(aquisicao.year(), aquisicao.month(), 1);
            for (int m = 0; m < 24; ++m) {
                const QDate mes = inicio.addMonths(m);
                for (int estab = 1; estab <= (duas ? 2 : 1); ++estab)
                    encargo.Adicionar({++chave, b, 1, estab, 1000, mes, mes.addMonths(1).addDays(-1),
                                       std::round((estab == 1 ? v1 : valor - v1) * 10 / 12) / 100, 1, 1, 1});
            }
        }
        regra.Adicionar({b, 1, porEncargo ? 6 : 2, aquisicao,
                         porEncargo ? aquisicao.addYears(10) : aquisicao.addMonths(11), valor, valor, 50, 50});
        GCodigos.push_back(b);
    }
    // Buffered rows reach the tables only when finalized, before the commit.
    for (TnBulkInsert *b : {&bem, &alocacao, &cfg, &encargo, &regra})
        b->Finalizar();
    t.Commit();
}

// Every asset's instalments regenerated in one run; each iteration rolls back.
void RegerarCreditos(benchmark::State &state)
{
    TnDMConexao &c = nDMConexao();
    qint64 linhas = 0;
    for (auto _ : state) {
        TnTransacao t(&c);
        // The start date precedes every acquisition (2022 to 2024). The rollback returns the
        // tables to the generated state for the next iteration.
        linhas = TVexaServicosDACON::RegerarCreditosDaconBens(GCodigos, D(1, 1, 2019));
        t.RollBack();
    }
    state.counters["bens/s"] = benchmark::Counter(double(GCodigos.size()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["linhas/s"] = benchmark::Counter(double(linhas), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["linhas"] = double(linhas);
}

// The reference: the same instalment rows written by the bulk insert alone.
void CargaEmMassa(benchmark::State &state)
{
    TnDMConexao &c = nDMConexao();
    const QStringList colunas = {"CODIGOBEM", "SEQ", "CODIGOESTAB", "PARCELA", "PERIODO", "VALOROPERACAO",
                                 "QUOTAMENSAL", "VALORPIS", "VALORCOFINS", "CDSITUATRIBUTPIS", "CDSITUATRIBUTCOFINS"};
    QList<QVariantList> linhas;
    {
        TnTransacao t(&c);
        // Runs one regeneration to obtain its rows, then rolls it back, so only the insert below
        // is timed against the same rows.
        TVexaServicosDACON::RegerarCreditosDaconBens(GCodigos, QDate());
        const TResultadoSQL r = SqlExecucao::TComando(c, QStringLiteral("select ") + colunas.join(QStringLiteral(", "))
                                                              + QStringLiteral(" from PATCREDITODACON"))
                                    .Consultar({});
        for (const QVariantList &l : r.Linhas) {
            QVariantList v = l;
            // Restores the types of the values read back: codes, sequence, instalment and
            // tax-situation columns as integers, the period's first ten characters as an ISO date,
            // and the amounts as doubles.
            for (int i : {0, 1, 2, 3, 9, 10})
                v[i] = v[i].toLongLong();
            v[4] = QDate::fromString(v[4].toString().left(10), Qt::ISODate);
            for (int i : {5, 6, 7, 8})
                v[i] = v[i].toDouble();
            linhas.append(v);
        }
        t.RollBack();
    }
    MedirCargaEmMassa(state, QStringLiteral("PATCREDITODACON"), colunas, linhas);
}

BENCHMARK(RegerarCreditos)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(CargaEmMassa)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    IniciarBenchmark(argc, argv, {{QStringLiteral("--bens"), &GBens}});
    {
        TBancoDeMedida banco(app.arguments(), QStringLiteral("creditos"));
        GerarBens(banco.Conexao(), GBens);
        RodarBenchmarks(banco, GBens);
    }
    return 0;
}
