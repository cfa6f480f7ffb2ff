/*
 * Builds SQL fragments for SQLite or PostgreSQL, chosen by the engine type stored at construction.
 * Every method only returns text, except Reescrever, which hands SQLite statements to SqlTexto.
 */
#include "SqlDialeto.h"
#include "SqlTexto.h"
#include "EnErro.h"
#include "Nutil.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

QString SqlDialeto::Limite(qint64 n) const
{
    return QStringLiteral("LIMIT %1").arg(n);
}

QString SqlDialeto::Arredondar(const QString &expr, int casas) const
{
    // PostgreSQL's round on numeric rounds half away from zero, hence the cast. On SQLite the name
    // ROUNDVALOR is emitted as written.
    if (EhPostgreSQL())
        return QStringLiteral("round(cast(%1 as numeric), %2)").arg(expr).arg(casas);
    return QStringLiteral("ROUNDVALOR(%1, %2)").arg(expr).arg(casas);
}

QString SqlDialeto::Truncar(const QString &expr, int n) const
{
    return QStringLiteral("substr(%1, 1, %2)").arg(expr).arg(n);
}

QString SqlDialeto::GetGenCommand(const QString &gerador) const
{
    // The name is pasted into the text, so only a plain identifier passes. For example, "a b" or
    // an empty name throws EnErro before any text is built.
    static const QRegularExpression nome(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!nome.match(gerador).hasMatch())
        throw EnErro(QStringLiteral("Gerador inválido: %1").arg(gerador));
    // PostgreSQL folds unquoted names to lower case, so the name is lowered there and raised to
    // upper case for GEN_ID.
    if (EhPostgreSQL())
        return QStringLiteral("nextval('%1')").arg(gerador.toLower());
    return QStringLiteral("GEN_ID('%1', 1)").arg(gerador.toUpper());
}

QString SqlDialeto::LiteralData(const QDate &d) const
{
    // A date that Nutil::EhDataZero accepts gives NULL, just like an invalid date.
    if (!d.isValid() || Nutil::EhDataZero(d))
        return QStringLiteral("NULL");
    const QString iso = d.toString(QStringLiteral("yyyy-MM-dd"));
    return EhPostgreSQL() ? QStringLiteral("DATE '%1'").arg(iso) : QStringLiteral("'%1'").arg(iso);
}

QString SqlDialeto::LiteralDataHora(const QDateTime &dt) const
{
    if (!dt.isValid() || Nutil::EhDataZero(dt))
        return QStringLiteral("NULL");
    // A SQLite date-time at exactly 00:00 goes through LiteralData, so it matches a stored plain
    // date.
    if (EhSQLite() && dt.time() == QTime(0, 0))
        return LiteralData(dt.date());
    QString texto = dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Milliseconds are appended only when nonzero, so a whole second ends in ":ss".
    if (dt.time().msec() != 0)
        texto += dt.toString(QStringLiteral(".zzz"));
    return EhPostgreSQL() ? QStringLiteral("TIMESTAMP '%1'").arg(texto) : QStringLiteral("'%1'").arg(texto);
}

QString SqlDialeto::Reescrever(const QString &sql) const
{
    return EhSQLite() ? SqlTexto::ReescreverParaSQLite(sql) : sql;
}
