#include "NesquemaDemoKit.h"

namespace NesquemaDemo
{
namespace
{

// Four corporate entries ('LS') of branch 1 in January 2026, as the suite's
// accounting module posts them (no origin of this module): the depreciation
// expense against each accumulated depreciation account, to be linked to assets.
void LancamentosSocietariosJaneiro2026(TnDMConexao &c)
{
    TInsercao lctos(c, "LCTOCTB",
                    {"CODIGOEMPRESA", "CHAVELCTOCTB", "CODIGOESTAB", "DATALCTOCTB", "TRANSCTB", "TIPOLANCAMENTO",
                     "CONTACTBDEB", "CONTACTBCRED", "COMPLHIST", "VALORLCTOCTB"});
    const char *historicos[] = {"Ajuste societário de depreciação - máquinas",
                                "Ajuste societário de depreciação - móveis",
                                "Ajuste societário de depreciação - veículos",
                                "Ajuste societário de depreciação - informática"};
    const double valores[] = {1250.00, 318.40, 2275.90, 96.15};
    for (int i = 0; i < 4; ++i)
        lctos.L({E, 9001 + i, 1, AMD(2026, 1, 31), 9001 + i, T("LS"), 501, 301 + i, T(historicos[i]), valores[i]});
}
VEXA_PASSO_DEMO(LancamentosSocietariosJaneiro2026, 2800);

} // namespace
} // namespace NesquemaDemo
