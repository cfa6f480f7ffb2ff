#include "NesquemaDemoKit.h"

#include "TnDMConexao.h"

#include <QDateTime>
#include <QTime>

namespace NesquemaDemo {
namespace {

// For the item data audit: item 46 (its own header), a workbench registered at
// the head office on 03/02/2026 in cost centre 21 but given no location, so
// that the location audit of 2026 lists it.
void AuditoriaItens(TnDMConexao &c)
{
    const QDateTime gravacao(AMD(2026, 2, 3), QTime(14, 20));
    const QDate aquisicao = AMD(2026, 2, 3);
    TInsercao(c, "PATRIMONIOOBJ", {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJ", "TIPOPATRIMONIO", "DATALCTOPAT", "QUANTIDADE",
                                   "VALORPATRIMONIO", "DACONCREDITO", "NUMEROCHAP", "DESCRPATRIMONIO"})
        .L({E, 46, 1, aquisicao, 1, 2500.00, 1, T("P-0046"), T("Bancada de ajustagem com morsa")});
    TInsercao(c, "PATRIMONIOOBJCTB",
              {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "CODIGOPATRIMONIOOBJ", "CODIGOESTAB", "CONTACTB",
               "NUMEROITEM", "NUMEROADICAO", "DATALCTOPAT", "QUANTIDADE", "VALORPATRIMONIO", "PERCENTENCARGO",
               "VALORENCARGOACUM", "BAIXADO", "CODIGOUSUARIO", "DATAHORAUSUARIO", "ORIGEMDADO"})
        .L({E, 46, 46, 1, 201, 46, 0, aquisicao, 1, 2500.00, 10, 0.00, T("0"), CodigoUsuario, gravacao, 2});
    TInsercao(c, "PATRIMONIOOBJCCUSTO", {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "CODIGOCENTROCUSTO", "DATALCTOPAT",
                                         "QUANTIDADE", "VALORPATRIMONIO", "CODIGOUSUARIO", "DATAHORAUSUARIO"})
        .L({E, 46, 21, aquisicao, 1, 2500.00, CodigoUsuario, gravacao});
}
VEXA_PASSO_DEMO(AuditoriaItens, 3550);

} // namespace
} // namespace NesquemaDemo
