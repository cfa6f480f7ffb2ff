// Screenshot of the bulk credit-rule utility after an inclusion listing of
// 12-month rules.

#include "Nfotos.h"

namespace
{

// Runs the bulk credit-rule process with these parameter values and saves its window to
// apropriacao-credito-dacon.png at 1300 by 700.
void ApropriacaoCreditoDacon(TnFotos &f)
{
    f.Processo("TVexaDPAlterarRegraAPropriacaoCredito",
               {{"pCodigoEmpresa", "1"},
                {"pTipoProcesso", "0"},
                {"pAproveitamento", "2"},
                {"pTipoApuracao", "0"},
                {"pIdentificacao", "5"},
                {"pOrigem", "0"},
                {"pUtilizacao", "1"},
                {"pIncluirAproveitamento", "0"},
                {"pNovoAproveitamento", "2"},
                {"pCSTPIS", "50"},
                {"pCSTCOFINS", "50"}},
               "apropriacao-credito-dacon.png", 1300, 700, true);
}
VEXA_FOTO(ApropriacaoCreditoDacon, 1400);

} // namespace
