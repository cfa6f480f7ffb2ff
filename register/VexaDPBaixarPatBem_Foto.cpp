// Screenshots of the write-off as a user fills it, and of the queries of asset
// 28's write-offs and asset 29's transfers.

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

void ConsultasBaixasETransferencias(TnFotos &f)
{
    f.Processo("TVexaDPConsultaBaixasBem", {{"pCodigoBem", "28"}}, "consulta-baixas-bem.png", 1000, 600, true);
    f.Processo("TVexaDPConsultaTransferenciasBem", {{"pCodigoBem", "29"}}, "consulta-transferencias-bem.png", 1000, 600,
               true);
}
VEXA_FOTO(ConsultasBaixasETransferencias, 1720);

} // namespace
