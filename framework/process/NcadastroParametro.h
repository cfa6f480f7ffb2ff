#pragma once
// The company and branch items of a panel (by their dictionary entries,
// CODIGOEMPRESA and CODIGOESTAB) name what exists: a single code, or each
// single code of a selection of several ("1;2;5..9": a range takes what exists
// within it and is not looked up; what is neither a code nor a range is left to
// the selection's own parse). A branch is sought in the panel's one company
// (in any company when the panel names none, or several).
//
// A single code of any other lookup (a cost centre, a location, an item, a CST
// code) is sought among the rows its lookup offers for the item
// (VerificarLookups): the process's validation asks it after its own checks,
// so that a process that refuses an unknown code in words of its own keeps
// them.
//
// Every code is sought afresh on every check: a row deleted, or no longer
// offered, since the last run is refused on the same connection.

#include "EnParam.h"

#include <QString>

class TnPowerParam;
class TnPowerParamItem;

namespace NcadastroParametro {

// An item with no value: empty, or a multiple selection of separators alone.
bool SemValor(const TnPowerParamItem &item);
// The item's caption, its alias when it has none.
QString Nome(const TnPowerParamItem &item);

// Raises EnParam naming the item and the code that names nothing; nothing for
// an empty item or an item of another entry.
void VerificarItem(const TnPowerParam &painel, const TnPowerParamItem &item);
// Every item of the panel, in order.
void Verificar(const TnPowerParam &painel);

// A code its lookup does not offer: a usage error of the run (vexa-job exits 2).
class EnForaDoLookup : public EnParam {
public:
    using EnParam::EnParam;
};
// Raises EnForaDoLookup naming the first single-code lookup item, in order,
// whose code its lookup does not offer.
void VerificarLookups(const TnPowerParam &painel);

} // namespace NcadastroParametro
