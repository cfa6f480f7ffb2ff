// Screenshot of the calculated periods of 2026.

#include "Nfotos.h"

namespace {

void PeriodosApurados(TnFotos &f)
{
    f.Processo("TVexaDPConsultaPeriodoApurado",
               {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/12/2026"}},
               "periodos-apurados.png", 900, 500, true);
}
VEXA_FOTO(PeriodosApurados, 4620);

} // namespace
