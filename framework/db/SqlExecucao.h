#pragma once
// Running statements on a connection: rewrite for the engine, named parameters
// turned into positional ones, values converted for the engine, results read
// into typed rows. The building block of the helpers of this library.

#include "TResultadoSQL.h"
#include "TnField.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class QSqlError;
class QSqlQuery;
struct pg_result;
struct sqlite3_stmt;
class TnClientDataSet;
class TnDMConexao;

namespace SqlExecucao {

// Raises EnErroBanco from a driver error.
[[noreturn]] void LancarErro(const TnDMConexao &conexao, const QSqlError &erro, const QString &sql);

// The value as bound on the engine: dates and date-times as ISO texts (on SQLite a
// date-time at midnight as its date), the zero date as NULL, booleans as 1/0,
// integers as 64-bit, a null text (QString()) as an empty text (as TValorSQL
// writes it).
QVariant ValorParaMotor(const QVariant &valor, TTipoBanco tipo);
// A column of the current row of a statement stepped through SQLite's own
// interface, as the driver would give it.
QVariant ValorSQLite(sqlite3_stmt *instrucao, int coluna);
// The same column read as text, with no variant made for it.
QString TextoSQLite(sqlite3_stmt *instrucao, int coluna);
// A column of the single row of a PostgreSQL result (libpq, text format), as the
// driver gives it: numeric as a double, booleans, dates and times parsed as it
// parses them, a NULL as a null of the column's type.
QVariant ValorPostgreSQL(const pg_result *resultado, int coluna);
// The type (QMetaType id) the driver gives the values of a PostgreSQL column
// type (its pg_type identifier).
int TipoQtPostgreSQL(unsigned int tipo);
// A real of PostgreSQL's text as the driver reads it; false when it reads none
// (a NULL).
bool RealPostgreSQL(const char *texto, int tamanho, double &valor);
// Raises EnErroBanco as the driver reports a failure of libpq on the connection
// (motivo: the driver's text, such as "Unable to get result"), with the
// result's SQLSTATE when there is a result.
[[noreturn]] void LancarErroPostgreSQL(const TnDMConexao &conexao, const char *motivo, const pg_result *resultado,
                                       const QString &sql);
// The kind of a value (of its type when it is null).
TTipoValorSQL TipoDoValor(const QVariant &valor);

// The kind of values of a field type, and the field type of a kind of values.
// A boolean column (PostgreSQL; SQLite has no boolean type and gives 0/1
// integers) becomes a 64-bit integer field holding 1/0, so that one query gives
// the same fields and values on both engines.
TTipoValorSQL TipoDoCampo(TnFieldType tipo);
TnFieldType TipoDeCampo(TTipoValorSQL tipo);

// A closed dataset takes the query's columns as its field definitions; an open
// one keeps its fields.
void DefinirCampos(TnClientDataSet *ds, const TResultadoSQL &resultado);
// Fills a dataset with the rows of a query (fast loading), after DefinirCampos.
void Preencher(TnClientDataSet *ds, const TResultadoSQL &resultado);

// A statement prepared once and run many times with new values.
class TComando {
public:
    TComando(TnDMConexao &conexao, const QString &sql);
    ~TComando();

    TnDMConexao &Conexao() const { return FConexao; }
    const QString &SQL() const { return FSQL; }
    // Distinct parameter names (upper case), in order of first appearance.
    const QStringList &Nomes() const;
    // Declared kinds of the parameters (by position in Nomes): on PostgreSQL
    // their placeholders carry a cast, so that a null binds with its type.
    void DeclararTipos(const QList<TTipoValorSQL> &tipos);
    const QList<TTipoValorSQL> &TiposDeclarados() const;

    // Raises EnErro unless there is one value per distinct name, each one that
    // may be written (TValorSQL::Aceito: not a real that is not finite, nor a
    // text holding U+0000), naming the column that was to take a refused one.
    void ConferirValores(const QVariantList &valores) const;
    // Runs with one value per distinct name; raises EnErro on a count mismatch
    // and EnErroBanco on an engine error. Gives the rows affected.
    qint64 Executar(const QVariantList &valores);
    // Runs and reads every row.
    TResultadoSQL Consultar(const QVariantList &valores);
    // On PostgreSQL, for a caller that reads the rows through libpq (TLeitorSQL):
    // sends the statement with the values on the connection, which must have no
    // result pending; the caller reads the results (PQgetResult). A text with
    // parameters is prepared on the server once (PREPARE, as the driver does) and
    // its values sent as the texts of the driver's literals; a text without
    // parameters is sent as it is.
    void EnviarPostgreSQL(const QVariantList &valores);
    // On SQLite, for a caller that steps through the rows through the engine's
    // own interface (TLeitorSQL): the statement, prepared once, reset and bound
    // to the values; the caller resets it when done with it. nullptr on
    // PostgreSQL.
    sqlite3_stmt *VincularSQLite(const QVariantList &valores);
    // An open reader (TLeitorSQL) holds the statement from its run to its last
    // row: meanwhile Executar and Consultar run the text on a statement of their
    // own, so that the reader's place is not reset under it.
    bool EmLeitura() const;
    void MarcarLeitura(bool emLeitura);

private:
    struct TDados;
    TnDMConexao &FConexao;
    QString FSQL;
    std::unique_ptr<TDados> d;
    QList<TTipoValorSQL> CastsPostgreSQL(const QVariantList &valores) const;
    QString TextoParaMotor(const QList<TTipoValorSQL> &casts) const;
    void Preparar(const QList<TTipoValorSQL> &casts);
    void PrepararPostgreSQL(const QList<TTipoValorSQL> &casts);
    void Rodar(const QVariantList &valores);
};

// ---- Statements kept on a connection ----------------------------------------
// The statement of a text with parameters kept prepared on the connection for
// as long as it is open, so that every run of the same text (any process, any
// instance) parses it, and on PostgreSQL prepares and frees it on the server,
// once: a text run again costs one execution. Up to a few hundred texts; when
// full, the kept ones are dropped and keeping starts again. Texts without
// parameters and texts that are not plain data statements are not kept.
std::shared_ptr<TComando> ComandoGuardado(TnDMConexao &conexao, const QString &sql);
// The same with the kinds of its parameters declared (see TComando::DeclararTipos).
std::shared_ptr<TComando> ComandoGuardado(TnDMConexao &conexao, const QString &sql, const QList<TTipoValorSQL> &tipos);
// Whether a text changes the schema (CREATE, ALTER, DROP): the connection
// drops its kept statements before running it (a kept plan could name a shape
// that is gone).
bool MudaEsquema(const QString &sql);
// Drops the statements kept on the connection (a schema change, the close).
void EsquecerComandos(const TnDMConexao &conexao);

} // namespace SqlExecucao
