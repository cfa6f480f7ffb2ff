// Screenshot of the merged items up to 2026 with the sources of the
// first one.

#include "Nfotos.h"

namespace
{

void ConsultaAglutinados(TnFotos &f)
{
    f.Processo("TVexaDPConsultaAglutinado",
               {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2000"}, {"pDataFinal", "31/12/2026"}},
               "consulta-itens-aglutinados.png", 1000, 650, true);
}
VEXA_FOTO(ConsultaAglutinados, 4960);

} // namespace
