#pragma once
// Conditions of multi-value parameters for statements.

#include <QString>

namespace Nutilfiltro_u {

// The condition of an inclusion text on a code column, with its leading " AND "
// (empty for an empty text): the inclusion filter of Nutilinclusao.
QString FiltroInclusion(const QString &coluna, const QString &texto);

} // namespace Nutilfiltro_u
