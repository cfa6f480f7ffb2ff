// Screenshot of the general asset list by ledger account as a user fills it and
// runs it (its lines are printed or exported from the tool bar).

#include "Nfotos.h"

namespace
{

void RelacaoGeral(TnFotos &f)
{
    f.Processo("TVexaDPRelacGeralBemContaContabil",
               {{"pCodigoEmpresa", "1"},
                {"pDataInicial", "01/01/2026"},
                {"pDataFinal", "31/01/2026"},
                {"pDataAquisicaoInicial", "01/01/2000"},
                {"pDataAquisicaoFinal", "31/12/2026"},
                {"pFormaDeprec", "0"},
                {"pModelo", "0"}},
               "relacao-geral-bens.png", 1000, 600, true);
}
VEXA_FOTO(RelacaoGeral, 2000);

} // namespace
