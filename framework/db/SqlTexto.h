#pragma once
// Reading SQL text: a tokenizer that knows literals, quoted names and comments,
// the named parameters of a statement and the rewrite of statements for SQLite.

#include <QList>
#include <QString>
#include <QStringList>

namespace SqlTexto {

enum class TTipoToken {
    Palavra,        // name or keyword
    Numero,
    Literal,        // '...', also $tag$...$tag$
    NomeAspas,      // "..."
    Comentario,     // -- ... and /* ... */
    Espaco,
    Simbolo         // one character, or "::"
};

struct TToken {
    TTipoToken Tipo;
    int Inicio;
    int Tamanho;
};

QList<TToken> Tokenizar(const QString &sql);

// A statement split at its named parameters: Trechos has one piece more than
// Indices; Indices[i] is the position in Nomes of the parameter that follows
// Trechos[i]. Nomes holds the distinct names, upper case, in order of first
// appearance. A "::" cast is not a parameter.
struct TSqlParametrizado {
    QStringList Trechos;
    QList<int> Indices;
    QStringList Nomes;
};
TSqlParametrizado SepararParametros(const QString &sql);

// The statement for SQLite: CAST(x AS NUMERIC(p,s)) and CAST(x AS DECIMAL(p,s))
// become ROUNDVALOR(x, s), CAST(x AS DATE) becomes date(x) and
// "DELETE FROM T alias" becomes "DELETE FROM T AS alias". Literals and comments
// are left alone.
QString ReescreverParaSQLite(const QString &sql);

// True when the text compares with NULL by "=" or "<>" outside literals.
bool TemComparacaoComNull(const QString &sql);

// The column a named parameter is written to or compared with, at its first
// place in the statement: "COLUMN = :name" (a qualified name gives its last
// part), or its position in "INSERT ... (columns) VALUES (values)"; upper case.
// Empty when the statement does not say.
QString ColunaDoParametro(const QString &sql, const QString &nome);

} // namespace SqlTexto
