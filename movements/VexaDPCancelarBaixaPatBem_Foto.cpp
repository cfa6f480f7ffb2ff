// Screenshot of the write-off's cancellation as a user fills it.

#include "Nfotos.h"

namespace
{

void CancelarBaixaBem(TnFotos &f)
{
    f.Processo("TVexaDPCancelarBaixaPatBem",
               {{"pCodigoEmpresa", "1"}, {"pCodigoBem", "28"}, {"pCodigoControleBaixa", "101"}},
               "cancelar-baixa-bem.png", 1000, 600, false);
}
VEXA_FOTO(CancelarBaixaBem, 1710);

} // namespace
