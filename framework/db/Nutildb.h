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

namespace Nutildb {

// Runs a statement; gives the rows affected.
qint64 ExecutarSQLDireto(const QString &sql, const QVariantList &valores = {});
qint64 ExecutarSQLDireto(const QString &sql, const QVariantMap &valores);

// Runs a query and reads every row.
TResultadoSQL ConsultarSQL(const QString &sql, const QVariantList &valores = {});
TResultadoSQL ConsultarSQL(const QString &sql, const QVariantMap &valores);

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
