// Screenshot of the transferred-assets report by ledger account for the last
// quarter of 2025, on the company its panel proposes: each asset, its
// transfers, the total.

#include "Nfotos.h"

namespace
{

void RelacaoBensTransferidos(TnFotos &f)
{
    f.Processo("TVexaDPRelacBensTransfContaContabil", {{"pDataInicial", "01/10/2025"}, {"pDataFinal", "31/12/2025"}},
               "relacao-bens-transferidos.png", 1200, 600, true);
}
VEXA_FOTO(RelacaoBensTransferidos, 2020);

} // namespace
