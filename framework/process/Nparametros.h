#pragma once
// Checks of the values given to a process's parameters from outside (the job
// executor, a typed binding), beside their declaration (TnParametro.h).

#include <QString>

class TnPowerParamItem;

namespace Nparametros {
// A value for a combo or check list item must be one of its declared codes (a
// check list: codes joined by ";"); anything else raises EnParam naming the item
// and the codes allowed, before the value reaches the item. An empty value
// passes: the process's own rule for an empty value applies. Items of other
// kinds pass unchecked.
void VerificarCodigosDeclarados(const TnPowerParamItem &item, const QString &valor);
} // namespace Nparametros
