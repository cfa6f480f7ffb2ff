// Screenshot of the transfers of company 1 in the last quarter of 2025.

#include "Nfotos.h"

namespace
{

void TransferenciasPeriodo(TnFotos &f)
{
    f.Processo("TVexaDPConsultaTransferenciasPeriodo",
               {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/10/2025"}, {"pDataFinal", "31/12/2025"}},
               "transferencias-periodo.png", 1300, 600, true);
}
VEXA_FOTO(TransferenciasPeriodo, 4000);

} // namespace
