/*
 * Builds SQL conditions for the typed-allocation rule and for the continuation link; both compare
 * a row's CODIGOORIGEM with the CODIGOBEMCONTACONTABIL of a different row of the same asset.
 */
#include "VexaAlocacaoTipada.h"

namespace VexaAlocacaoTipada
{

// A row is typed when its origin is null or 0, or when no other row of the same asset has that
// code; a row whose origin names itself is excluded by the <> test and so stays typed.
QString SqlTipada(const QString &a)
{
    return QStringLiteral("(coalesce(%1.CODIGOORIGEM, 0) = 0 or not exists (select 1 from PATBEMCONTACONTABIL "
                          "ORIGEMTIPADA where ORIGEMTIPADA.CODIGOBEMCONTACONTABIL = %1.CODIGOORIGEM and "
                          "ORIGEMTIPADA.CODIGOBEM = %1.CODIGOBEM and ORIGEMTIPADA.CODIGOBEMCONTACONTABIL <> "
                          "%1.CODIGOBEMCONTACONTABIL))")
        .arg(a);
}

// The pairwise form of the same link: the child names the mother as origin, both share CODIGOBEM,
// and they are different rows.
QString SqlContinua(const QString &filha, const QString &mae)
{
    return QStringLiteral("%1.CODIGOORIGEM = %2.CODIGOBEMCONTACONTABIL and %1.CODIGOBEM = %2.CODIGOBEM and "
                          "%1.CODIGOBEMCONTACONTABIL <> %2.CODIGOBEMCONTACONTABIL")
        .arg(filha, mae);
}

} // namespace VexaAlocacaoTipada
