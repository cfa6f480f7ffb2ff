// Screenshots of the conversion of company 2 (the screenshot program answers
// its question with "Sim"), then of the conversion's panel.

#include "Nfotos.h"

namespace
{

void ConverterEstrutura(TnFotos &f)
{
    f.Processo("TVexaDPConverterEstrutura", {{"pCodigoEmpresa", "2"}, {"pPeriodoConversao", "2017"}},
               "conversao-estrutura.png", 1000, 600, true);
    f.Processo("TVexaDPConverterEstrutura", {{"pCodigoEmpresa", "2"}, {"pPeriodoConversao", "2017"}},
               "conversao-estrutura-painel.png", 1000, 600, false);
}
VEXA_FOTO(ConverterEstrutura, 3210);

} // namespace
