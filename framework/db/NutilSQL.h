#pragma once
// SQL literals and conditions: the only way a value enters SQL text.
// Texts are quoted with ' doubled; numbers use "." whatever the locale and an
// integral number has no exponent; dates and date-times follow the engine of the
// session (SqlDialeto); NULL for a null value or the zero date. A literal has no
// surrounding blanks. With a numeric kind a text is parsed as that number, or
// EnErro("Valor inválido: ...") is raised: a text is never passed through.

#include "TResultadoSQL.h"
#include "TnField.h"

#include <QString>
#include <QVariant>

namespace Nutil {

// By the value's own type.
QString ValorParaSQL(const QVariant &valor);
// As the given kind.
QString ValorParaSQL(const QVariant &valor, TTipoValorSQL tipo);
// As the kind of a field type (ftDate, ftLargeint, ...).
QString ValorParaSQL(const QVariant &valor, TnFieldType tipo);
// "FIELDNAME op literal" from a dataset field's name, type and value (the NULL
// rules of CondicaoSQL apply); the flag is accepted and ignored.
QString ValorParaSQL(const TnField *campo, const QString &operador, bool = false);
// "COLUMN op literal"; with a null value or the zero date "=" gives
// "COLUMN IS NULL" and "<>" gives "COLUMN IS NOT NULL".
QString CondicaoSQL(const QString &coluna, const QString &operador, const QVariant &valor);
QString CondicaoSQL(const QString &coluna, const QString &operador, const QVariant &valor, TTipoValorSQL tipo);
QString CondicaoSQL(const QString &coluna, const QString &operador, const QVariant &valor, TnFieldType tipo);
// A literal for a dataset filter expression; the same text as ValorParaSQL, so
// that it serves in SQL conditions too.
QString ValorParaFiltro(const QVariant &valor);
// The condition of a field, as ValorParaSQL(campo, operador).
QString ValorParaFiltro(const TnField *campo, const QString &operador);

} // namespace Nutil
