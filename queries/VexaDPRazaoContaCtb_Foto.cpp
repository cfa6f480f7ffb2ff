// Screenshot of the asset ledger by ledger account after a run over the demo's
// 2025 (fiscal book).

#include "Nfotos.h"

namespace
{

void RazaoContaCtb(TnFotos &f)
{
    f.Processo("TVexaDPRazaoContaCtb",
               {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/12/2025"},
                {"pTipoEncargo", "0"}},
               "razao-conta-contabil.png", 1000, 700, true);
}
VEXA_FOTO(RazaoContaCtb, 3400);

void RazaoCentroCusto(TnFotos &f)
{
    f.Processo("TVexaDPRazaoCentroCusto",
               {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/12/2025"},
                {"pTipoEncargo", "0"}, {"pRelacionarConta", "1"}},
               "razao-centro-custo.png", 1000, 700, true);
}
VEXA_FOTO(RazaoCentroCusto, 3410);

} // namespace
