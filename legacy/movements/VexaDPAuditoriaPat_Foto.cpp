// Screenshot of the item data audit of 2026 over the head office, with the
// item registered without a location under its title row.

#include "Nfotos.h"

namespace
{

void AuditoriaItens(TnFotos &f)
{
    f.Processo("TVexaDPAuditoriaPat",
               {{"pAuditoria", "1"}, {"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}, {"pDataInicial", "01/01/2026"},
                {"pDataFinal", "31/12/2026"}},
               "auditoria-itens.png", 1000, 600, true);
}
VEXA_FOTO(AuditoriaItens, 4750);

} // namespace
