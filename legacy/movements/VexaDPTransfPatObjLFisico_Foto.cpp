// Screenshot of the transfer of an item between physical locations: item 4
// (the desktops) to location 9 on 20/02/2026.

#include "Nfotos.h"

namespace
{

void TransferirItemLocal(TnFotos &f)
{
    f.Processo("TVexaDPTransfPatObjLFisico",
               {{"pCodigoEmpresa", "1"},
                {"pTipoTransf", "1"},
                {"pCodigoPatrimonioObjCtb", "4"},
                {"pDataTransf", "20/02/2026"},
                {"pCodigoLocalFisico", "9"}},
               "transferir-item-local.png", 1000, 600, false);
}
VEXA_FOTO(TransferirItemLocal, 4660);

} // namespace
