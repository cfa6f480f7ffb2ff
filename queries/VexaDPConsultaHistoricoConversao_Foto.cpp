// Screenshot of the conversion log of company 2, after the screenshot
// program's conversion of it.

#include "Nfotos.h"

namespace
{

void HistoricoConversao(TnFotos &f)
{
    f.Processo("TVexaDPConsultaHistoricoConversao", {{"pCodigoEmpresa", "2"}}, "historico-conversao.png", 1000, 500,
               true);
}
VEXA_FOTO(HistoricoConversao, 3220);

} // namespace
