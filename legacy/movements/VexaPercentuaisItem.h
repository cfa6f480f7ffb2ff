#pragma once
// What the charge-percentage register and its lookup share: the labels, hints
// and formats of PATRIMONIOOBJPERC's columns.

#include "TnDMTabela.h"

namespace VexaPercentuaisItem {

QList<TnCampoTabela> Campos();

} // namespace VexaPercentuaisItem
