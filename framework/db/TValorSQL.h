#pragma once
// A value written to the engine, kept by its kind: a 64-bit integer, a real, a
// date, a date-time, a text, bytes or NULL. Bound on an SQLite statement or
// written as a field of PostgreSQL's COPY text straight from its kind, with no
// variant or text made on the way. Made from a plain C++ value, or from a
// variant as bound parameters take it:
// - the zero date (30/12/1899) and an invalid date or date-time are NULL;
// - a date-time at midnight is written on SQLite as its date;
// - booleans are 1/0 integers; a null text (QString()) is an empty text, not NULL;
// - a null variant, typed or not, is NULL.
// A real that is not finite (NaN, infinities) and a text holding U+0000 are
// not written: the engines would not keep them alike (SQLite keeps a NaN as
// NULL and a text past its U+0000; PostgreSQL refuses both in COPY). Writers
// ask Aceito and raise Recusar, naming the column, before writing.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <concepts>
#include <variant>

struct sqlite3_stmt;

class TValorSQL {
public:
    TValorSQL() = default;
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    TValorSQL(T valor) : FValor(qint64(valor))
    {
    }
    TValorSQL(bool valor) : FValor(qint64(valor ? 1 : 0)) {}
    TValorSQL(double valor) : FValor(valor) {}
    TValorSQL(float valor) : FValor(double(valor)) {}
    TValorSQL(const QDate &data);
    TValorSQL(const QDateTime &momento);
    TValorSQL(const QString &texto) : FValor(texto) {}
    TValorSQL(QString &&texto) : FValor(std::move(texto)) {}
    // A C string is a UTF-8 text, as a variant takes it.
    TValorSQL(const char *texto) : FValor(QString::fromUtf8(texto)) {}
    TValorSQL(const QByteArray &bytes) : FValor(bytes) {}
    TValorSQL(const QVariant &valor);
    // No other pointer is a value (it would become a boolean).
    template <typename T>
    TValorSQL(T *) = delete;

    bool Nulo() const { return std::holds_alternative<std::monostate>(FValor); }
    // Whether the value may be written (see above).
    bool Aceito() const;
    // The same for a variant, as it is taken.
    static bool Aceito(const QVariant &valor);
    // Raises EnErro for a value not Aceito, naming the column that was to take
    // it or, when that is not known, the parameter (":NAME").
    [[noreturn]] void Recusar(const QString &coluna) const;

    // Bound as parameter n (from 1) of an SQLite statement; the engine's code.
    int VincularSQLite(sqlite3_stmt *instrucao, int n) const;
    // Appended as a field of COPY's text format (NULL as \N, special characters
    // escaped); raises EnErro on a real that is not finite.
    void AcrescentarCopy(QByteArray &saida) const;

private:
    struct TData {
        qint64 Dia;   // Julian day
    };
    struct TMomento {
        qint64 Dia;
        int Milissegundos;   // of the day
    };
    std::variant<std::monostate, qint64, double, TData, TMomento, QString, QByteArray> FValor;
};
