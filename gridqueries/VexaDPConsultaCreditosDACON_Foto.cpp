// Screenshot of company 1's PIS/COFINS credits of January 2026, the first
// rule's assets shown under it.

#include "Nfotos.h"

namespace
{

void CreditosDACON(TnFotos &f)
{
    f.Processo("TVexaDPConsultaCreditosDACON", {{"pCodigoEmpresa", "1"}, {"pPeriodo", "01/2026"}},
               "creditos-pis-cofins.png", 1300, 650, true);
}
VEXA_FOTO(CreditosDACON, 4010);

} // namespace
