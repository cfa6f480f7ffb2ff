/*
 * Routes the kit's SQL helpers to Nutildb on the current connection: Sql executes a statement,
 * Valor and Linhas query, and Linhas writes each value through Texto.
 */
#include "VexaTestKit.h"

#include "Nutildb.h"

namespace VexaTest {

qint64 Sql(const QString &sql, const QVariantList &valores)
{
    return Nutildb::ExecutarSQLDireto(sql, valores);
}

QVariant Valor(const QString &sql, const QVariantList &valores)
{
    const TResultadoSQL r = Nutildb::ConsultarSQL(sql, valores);
    // No rows, or a result with no columns, gives an invalid QVariant, which Texto prints as
    // "null".
    return r.Linhas.isEmpty() || r.Colunas.isEmpty() ? QVariant() : r.Linhas.first().first();
}

QString Linhas(const QString &sql, const QVariantList &valores)
{
    QStringList linhas;
    for (const QVariantList &l : Nutildb::ConsultarSQL(sql, valores).Linhas) {
        QStringList v;
        for (const QVariant &x : l)
            v << Texto(x);
        linhas << v.join(QLatin1Char('|'));
    }
    return linhas.join(QLatin1Char('\n'));
}

} // namespace VexaTest
