#pragma once
// A prepared table module: the framework-owned instance of the class under the
// caller's key, opened and limited to the rows whose fields equal the given
// name/value pairs. The limits are part of the reading (values bound, never
// pasted into the statement), so only those rows are read. nullptr when the
// class is not registered, is not a table module, or the logged-in user lacks
// its right.

#include <QString>
#include <QVariant>

class TnDMClientDataSet;

namespace Nutildb {

// filtros: name, value, name, value, ... (names ignore case).
TnDMClientDataSet *PrepararDM(const QString &nomeClasse, const QString &chamador = QString(),
                              const QVariantList &filtros = {});
// The same with the two further flags the callers pass (accepted and ignored).
TnDMClientDataSet *PrepararDM(const QString &nomeClasse, const QString &chamador, bool, bool,
                              const QVariantList &filtros = {});
// With a filter text instead of pairs: a filter of the module's rows in memory
// (the dataset's filter language, never SQL); empty for none.
TnDMClientDataSet *PrepararDM(const QString &nomeClasse, const QString &chamador, bool, bool,
                              const QString &filtroTexto);
// Prepares a module already created by the caller (with its own selection):
// the user's right to its class, then opened, with the filter text as above.
// nullptr when the user lacks the right.
TnDMClientDataSet *PrepararDM(TnDMClientDataSet *instancia, bool, bool, const QString &filtroTexto);

} // namespace Nutildb
