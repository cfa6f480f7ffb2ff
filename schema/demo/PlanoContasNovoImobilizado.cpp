#include "NesquemaDemoKit.h"

namespace NesquemaDemo
{
namespace
{

// A new fixed-asset group "5" in company 1's chart, its analytic accounts named
// and flagged as 201 to 205: remapping group 1 proposes 701, 702 and 704 for
// the item accounts 201, 202 and 204.
void PlanoContasNovoImobilizado(TnDMConexao &c)
{
    TInsercao(c, "PLANOESPEC",
              {"CODIGOEMPRESA", "CONTACTB", "CLASSIFCONTA", "DESCRCONTA", "TIPOCONTA", "CONTAIMOB", "TIPOENCARGO",
               "LIMITEENCARGO", "TAXAENCARGO", "CONTAGERENCIAL"})
        .L({E, 14, T("5"), T("NOVO IMOBILIZADO"), 1, T("0"), N, N, N, T("0")})
        .L({E, 15, T("5.1"), T("IMOBILIZADO"), 1, T("0"), N, N, N, T("0")})
        .L({E, 701, T("5.1.01"), T("Máquinas e Equipamentos"), 2, T("1"), 2, 100, 10, T("0")})
        .L({E, 702, T("5.1.02"), T("Móveis e Utensílios"), 2, T("1"), 2, 100, 10, T("0")})
        .L({E, 703, T("5.1.03"), T("Veículos"), 2, T("1"), 2, 100, 20, T("0")})
        .L({E, 704, T("5.1.04"), T("Equipamentos de Informática"), 2, T("1"), 2, 100, 20, T("0")})
        .L({E, 705, T("5.1.05"), T("Edificações"), 2, T("1"), 2, 100, 4, T("0")});
}
VEXA_PASSO_DEMO(PlanoContasNovoImobilizado, 2100);

} // namespace
} // namespace NesquemaDemo
