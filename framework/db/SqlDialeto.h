#pragma once
// The SQL dialect of the open engine: limits, rounding, truncation, generators,
// literals of dates and the rewrite of statements that SQLite reads otherwise.

#include <QString>

class QDate;
class QDateTime;

enum class TTipoBanco { SQLite, PostgreSQL };

class SqlDialeto {
public:
    explicit SqlDialeto(TTipoBanco tipo) : FTipo(tipo) {}

    TTipoBanco TipoBanco() const { return FTipo; }
    bool EhSQLite() const { return FTipo == TTipoBanco::SQLite; }
    bool EhPostgreSQL() const { return FTipo == TTipoBanco::PostgreSQL; }

    // "LIMIT n".
    QString Limite(qint64 n) const;
    // expr rounded half away from zero to `casas` decimals.
    QString Arredondar(const QString &expr, int casas) const;
    // The first n characters of expr.
    QString Truncar(const QString &expr, int n) const;
    // An expression giving one new value of the generator per row, also inside
    // INSERT ... SELECT. Raises EnErro when the name is not a plain name.
    QString GetGenCommand(const QString &gerador) const;

    // Literals: 'YYYY-MM-DD' on SQLite, DATE 'YYYY-MM-DD' on PostgreSQL; date-times
    // 'YYYY-MM-DD HH:MM:SS' / TIMESTAMP '...'. On SQLite a date-time at midnight
    // is written as its date alone. The zero date gives NULL.
    QString LiteralData(const QDate &d) const;
    QString LiteralDataHora(const QDateTime &dt) const;

    // The statement as the engine reads it (rewritten on SQLite, unchanged on
    // PostgreSQL).
    QString Reescrever(const QString &sql) const;

private:
    TTipoBanco FTipo;
};
