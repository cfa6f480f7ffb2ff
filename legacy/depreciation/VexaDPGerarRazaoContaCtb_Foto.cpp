// Screenshot of the item ledger by account over the demo's January and February
// 2026, every branch: account headers, branch rows and the lines.

#include "Nfotos.h"

namespace
{

void RazaoItensContaCtb(TnFotos &f)
{
    f.Processo("TVexaDPGerarRazaoContaCtb",
               {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "28/02/2026"}},
               "razao-itens-conta-contabil.png", 1000, 700, true);
}
VEXA_FOTO(RazaoItensContaCtb, 4850);

} // namespace
