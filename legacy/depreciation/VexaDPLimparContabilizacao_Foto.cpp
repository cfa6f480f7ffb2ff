// Screenshot of the panel of the clearing of the item postings (not run: it
// asks for a backup first).

#include "Nfotos.h"

namespace
{

void LimparContabilizacaoItens(TnFotos &f)
{
    f.Processo("TVexaDPLimparContabilizacao",
               {{"pCodigoEmpresa", "1"}, {"pCompetInicial", "01/2026"}, {"pCompetFinal", "01/2026"},
                {"pExcluir", "R;E;V;P"}, {"pCodigoEstab", "1..2"}},
               "limpar-contabilizacao-itens.png", 800, 420, false);
}
VEXA_FOTO(LimparContabilizacaoItens, 5001);

} // namespace
