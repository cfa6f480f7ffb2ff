// Speed of two grid queries over generated data of one company: the transfers
// of a period (10 % of the assets transferred in it, as many before it) and the
// load of a branch's corporate entries with their asset links (one entry in ten
// linked), each by class name against its reference, one SELECT of the rows it
// reads read to the end, each value read. SQLite in a temporary file by default; PostgreSQL when
// VEXA_DB (or --db) names a server.
//
//   ./build/bin/VexaBenchConsultasGrade [--bens=N] [--lancamentos=N]

#include "Ndireito.h"
#include "NesquemaAtualizacao.h"
#include "Nmodos.h"
#include "Npacotes.h"
#include "Nprocesso.h"
#include "Nutilform.h"
#include "TLeitorSQL.h"
#include "TnBulkInsert.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnDMPowerParamGrid.h"
#include "TnPowerParam.h"
#include "TnTransacao.h"
#include "VexaBenchBanco.h"
#include "VexaBenchProcesso.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace
{

// Count of generated assets, set by --bens before any data is generated; it also bounds the asset
// codes that GerarLancamentos links to and sets where GerarTransferencias starts its new
// allocation codes.
int GBens = 100000;
// Count of generated corporate entries, set by --lancamentos.
int GLancamentos = 100000;

// Every tenth asset moves to the other branch in March 2026, the next one in
// 2025: the allocation made by each transfer comes after the generated ones.
void GerarTransferencias(TnDMConexao &c, int bens)
{
    TnTransacao t(&c);
    // The new allocation's CODIGOORIGEM is the code of the allocation it came from (the last
    // value, i); the transfers query joins DE on it.
    TnBulkInsert alocacao(QStringLiteral("PATBEMCONTACONTABIL"),
                          QStringList(ColunasAlocacaoGerada()) << QStringLiteral("CODIGOORIGEM"), &c);
    TnBulkInsert transferencia(QStringLiteral("PATTRANSFBEMCONTACONTABIL"),
                               {"CODIGOTRANSFBEMCONTACONTABIL", "CODIGOEMPRESA", "CODIGOCONTROLETRANSF",
                                "CODIGOBEMCONTACONTABIL", "DATATRANSF", "QUANTIDADE", "VALOR", "CONTACTB"},
                               &c);
    // Counts transfers; the new allocation takes code bens + codigo, so with 100000 assets the
    // first transfer (i = 1) writes allocation 100001 and the second (i = 10) writes 100002.
    qint64 codigo = 0;
    for (int i = 1; i <= bens; ++i) {
        // Only assets ending in 0 or 1 are transferred: two in ten, half of them in the queried
        // March 2026.
        if (i % 10 != 0 && i % 10 != 1)
            continue;
        // A day of 1 + i % 28 stays between 1 and 28, so it is valid in any month: i = 10 gives 11
        // March 2026, i = 11 gives 12 June 2025.
        const QDate data = i % 10 == 0 ? QDate(2026, 3, 1 + i % 28) : QDate(2025, 6, 1 + i % 28);
        // Accounts run from 201 to 205; i = 10 gives 201 + 11 % 5 = 202.
        const int conta = 201 + (i + 1) % 5;
        ++codigo;
        // The destination branch is 2 - i % 2: branch 2 for i = 10, branch 1 for i = 11.
        alocacao.Adicionar({bens + codigo, 1, i, 2 - i % 2, conta, data, 1.0, 1000.0, 1000.0, qint64(i)});
        // The transfer code also serves as its control code, and it points at allocation i, the C
        // side of the query.
        transferencia.Adicionar({codigo, 1, codigo, qint64(i), data, 1.0, 1000.0, conta});
    }
    // Rows are written when Finalizar is called, and both tables are finalized before the commit.
    alocacao.Finalizar();
    transferencia.Finalizar();
    t.Commit();
}

// The branch's corporate entries of January 2026, one in ten linked to an asset.
void GerarLancamentos(TnDMConexao &c, int n, int bens)
{
    TnTransacao t(&c);
    TnBulkInsert lcto(QStringLiteral("LCTOCTB"),
                      {"CODIGOEMPRESA", "CHAVELCTOCTB", "CODIGOESTAB", "DATALCTOCTB", "TRANSCTB", "TIPOLANCAMENTO",
                       "CONTACTBDEB", "CONTACTBCRED", "COMPLHIST", "VALORLCTOCTB"},
                      &c);
    TnBulkInsert ligacao(QStringLiteral("PATRELACBEMLCTOCTB"), {"CODIGOEMPRESA", "CHAVELCTOCTB", "CODIGOBEM"}, &c);
    for (int i = 1; i <= n; ++i) {
        // Every entry is of branch 1, type LS and January 2026, so the reference reads all n of
        // them. The value for i = 1000 is 10 + 3 * 3.17 = 19.51.
        lcto.Adicionar({1, qint64(i), 1, QDate(2026, 1, 1 + i % 31), qint64(i), QStringLiteral("LS"), 201 + i % 5,
                        202 + i % 4, QStringLiteral("Ajuste societário %1").arg(i), 10.0 + (i % 997) * 3.17});
        // The linked asset 1 + i % bens stays between 1 and bens; i = 10 links asset 11.
        if (i % 10 == 0)
            ligacao.Adicionar({1, qint64(i), qint64(1 + i % bens)});
    }
    lcto.Finalizar();
    ligacao.Finalizar();
    t.Commit();
}

// C is the allocation the transfer moved and DE the allocation created from it through
// CODIGOORIGEM.
const QString SqlTransferencias = QStringLiteral(
    "select C.CODIGOBEM, B.DESCRISAO, B.ADICAO, B.VALOR, T.CODIGOCONTROLETRANSF, T.DATATRANSF, DE.CODIGOESTAB, "
    "DE.CONTACTB, DE.CODIGOCENTROCUSTO, DE.CODIGOLOCALFISICO, C.CODIGOESTAB, C.CONTACTB, C.CODIGOCENTROCUSTO, "
    "C.CODIGOLOCALFISICO, B.NUMEROBEM, B.CODIGOEMPRESA from PATTRANSFBEMCONTACONTABIL T "
    "join PATBEMCONTACONTABIL C on T.CODIGOBEMCONTACONTABIL = C.CODIGOBEMCONTACONTABIL "
    "join PATBEMCONTACONTABIL DE on DE.CODIGOORIGEM = C.CODIGOBEMCONTACONTABIL "
    "join PATBEM B on C.CODIGOBEM = B.CODIGOBEM where B.CODIGOEMPRESA = :E and T.DATATRANSF between :I and :F "
    "order by C.CODIGOBEM, T.CODIGOCONTROLETRANSF, DE.CODIGOBEMCONTACONTABIL");

// The left join keeps the nine entries in ten that have no link, with a null CODIGOBEM.
const QString SqlLancamentos = QStringLiteral(
    "select L.CODIGOEMPRESA, L.CODIGOESTAB, L.TRANSCTB, L.CHAVELCTOCTB, L.DATALCTOCTB, L.CONTACTBDEB, "
    "L.CONTACTBCRED, L.CODIGOHISTCTB, L.COMPLHIST, L.VALORLCTOCTB, P.CODIGOBEM from LCTOCTB L "
    "left join PATRELACBEMLCTOCTB P on P.CODIGOEMPRESA = L.CODIGOEMPRESA and P.CHAVELCTOCTB = L.CHAVELCTOCTB "
    "where L.CODIGOEMPRESA = :E and L.CODIGOESTAB = :B and L.DATALCTOCTB between :I and :F and "
    "L.TIPOLANCAMENTO = 'LS' order by L.DATALCTOCTB, L.TRANSCTB, L.CHAVELCTOCTB");

// The dates are dd/MM/yyyy text and cover the same March 2026 as the reference's parameters.
const QList<QPair<QString, QString>> PainelTransferencias = {
    {QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
    {QStringLiteral("pDataInicial"), QStringLiteral("01/03/2026")},
    {QStringLiteral("pDataFinal"), QStringLiteral("31/03/2026")}};

void Transferencias(benchmark::State &state)
{
    MedirPorNome(state, QStringLiteral("TVexaDPConsultaTransferenciasPeriodo"), PainelTransferencias);
}

void TransferenciasLeituraDireta(benchmark::State &state)
{
    qint64 linhas = 0;
    for (auto _ : state) {
        linhas = 0;
        // The parameters are bound in the order :E, :I, :F.
        for (TLeitorSQL l(SqlTransferencias, {1, QDate(2026, 3, 1), QDate(2026, 3, 31)}); l.Proxima(); ++linhas) {
            qint64 soma = 0;
            // These columns are read as integers after a null check; column 1 is read as text, 3
            // as real and 5 as date, so every converted value is counted.
            for (int c : {0, 2, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})
                soma += l.Nulo(c) ? 0 : l.Inteiro(c);
            benchmark::DoNotOptimize(soma);
            benchmark::DoNotOptimize(l.Texto(1));
            benchmark::DoNotOptimize(l.Real(3));
            benchmark::DoNotOptimize(l.Data(5));
        }
    }
    // Each iteration reads the same rows, so the last count stands for all of them.
    state.counters["linhas"] = double(linhas);
}

// The desktop's run: the entries are typed into, so it does not run unattended.
void Lancamentos(benchmark::State &state)
{
    Nmodos::DefinirModo(QStringLiteral("desktop"));
    const Ndireito::TnAdministradorLocal administrador;
    // The data module is created by class name and cast to the grid type so its panel can be
    // filled.
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPRELACBEMLCTOCTB"));
    auto *p = qobject_cast<TnDMPowerParamGrid *>(dm.get());
    PreencherPainel(*p, {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
                         {QStringLiteral("pCodigoEstab"), QStringLiteral("1")},
                         {QStringLiteral("pDataInicial"), QStringLiteral("01/01/2026")},
                         {QStringLiteral("pDataFinal"), QStringLiteral("31/01/2026")}});
    int linhas = 0;
    for (auto _ : state) {
        // If the load fails, the benchmark stops with an error instead of timing a partial run.
        if (!Nprocesso::ExecutarProcesso(*p)) {
            state.SkipWithError("a carga dos lançamentos falhou");
            return;
        }
        linhas = p->nClientDataSet->RecordCount();
    }
    state.counters["linhas"] = linhas;
}

// Each value read as the load reads it.
void LancamentosLeituraDireta(benchmark::State &state)
{
    qint64 linhas = 0;
    for (auto _ : state) {
        linhas = 0;
        // The parameters are bound in the order :E, :B, :I, :F.
        for (TLeitorSQL l(SqlLancamentos, {1, 1, QDate(2026, 1, 1), QDate(2026, 1, 31)}); l.Proxima(); ++linhas) {
            qint64 soma = 0;
            // CODIGOHISTCTB (7) is never generated, and CODIGOBEM (10) is null in nine rows in
            // ten, so the null check matters here.
            for (int c : {0, 1, 2, 3, 5, 6, 7, 10})
                soma += l.Nulo(c) ? 0 : l.Inteiro(c);
            benchmark::DoNotOptimize(soma);
            benchmark::DoNotOptimize(l.Data(4));
            benchmark::DoNotOptimize(l.Texto(8));
            benchmark::DoNotOptimize(l.Real(9));
        }
    }
    state.counters["linhas"] = double(linhas);
}

BENCHMARK(Transferencias)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(TransferenciasLeituraDireta)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(Lancamentos)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(LancamentosLeituraDireta)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The options are parsed into GBens and GLancamentos before generation uses them.
    IniciarBenchmark(argc, argv,
                     {{QStringLiteral("--bens"), &GBens}, {QStringLiteral("--lancamentos"), &GLancamentos}});
    Npacotes::CarregarPacote(QStringLiteral("VexaPkDevExpress"));
    {
        // The inner scope ends the database's life before main returns.
        TBancoDeMedida banco(app.arguments(), QStringLiteral("consultasgrade"));
        // Assets are generated first because the transfers and the links refer to their codes.
        GerarBensComLivros(banco.Conexao(), GBens, 1, 0);
        GerarTransferencias(banco.Conexao(), GBens);
        GerarLancamentos(banco.Conexao(), GLancamentos, GBens);
        // Called after every row with an explicit code has been written.
        NesquemaAtualizacao::AjustarGeradores(banco.Conexao());
        // On PostgreSQL, analyze gives the planner statistics on the freshly loaded tables.
        if (banco.PostgreSQL())
            banco.Conexao().Executar(QStringLiteral("analyze"));
        RodarBenchmarks(banco, GBens);
    }
    return 0;
}
