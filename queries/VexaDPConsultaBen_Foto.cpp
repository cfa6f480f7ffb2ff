// Screenshots of the complete asset query: an asset partly sold (its write-off
// and charges) and the merged asset with its two sources.

#include "Nfotos.h"

namespace
{

void ConsultaBemVendido(TnFotos &f)
{
    f.Processo("TVexaDPConsultaBen", {{"pCodigoEmpresa", "1"}, {"pCodigoBem", "28"}}, "consulta-completa-bem-28.png",
               1100, 720, true);
}
VEXA_FOTO(ConsultaBemVendido, 3500);

void ConsultaBemAglutinado(TnFotos &f)
{
    f.Processo("TVexaDPConsultaBen", {{"pCodigoEmpresa", "1"}, {"pCodigoBem", "32"}},
               "consulta-completa-bem-32.png", 1100, 720, true);
}
VEXA_FOTO(ConsultaBemAglutinado, 3501);

} // namespace
