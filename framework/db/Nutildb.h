#pragma once
// Running SQL on the connection of the session (nDMConexao): statements with
// named parameters, queries read in full, generators and database errors.
//
// Parameters: ":name" outside literals and comments (a "::" cast is not one);
// names ignore case; the values bind to the distinct names in order of first
// appearance and every occurrence of a name takes the same value. A count
// mismatch raises EnErro. The map overloads take name -> value (case ignored).

#include "TResultadoSQL.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <exception>
#include <memory>
#include <utility>

class TnClientDataSet;
class TnSQLDataSet;

namespace Nutildb {

// ---- Queries into datasets ---------------------------------------------------------
// Runs a select and gives a fully fetched in-memory dataset that the caller owns
// and frees with DestruirSQL (or holds in a SqlResult). Columns are typed by the
// values: integers ftLargeint, decimals ftFloat, DATE columns ftDate, timestamps
// ftDateTime, texts ftString; names in upper case. Trailing flags are ignored.
TnClientDataSet *ExecutarSQL(const QString &sql, const QVariantList &valores = {});
TnClientDataSet *ExecutarSQL(const QString &sql, const QVariantMap &valores);
template <typename A, typename... R>
TnClientDataSet *ExecutarSQL(const QString &sql, const QVariantList &valores, A &&, R &&...)
{
    return ExecutarSQL(sql, valores);
}
// Frees a dataset of ExecutarSQL (nullptr is fine) and clears the pointer.
void DestruirSQL(TnClientDataSet *&ds);
void DestruirSQL(TnClientDataSet *&&ds);
// Re-runs the dataset's statement with new values (its prepared statement is
// kept with the dataset); the dataset stays open on its first row.
void RefreshSQL(TnClientDataSet *ds, const QVariantList &valores);
// "NAME=value, NAME2=value" of the statement's parameters, for error messages.
QString GetParamNomesValues(const TnClientDataSet *ds);
QString GetParamNomesValues(const TnSQLDataSet &comando);

// Runs a statement; gives the rows affected.
qint64 ExecutarSQLDireto(const QString &sql, const QVariantList &valores = {});
qint64 ExecutarSQLDireto(const QString &sql, const QVariantMap &valores);

// Runs a query and reads every row.
TResultadoSQL ConsultarSQL(const QString &sql, const QVariantList &valores = {});
TResultadoSQL ConsultarSQL(const QString &sql, const QVariantMap &valores);

// While an object of this class lives, ConsultarSQL answers again from memory a
// query it already ran with the same values when the query reads only the
// tables named here (a plain select whose FROM and JOIN name no other table):
// for runs that ask the same question of reference tables they do not write
// (the company, its branches, cost centres) row after row. An object made while
// another lives on the connection leaves it to the outer one.
class TnRespostasGuardadas {
public:
    explicit TnRespostasGuardadas(const QStringList &tabelas);
    ~TnRespostasGuardadas();
    TnRespostasGuardadas(const TnRespostasGuardadas &) = delete;
    TnRespostasGuardadas &operator=(const TnRespostasGuardadas &) = delete;

    struct TDados;

private:
    std::unique_ptr<TDados> d;
};

// The values of a map in the order of the statement's parameters; raises EnErro
// when a parameter has no value.
QVariantList ValoresDoMapa(const QString &sql, const QVariantMap &valores);

// The primary-key columns of a table (upper case, in key order), read from the
// engine's catalogue; empty when the table has no primary key.
QStringList ChavePrimaria(const QString &tabela);

// ---- Generators ----------------------------------------------------------------
// PostgreSQL sequences; on SQLite rows of GERADOR(NOME, VALOR) moved inside the
// current transaction by the function GEN_ID registered on every connection.
qint64 PegarProximaSequence(const QString &gerador);
// An expression giving one new value per row, also inside INSERT ... SELECT.
QString GetGenCommand(const QString &gerador);
// While an object of this class lives, PegarProximaSequence on a PostgreSQL
// connection takes each generator's values from blocks reserved in one
// statement (1, 2, 4, ... up to 512 values) instead of one round trip a value.
// Values still unused when it ends are skipped, as those of a rolled-back row
// are. SQLite keeps taking one value at a time (no round trip there, no gap).
// An object made while another lives on the connection leaves it to the outer one.
class TnChavesEmBloco {
public:
    TnChavesEmBloco();
    ~TnChavesEmBloco();
    TnChavesEmBloco(const TnChavesEmBloco &) = delete;
    TnChavesEmBloco &operator=(const TnChavesEmBloco &) = delete;

    struct TDados;

private:
    std::unique_ptr<TDados> d;
};
// Creates a generator whose next value is valorAtual + 1.
void CriarGerador(const QString &gerador, qint64 valorAtual = 0);
// Sets a generator so that its next value is valorAtual + 1.
void DefinirValorGerador(const QString &gerador, qint64 valorAtual);

// ---- Errors -----------------------------------------------------------------------
// 1 for a key violation (primary key or unique), 0 for anything else.
int ErroBanco(const std::exception &erro);

// ---- Text -------------------------------------------------------------------------
// "a || b || ...": NULL when a part is NULL.
QString ConcatenarSQL(const QStringList &partes);

} // namespace Nutildb

// Owns a dataset of ExecutarSQL and frees it with DestruirSQL, also on error.
class SqlResult {
public:
    explicit SqlResult(TnClientDataSet *ds = nullptr) : FDataSet(ds) {}
    SqlResult(const QString &sql, const QVariantList &valores = {}) : FDataSet(Nutildb::ExecutarSQL(sql, valores)) {}
    SqlResult(SqlResult &&o) noexcept : FDataSet(std::exchange(o.FDataSet, nullptr)) {}
    SqlResult &operator=(SqlResult &&o) noexcept
    {
        if (this != &o) {
            Nutildb::DestruirSQL(FDataSet);
            FDataSet = std::exchange(o.FDataSet, nullptr);
        }
        return *this;
    }
    SqlResult(const SqlResult &) = delete;
    SqlResult &operator=(const SqlResult &) = delete;
    ~SqlResult() { Nutildb::DestruirSQL(FDataSet); }

    TnClientDataSet *get() const { return FDataSet; }
    TnClientDataSet *operator->() const { return FDataSet; }
    TnClientDataSet &operator*() const { return *FDataSet; }
    explicit operator bool() const { return FDataSet != nullptr; }
    TnClientDataSet *release() { return std::exchange(FDataSet, nullptr); }

private:
    TnClientDataSet *FDataSet;
};
