// Screenshots of the panels of the two clearing utilities of the item model
// (nothing is run: both ask for a backup first).

#include "Nfotos.h"

namespace
{

void LimparItens(TnFotos &f)
{
    f.Processo("TVexaDPLimparApuracaoEncargos",
               {{"pCompetInicial", "01/2026"}, {"pCompetFinal", "01/2026"}, {"pCodigoEmpresa", "1"}},
               "limpar-apuracao-encargos-itens.png", 800, 400, false);
    f.Processo("TVexaDPLimparPatrimonioObjPat",
               {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/12/2026"}, {"pTipo", "0"},
                {"pSituacao", "1"}},
               "limpar-itens.png", 800, 500, false);
}
VEXA_FOTO(LimparItens, 4751);

} // namespace
