// Screenshot of the write-off as a user fills it (the queries of asset 28's
// write-offs and asset 29's transfers open from the register: VexaDMPATBEM_Foto.cpp).

#include "Nfotos.h"

namespace
{

void BaixarBem(TnFotos &f)
{
    f.Processo("TVexaDPBaixarPatBem",
               {{"pCodigoEmpresa", "1"},
                {"pCodigoBem", "11"},
                {"pTipoBaixa", "3"},
                {"pDataBaixa", "20/02/2026"},
                {"pSumaria", "Venda dos armários"}},
               "baixar-bem.png", 1000, 600, false);
}
VEXA_FOTO(BaixarBem, 1700);

} // namespace
