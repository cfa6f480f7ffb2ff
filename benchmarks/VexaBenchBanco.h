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
// The same reference over rows of several tables, written in one transaction.
void MedirCargaEmMassa(benchmark::State &state, const QList<TLinhasTabela> &tabelas, int linhasPorLote = 20000);

// Company 1 with its branches 1 ("Matriz") and 2 ("Filial") and the fixed-asset
// accounts primeiraConta .. primeiraConta + contas - 1, in the caller's transaction.
void GerarEmpresaComContas(TnDMConexao &c, int primeiraConta, int contas);
