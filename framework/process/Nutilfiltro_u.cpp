/*
 * Passes the column and inclusion text to Nutilinclusao::FilterInterval with ComConector and
 * Inteiro, returning its condition unchanged.
 */
#include "Nutilfiltro_u.h"

#include "Nutilinclusao.h"

namespace Nutilfiltro_u {

QString FiltroInclusion(const QString &coluna, const QString &texto)
{
    return Nutilinclusao::FilterInterval(coluna, texto, Nutilinclusao::ComConector, Nutilinclusao::Inteiro);
}

} // namespace Nutilfiltro_u
