/*
 * Runs each stored statement through Nutildb::ExecutarSQLDireto in insertion order, summing
 * affected rows with negative counts taken as zero.
 */
#include "TBlockCommand.h"
#include "Nutildb.h"

void TBlockCommand::Add(const QString &sql, const QVariantList &valores)
{
    FComandos.append({sql, valores});
}

qint64 TBlockCommand::Executar()
{
    qint64 total = 0;
    for (const TComando &c : FComandos)
        if (!c.SQL.trimmed().isEmpty())
            total += qMax<qint64>(0, Nutildb::ExecutarSQLDireto(c.SQL, c.Valores));
    return total;
}
