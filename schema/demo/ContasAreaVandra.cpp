#include "NesquemaDemoKit.h"

namespace NesquemaDemo {
namespace {

// Area posting accounts of the Vandra edition: every analytic location the
// assets use debits its fiscal charges to the depreciation expense and its
// corporate and fair-value charges to expense accounts of their own. The
// synthetic location of the meeting table (2) has none: its charges keep the
// template's account.
void ContasAreaVandra(TnDMConexao &c)
{
    TInsercao(c, "PLANOESPEC", {"CODIGOEMPRESA", "CONTACTB", "CLASSIFCONTA", "DESCRCONTA", "TIPOCONTA", "CONTAIMOB",
                                "TIPOENCARGO", "LIMITEENCARGO", "TAXAENCARGO", "CONTAGERENCIAL"})
        .L({E, 504, T("4.1.04"), T("Despesa com Depreciação Societária"), 2, T("0"), N, N, N, T("1")})
        .L({E, 505, T("4.1.05"), T("Despesa com Depreciação a Valor Justo"), 2, T("0"), N, N, N, T("1")});
    TInsercao area(c, "PATINFOCTBADICVANDRA", {"CODIGOEMPRESA", "CODIGOLOCALFISICO", "CONTACTBENCFISCAL",
                                               "CONTACTBENCSOCIETARIO", "CONTACTBENCJUSTO"});
    for (int local : {3, 4, 5, 7, 8, 9, 11, 12, 15, 16, 17})
        area.L({E, local, 501, 504, 505});
}
VEXA_PASSO_DEMO(ContasAreaVandra, 1410);

} // namespace
} // namespace NesquemaDemo
