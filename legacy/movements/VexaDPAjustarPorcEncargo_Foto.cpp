// Screenshot of the percentage generator loaded for the machines and furniture accounts.

#include "Nfotos.h"

namespace {

void GerarPercentuaisEncargo(TnFotos &f)
{
    f.Processo("TVexaDPAjustarPorcEncargo",
               {{"pCodigoEmpresa", "1"}, {"pContaContabil", "201;202"}, {"pDataInicial", "01/03/2026"},
                {"pDataFinal", "31/12/2026"}, {"pPercentual", "30"}},
               "gerar-percentuais-encargo.png", 1100, 600, true);
}
VEXA_FOTO(GerarPercentuaisEncargo, 4610);

} // namespace
