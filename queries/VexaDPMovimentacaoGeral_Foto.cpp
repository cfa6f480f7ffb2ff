// Screenshot of the general movement report of 2025 as a user runs it: its
// lines in the grid under the panel.

#include "Nfotos.h"

namespace
{

void MovimentacaoGeral(TnFotos &f)
{
    f.Processo("TVexaDPMovimentacaoGeral",
               {{"pModelo", "1"}, {"pFormaDeprec", "0"}, {"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/12/2025"},
                {"pListarTaxaEncargo", "0"}, {"pOrdem", "1"}},
               "movimentacao-geral.png", 1300, 650, true);
}
VEXA_FOTO(MovimentacaoGeral, 2010);

} // namespace
