#pragma once
// The company and branch items of a panel (by their dictionary entries,
// CODIGOEMPRESA and CODIGOESTAB) name what exists: a single code, or each
// single code of a selection of several ("1;2;5..9": a range takes what exists
// within it and is not looked up; what is neither a code nor a range is left to
// the selection's own parse). A branch is sought in the panel's one company
// (in any company when the panel names none, or several). Each value found is
// not looked up again on that connection.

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

} // namespace NcadastroParametro
