// Screenshot of the panel of the clearing of items (not run: it asks for a
// backup first).

#include "Nfotos.h"

namespace
{

void LimparItens(TnFotos &f)
{
    f.Processo("TVexaDPLimparPatrimonioObjPat",
               {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/12/2026"}, {"pTipo", "0"},
                {"pSituacao", "1"}},
               "limpar-itens.png", 800, 500, false);
}
VEXA_FOTO(LimparItens, 4752);

} // namespace
