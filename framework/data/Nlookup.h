#pragma once
// Whether a lookup offers a code: the row of that code is read from the
// lookup module's rows (its own statement or table, the session's selection,
// and the given company when its table has the column) and must pass the
// filter given (the entry's filter, the restriction of the field or parameter
// and whatever else limits the rows offered). The statement is built once per
// connection, lookup, key column, filter, company or none and selection, and
// kept prepared by the connection; the answers never are: every call seeks its
// code afresh, one keyed read.

#include <QString>
#include <QVariant>

namespace Nlookup {

// True when the lookup class offers a row whose column `coluna` holds `codigo`
// and that passes `filtro` (empty: any row); codigoEmpresa > 0 limits the rows
// to that company when the lookup's table has CODIGOEMPRESA. Raises EnErro when
// the class is not a registered table module.
bool Oferece(const QString &classe, const QString &coluna, const QVariant &codigo, qint64 codigoEmpresa,
             const QString &filtro);

} // namespace Nlookup
