// Screenshot of the panel of the clearing of the item charge calculations
// (not run: it asks for a backup first).

#include "Nfotos.h"

namespace
{

void LimparApuracaoEncargosItens(TnFotos &f)
{
    f.Processo("TVexaDPLimparApuracaoEncargos",
               {{"pCompetInicial", "01/2026"}, {"pCompetFinal", "01/2026"}, {"pCodigoEmpresa", "1"}},
               "limpar-apuracao-encargos-itens.png", 800, 400, false);
}
VEXA_FOTO(LimparApuracaoEncargosItens, 4751);

} // namespace
