// Screenshots of the period queries over the demo: the write-offs, the
// acquisitions and the fully depreciated assets of 2025.

#include "Nfotos.h"
#include "TVexaServicos.h"

namespace
{

void BaixasPeriodo(TnFotos &f)
{
    f.Processo("TVexaDPConsultaBaixasPeriodo",
               {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/12/2025"},
                {"pFormaDepreciacao", "1"}},
               "consulta-baixas-periodo.png", 1200, 700, true);
}
VEXA_FOTO(BaixasPeriodo, 3800);

void AquisicaoPeriodo(TnFotos &f)
{
    f.Processo("TVexaDPConsultaAquisicaoPeriodo",
               {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/12/2025"},
                {"pTipoDepreciacao", "0"}},
               "consulta-aquisicoes-periodo.png", 1200, 700, true);
}
VEXA_FOTO(AquisicaoPeriodo, 3810);

void BensDepreciados(TnFotos &f)
{
    // The demo keeps no charges: the printer's, up to the end of both books.
    TVexaServicos::RegerarEncargos(33, QDate());
    f.Processo("TVexaDPConsultaBensDepreciados",
               {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/12/2025"},
                {"pFormaDepreciacao", "1"}},
               "consulta-bens-depreciados.png", 1100, 600, true);
}
VEXA_FOTO(BensDepreciados, 3820);

} // namespace
