#pragma once
// Lists of values as inclusion texts.

#include <QVariant>

namespace Nutilvariants {

// The values joined with ";".
QString MontarInclusao(const QVariantList &valores);

} // namespace Nutilvariants
