// Screenshot of the merged assets of 2025 in the demo: asset 32 with its two
// sources.

#include "Nfotos.h"

namespace
{

void ConsultaAglutinacao(TnFotos &f)
{
    f.Processo("TVexaDPConsultaAglutinacao",
               {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/12/2025"}},
               "consulta-bens-aglutinados.png", 1200, 700, true);
}
VEXA_FOTO(ConsultaAglutinacao, 3830);

} // namespace
