#pragma once
// Small seeds for the controls' tests: rows inserted with bound values.

#include "Nutildb.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace VexaControlesTeste {

// INSERT INTO tabela (colunas) VALUES (one parameter per column).
inline void Inserir(const char *tabela, const QStringList &colunas, const QVariantList &valores)
{
    QStringList parametros;
    for (const QString &c : colunas)
        parametros << QLatin1Char(':') + c;
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(QString::fromLatin1(tabela), colunas.join(QStringLiteral(", ")),
                                        parametros.join(QStringLiteral(", "))),
                               valores);
}

inline QDate D(int a, int m, int d) { return QDate(a, m, d); }

} // namespace VexaControlesTeste
