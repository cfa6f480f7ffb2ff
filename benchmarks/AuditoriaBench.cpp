// The auditors the posting run uses (allocations per cost centre, opening
// balances, charge accounts per asset, accounts of the postings) over one
// company of generated assets (two books, one allocation each, an accounting
// table per account), next to one SELECT of the rows they read. SQLite in a
// temporary file by default; PostgreSQL when VEXA_DB (or --db) names a server.
//
//   ./build/bin/VexaBenchAuditoria [--bens=100000]

#include "Nutildb.h"
#include "TVexaFactoryAuditoria.h"
#include "TnBulkInsert.h"
#include "TnDMConexao.h"
#include "TnTransacao.h"
#include "VexaBenchBanco.h"

#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>

namespace {

// Default asset count; main lets --bens replace it before GerarBens reads it, and RodarBenchmarks
// receives it too.
int GBens = 100000;
// Asset accounts 201 to 205. Assets are spread over them by i % Contas, so with 100000 assets each
// account holds 20000.
constexpr int Contas = 5;

// Writes the given rows through one bulk insert and finishes it. The caller's transaction holds
// the writes.
void Inserir(TnDMConexao &c, const QString &tabela, const QStringList &colunas, const QList<QVariantList> &linhas)
{
    TnBulkInsert b(tabela, colunas, &c);
    for (const QVariantList &l : linhas)
        b.Adicionar(l);
    b.Finalizar();
}

// Builds company 1 in one transaction, committed only at the end. First come the setup rows:
// config, chart of accounts, one cost centre, and one accounting table with its posting models per
// account. Then each asset gets a PATBEM row, two configurations and one allocation.
void GerarBens(TnDMConexao &c)
{
    TnTransacao t(&c);
    Inserir(c, QStringLiteral("CFGEMPRESAPAT"),
            {QStringLiteral("CODIGOEMPRESA"), QStringLiteral("DATAINICIALEXERC"), QStringLiteral("DATAFINALEXERC"),
             QStringLiteral("UTILCENTROCUSTO"), QStringLiteral("TIPOCONTABILIZACAO")},
            {{qint64(1), QDate(2026, 1, 1), QDate(2026, 12, 31), QStringLiteral("1"), qint64(2)}});
    // Accounts 301 and 501 are the ones the posting models post to. 501 is also every
    // configuration's CONTACTBENCARGO.
    QList<QVariantList> plano{{qint64(1), qint64(301), QStringLiteral("1.2.4.01"), QStringLiteral("Depreciação"), qint64(2)},
                              {qint64(1), qint64(501), QStringLiteral("4.1.01"), QStringLiteral("Despesa"), qint64(2)}};
    QList<QVariantList> tabelas, modelos;
    // Each asset account gets a plan row, a table row and four model rows. That makes 5 × 4 = 20
    // model rows.
    for (qint64 conta = 201; conta < 201 + Contas; ++conta) {
        plano << QVariantList{qint64(1), conta, QStringLiteral("1.2.3.%1").arg(conta), QStringLiteral("Imobilizado"), qint64(2)};
        tabelas << QVariantList{qint64(1), conta, QStringLiteral("Tabela %1").arg(conta)};
        // The rule is taken by seq - 1: seq 1 and 2 are "LF" with "VlrEnc", seq 3 and 4 are "LS"
        // with "VlrEncSoc". Odd seq posts nature 1 to 501, even seq posts -1 to 301. For example,
        // seq 3 gives LS, 1, 501, VlrEncSoc.
        const char *regras[] = {"VlrEnc", "VlrEnc", "VlrEncSoc", "VlrEncSoc"};
        for (int seq = 1; seq <= 4; ++seq)
            modelos << QVariantList{qint64(1), conta, qint64(seq), QString::fromLatin1(seq <= 2 ? "LF" : "LS"),
                                    qint64(seq % 2 ? 1 : -1), qint64(seq % 2 ? 501 : 301), qint64(1),
                                    QStringLiteral("[DESCRBEM]"), QString::fromLatin1(regras[seq - 1])};
    }
    Inserir(c, QStringLiteral("PLANOESPEC"),
            {QStringLiteral("CODIGOEMPRESA"), QStringLiteral("CONTACTB"), QStringLiteral("CLASSIFCONTA"),
             QStringLiteral("DESCRCONTA"), QStringLiteral("TIPOCONTA")},
            plano);
    Inserir(c, QStringLiteral("CENTROCUSTO"),
            {QStringLiteral("CODIGOEMPRESA"), QStringLiteral("CODIGOCENTROCUSTO"), QStringLiteral("CLASSIFCENTROCUSTO"),
             QStringLiteral("DESCRCENTROCUSTO"), QStringLiteral("TIPOCENTROCUSTO")},
            {{qint64(1), qint64(21), QStringLiteral("1.01"), QStringLiteral("Produção"), qint64(2)}});
    Inserir(c, QStringLiteral("PATTABELACTB"),
            {QStringLiteral("CODIGOEMPRESA"), QStringLiteral("CONTACTB"), QStringLiteral("DESCRISAO")}, tabelas);
    Inserir(c, QStringLiteral("PATTABELACTBLCTO"),
            {QStringLiteral("CODIGOEMPRESA"), QStringLiteral("CONTACTB"), QStringLiteral("SEQ"),
             QStringLiteral("TIPOLANCAMENTO"), QStringLiteral("NATUREZA"), QStringLiteral("CONTACTBLCTO"),
             QStringLiteral("CODIGOHISTCTB"), QStringLiteral("COMPLHISTCTB"), QStringLiteral("REGRAVALORLCTOCTB")},
            modelos);

    // The three per-asset tables are filled together in one loop and finished after it.
    TnBulkInsert bens(QStringLiteral("PATBEM"),
                      {QStringLiteral("CODIGOBEM"), QStringLiteral("CODIGOEMPRESA"), QStringLiteral("NUMEROBEM"),
                       QStringLiteral("ADICAO"), QStringLiteral("DATAAQUISICAO"), QStringLiteral("DATAINCORPORACAO"),
                       QStringLiteral("QUANTIDADE"), QStringLiteral("VALOR"), QStringLiteral("TIPOLANCAMENTOCONTABIL"),
                       QStringLiteral("DESCRISAO"), QStringLiteral("SITUACAO"), QStringLiteral("BEMAGLUTINADO")},
                      &c);
    TnBulkInsert cfgs(QStringLiteral("PATCFGBEM"),
                      {QStringLiteral("CODIGOCFGBEM"), QStringLiteral("CODIGOEMPRESA"), QStringLiteral("CODIGOBEM"),
                       QStringLiteral("TIPODEPRECIACAO"), QStringLiteral("TIPOCONFIGURACAO"), QStringLiteral("DATAINICIAL"),
                       QStringLiteral("VALORSOCIETARIO"), QStringLiteral("VALORRESIDUAL"),
                       QStringLiteral("PERCENTUALENCARGO"), QStringLiteral("VIDAUTIL"),
                       QStringLiteral("ENCARGOACUMULADO"), QStringLiteral("CONTACTBENCARGO")},
                      &c);
    TnBulkInsert alocacoes(QStringLiteral("PATBEMCONTACONTABIL"),
                           {QStringLiteral("CODIGOBEMCONTACONTABIL"), QStringLiteral("CODIGOEMPRESA"),
                            QStringLiteral("CODIGOBEM"), QStringLiteral("CODIGOESTAB"), QStringLiteral("CONTACTB"),
                            QStringLiteral("CODIGOCENTROCUSTO"), QStringLiteral("DATAINICIAL"),
                            QStringLiteral("QUANTIDADE"), QStringLiteral("VALOR"), QStringLiteral("VALORSOCIETARIO")},
                           &c);
    for (int i = 1; i <= GBens; ++i) {
        // Years run 2021 to 2025 and days 1 to 28, so every month gives a valid date. For example,
        // i = 7 gives 2023-08-08.
        const QDate aquisicao(2021 + i % 5, 1 + i % 12, 1 + i % 28);
        // i % 97 keeps the value between 1000 and 1000 + 96 × 137.31 = 14181.76.
        const double valor = 1000.0 + (i % 97) * 137.31;
        bens.Adicionar({qint64(i), qint64(1), qint64(i), qint64(0), aquisicao, aquisicao, 1.0, valor, qint64(1),
                        QStringLiteral("Bem gerado %1").arg(i), qint64(0), QStringLiteral("0")});
        // Codes 2i - 1 and 2i keep both configurations of an asset unique. The first has
        // depreciation type 1, with null societary value and null useful life.
        cfgs.Adicionar({qint64(2 * i - 1), qint64(1), qint64(i), qint64(1), qint64(1), aquisicao,
                        QVariant(QMetaType(QMetaType::Double)), 0.0, 10.0, QVariant(QMetaType(QMetaType::Int)), 0.0,
                        qint64(501)});
        // The second configuration has type 2, the asset's value as societary value and a useful
        // life of 120.
        cfgs.Adicionar({qint64(2 * i), qint64(1), qint64(i), qint64(2), qint64(1), aquisicao, valor, 0.0, 10.0,
                        qint64(120), 0.0, qint64(501)});
        // The allocation goes to account 201 + i % 5 and cost centre 21. DATAFINAL is not written
        // here; the reference SELECT keeps only allocations whose DATAFINAL is null.
        alocacoes.Adicionar({qint64(i), qint64(1), qint64(i), qint64(1), qint64(201 + i % Contas), qint64(21),
                             aquisicao, 1.0, valor, valor});
    }
    // All three writers must be finished before the commit.
    bens.Finalizar();
    cfgs.Finalizar();
    alocacoes.Finalizar();
    t.Commit();
}

// The reference: the assets with their configurations and allocations, read once.
void SelectDasLinhas(benchmark::State &state)
{
    // Keeps the row count of the last iteration for the counter. With DATAFINAL null, the join
    // gives two rows per asset, one per configuration.
    qint64 linhas = 0;
    for (auto _ : state)
        linhas = Nutildb::ConsultarSQL(
                     QStringLiteral("select B.CODIGOBEM, B.NUMEROBEM, B.ADICAO, B.VALOR, B.DATAAQUISICAO, C.CODIGOCFGBEM, "
                                    "C.TIPODEPRECIACAO, C.TIPOCONFIGURACAO, C.DATAINICIAL, C.ENCARGOACUMULADO, "
                                    "C.VALORSOCIETARIO, C.VALORRESIDUAL, C.CONTACTBENCARGO, A.CONTACTB, "
                                    "A.CODIGOCENTROCUSTO, A.VALOR from PATBEM B join PATCFGBEM C on C.CODIGOBEM = B.CODIGOBEM "
                                    "join PATBEMCONTACONTABIL A on A.CODIGOBEM = B.CODIGOBEM and A.DATAFINAL is null "
                                    "where B.CODIGOEMPRESA = :E"),
                     {qint64(1)})
                     .Linhas.size();
    state.counters["linhas"] = double(linhas);
}

// The four auditors of the posting run, as it runs them.
void AuditoresDaContabilizacao(benchmark::State &state)
{
    // Holds the findings of one full pass over the four auditors.
    qint64 achados = 0;
    for (auto _ : state) {
        // Reset on each iteration, so the counter shows one pass and not a running total.
        achados = 0;
        // The auditors are created anew on each iteration, all for company 1, so their
        // construction is timed together with GetItensAuditoria.
        for (const TAuditorPtr &a : {TVexaFactoryAuditoria::AuditorSaldoAnterior(1), TVexaFactoryAuditoria::AuditorContasPorBem(1),
                                     TVexaFactoryAuditoria::AuditorContasContabeisEncargo(1),
                                     TVexaFactoryAuditoria::AuditorValoresAlocadosCentroCusto(1)})
            achados += a->GetItensAuditoria().size();
    }
    state.counters["achados"] = double(achados);
}

// Both cases run for at least two seconds of wall time, reported in milliseconds.
BENCHMARK(SelectDasLinhas)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(AuditoresDaContabilizacao)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    IniciarBenchmark(argc, argv, {{QStringLiteral("--bens"), &GBens}});
    // The database this run works in, named "auditoria"; its connection feeds the generation and
    // the runs.
    TBancoDeMedida banco(app.arguments(), QStringLiteral("auditoria"));
    GerarBens(banco.Conexao());
    // On PostgreSQL, analyze gives the planner statistics on the freshly bulk-loaded tables before
    // anything is timed.
    if (banco.PostgreSQL())
        banco.Conexao().Executar(QStringLiteral("analyze"));
    // The asset count goes along with the runs, presumably as context for their results.
    RodarBenchmarks(banco, GBens);
    return 0;
}
