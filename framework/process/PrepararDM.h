#pragma once
// A prepared table module: the framework-owned instance of the class under the
// caller's key, opened and limited to the rows whose fields equal the given
// name/value pairs. The limits are part of the reading (values bound, never
// pasted into the statement), so only those rows are read. nullptr when the class is not registered, is not a table
// module, or the logged-in user lacks its right.

#include <QString>
#include <QVariant>

class TnDMClientDataSet;

namespace Nutildb {

// filtros: name, value, name, value, ... (names ignore case).
TnDMClientDataSet *PrepararDM(const QString &nomeClasse, const QString &chamador, const QVariantList &filtros = {});

} // namespace Nutildb
