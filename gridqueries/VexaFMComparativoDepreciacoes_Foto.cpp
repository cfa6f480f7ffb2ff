// Screenshot of the depreciation comparison after a run with every book shown.

#include "Nfotos.h"

namespace
{

void ComparativoDepreciacoes(TnFotos &f)
{
    f.Processo("TVexaDPComparativoDepreciacoes",
               {{"pCodigoEmpresa", "1"}, {"pPeriodoInicial", "01/2025"}, {"pPeriodoFinal", "12/2025"},
                {"pFormaDepreciacao", "0"}},
               "comparativo-depreciacoes.png", 1300, 700, true);
}
VEXA_FOTO(ComparativoDepreciacoes, 3502);

} // namespace
