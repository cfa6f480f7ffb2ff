// Screenshot of the panel of the item posting run (not run: it writes entries).

#include "Nfotos.h"

namespace
{

void ContabilizacaoItens(TnFotos &f)
{
    f.Processo("TVexaDPContabilizar",
               {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"},
                {"pContabilizar", "1;2;3;4"}, {"pTipoContabilizar", "2"}, {"pCodigoEstab", "1..2"},
                {"pArquivo", "itens-2026-01.txt"}, {"pOrigem", "0"}},
               "contabilizacao-itens.png", 800, 480, false);
}
VEXA_FOTO(ContabilizacaoItens, 5000);

} // namespace
