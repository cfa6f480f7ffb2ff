// Screenshot of the remap of company 1's group 1: its item accounts with the
// accounts of the new group proposed.

#include "Nfotos.h"

namespace
{

void TrocarContaCtb(TnFotos &f)
{
    f.Processo("TVexaDPTrocarContaCtbPatrimonio", {{"pCodigoEmpresa", "1"}, {"pGrupo", "1"}}, "trocar-contas-itens.png",
               1000, 600, true);
}
VEXA_FOTO(TrocarContaCtb, 3200);

} // namespace
