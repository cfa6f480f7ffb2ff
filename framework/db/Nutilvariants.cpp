/*
 * Joins the values' texts with ";": values 1 and "a" give "1;a"; no values give an empty text.
 */
#include "Nutilvariants.h"

#include <QStringList>

namespace Nutilvariants {

QString MontarInclusao(const QVariantList &valores)
{
    QStringList partes;
    for (const QVariant &v : valores)
        partes.append(v.toString());
    return partes.join(QLatin1Char(';'));
}

} // namespace Nutilvariants
