#pragma once
// The scratch database of a benchmark run: a SQLite file in a temporary folder,
// or, when VEXA_DB (or --db) names a PostgreSQL server, a database of its own
// created beside the named one and dropped at the end. The schema is created and
// the connection made current.

#include <QList>
#include <QVariant>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

class TnDMConexao;

class TBancoDeMedida {
public:
    explicit TBancoDeMedida(const QStringList &argumentos, const QString &nome);
    ~TBancoDeMedida();
    TBancoDeMedida(const TBancoDeMedida &) = delete;
    TBancoDeMedida &operator=(const TBancoDeMedida &) = delete;

    TnDMConexao &Conexao() { return *FConexao; }
    bool PostgreSQL() const { return FServidor != nullptr; }

private:
    QTemporaryDir FPasta;
    std::unique_ptr<TnDMConexao> FServidor;
    QString FBanco;
    std::unique_ptr<TnDMConexao> FConexao;
};

// The columns the benchmarks fill in their generated assets (PATBEM), their
// allocations (PATBEMCONTACONTABIL) and fiscal configurations (PATCFGBEM).
const QStringList &ColunasBemGerado();
const QStringList &ColunasAlocacaoGerada();
const QStringList &ColunasConfiguracaoGerada();

// Takes the program's own "--name=N" options (e.g. {"--bens", &GBens}) into the
// given integers and hands the other arguments to Google Benchmark.
void IniciarBenchmark(int argc, char **argv, const QList<QPair<QString, int *>> &opcoes);

// Runs the registered benchmarks over the database, their report naming the
// engine and the number of generated assets.
void RodarBenchmarks(const TBancoDeMedida &banco, int bens);

// The reference rate of a run that writes many rows: the same rows written to
// the table with the bulk insert alone, each iteration rolled back.
void MedirCargaEmMassa(benchmark::State &state, const QString &tabela, const QStringList &colunas,
                       const QList<QVariantList> &linhas, int linhasPorLote = 20000);

// Rows of one table, every column of the catalogue, typed as the bulk insert
// takes them.
struct TLinhasTabela {
    QString Tabela;
    QStringList Colunas;
    QList<QVariantList> Linhas;
};
// The rows of `tabela` that meet `condicao` (SQL after "where"; empty: all).
TLinhasTabela LerLinhasTabela(const QString &tabela, const QString &condicao = QString());
// The rows a run writes: `execucao` in a transaction rolled back after the
// tables are read (all their rows: the scratch database holds only the run's).
QList<TLinhasTabela> LinhasEscritasPor(const std::function<void()> &execucao, const QStringList &tabelas);
// The same reference over rows of several tables, written in one transaction.
void MedirCargaEmMassa(benchmark::State &state, const QList<TLinhasTabela> &tabelas, int linhasPorLote = 20000);
// The same reference committed, as a run that commits pays for it: `desfazer`
// removes the rows after each pass, outside the time measured.
void MedirCargaConfirmada(benchmark::State &state, const QList<TLinhasTabela> &tabelas,
                          const std::function<void()> &desfazer, int linhasPorLote = 20000);

// Company 1 with branches 1 and 2, the accounts 201 onwards and supplier 1.
void GerarEmpresaGerada(TnDMConexao &c, int contas);
// One company of generated assets in its books: two branches, five accounts
// (201 to 205), each asset with a fiscal configuration and `livros` - 1 more
// (corporate, then fair value), one allocation, one purchase document, the
// monthly charges of every book from January 2025 for `meses` months and, for
// every tenth asset, a 12-month credit rule with its instalments.
void GerarBensComLivros(TnDMConexao &c, int bens, int livros, int meses);
// Generated items of the older item model in company 1 (GerarEmpresaGerada, five
// accounts): each item with its header (a number plate on every other one), one
// cost-centre and one location allocation, and its charges from January 2025
// for `meses` months.
void GerarItensComCabecalhos(TnDMConexao &c, int itens, int meses);

// The columns the benchmarks fill in generated items' cost-centre or location
// rows, `dimensao` being CODIGOCENTROCUSTO or CODIGOLOCALFISICO.
QStringList ColunasAlocacaoItem(const char *dimensao);
// The columns the benchmarks fill in generated items (PATRIMONIOOBJCTB).
const QStringList &ColunasItemGerado();

// One company of generated items of the older item model: two branches, five
// accounts (201 to 205), each item with one cost-centre and one location row,
// its monthly charges at the three levels from January 2025 for `meses` months
// and, for every fiftieth item, its sale in June 2025.
void GerarItensComEncargos(TnDMConexao &c, int itens, int meses);

// One company of generated items of the older item model (GerarEmpresaGerada
// with `contas` accounts from 201, asset accounts with charge): each item with
// its header, in branch 1, spread over the accounts, acquired in January 2026,
// none written off. Item and header codes run from 1.
void GerarItensGerados(TnDMConexao &c, int itens, int contas);

// Company 1 of the older item model: items 1 to `itens` in branch 1 and account
// 201 (10 units each, acquired in January 2026), each with its header, one
// cost-centre row (centres 10 to 16) and one location row (locations 20 to 26);
// the company uses both and its fiscal year is 2026.
void GerarItensComAlocacoes(TnDMConexao &c, int itens);

// One company of generated legacy items: GerarEmpresaGerada's accounts made
// fixed-asset accounts under the synthetic 1, 1.2 and 1.2.3, cost centres 10 to
// 16 and locations 20 to 24 under a synthetic one each; each item on a branch
// (1 or 2) and an account (201 to 205), acquired over 2024 with an accumulated
// charge, and its monthly charges from January 2025 for `meses` months; with
// `alocacoes`, one cost-centre and one location row each, charged alike.
void GerarItensComEstrutura(TnDMConexao &c, int itens, int meses, bool alocacoes);

// The item posting set-up of GerarItensComEstrutura's company: charges posted
// per item (TIPOCONTABILIZACAO 2) with cost centres in use from 2024, charge
// accounts 301 (expense) and 302 (accumulated) that take cost-centre lines,
// history 1, the posting table of every account (201 to 205) in both branches
// and January 2025 calculated; then the database's statistics are gathered
// (ANALYZE).
void GerarContabilizacaoItensEstrutura(TnDMConexao &c);

// The usual reference of a query: one statement read to the end, the values of
// column `coluna` summed as the query would; gives the rows read.
qint64 LerAteOFim(const QString &sql, const QVariantList &valores, int coluna);
// The same as a benchmark: the statement read to the end once per iteration,
// its rows counted, the server's CPU too (ContarCpuDoServidor).
void MedirLeitura(benchmark::State &state, const QString &sql, const QVariantList &valores, int coluna);

// The CPU time so far of the current connection's server, in milliseconds
// (PostgreSQL: every process of the server the connection's backend belongs to,
// the postmaster and its children, those that ended (parallel workers) included;
// 0 for SQLite, which runs in the client). The benchmarks' servers are their own
// (scripts/pg-cluster), so the difference over a run is the run's. With
// MeasureProcessCPUTime (every thread of the client) it counts all the CPU a run
// costs.
double CpuDoServidorMs();
// The server's CPU of a benchmark from `inicio` (CpuDoServidorMs at its start)
// as the counter cpu_servidor_ms, per iteration.
void ContarCpuDoServidor(benchmark::State &state, double inicio);

// Fills a process's panel, each value as its text in the panel.
template <class Processo>
void PreencherPainel(Processo &processo, const QList<QPair<QString, QString>> &parametros)
{
    for (const auto &[alias, valor] : parametros)
        processo.Param(alias)->SetAsString(valor);
}

// Writes off every `cada`-th of the items 1 to `itens` (GerarItensComAlocacoes)
// wholly on 31/01/2026, from item `cada` / 2 on (a company's earlier write-offs).
void BaixarItensEmJaneiro(TnDMConexao &c, int itens, int cada);

// Makes the last `encadeados` of the items 1 to `itens` (GerarItensComAlocacoes)
// chains of three transfers between accounts: each item from the one before
// it, the first of a chain from an ordinary item, dated 10/03/2026, 10/06/2026
// and 10/09/2026 in turn.
void EncadearTransferenciasItens(TnDMConexao &c, int itens, int encadeados);
