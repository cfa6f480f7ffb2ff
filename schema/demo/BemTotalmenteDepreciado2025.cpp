#include "NesquemaDemoKit.h"

namespace NesquemaDemo
{
namespace
{

// A 3D printer of the head office bought on 01/07/2020 whose fiscal book (20 %
// a year) and corporate book (60 months) both end on 30/06/2025: the asset
// fully depreciated in 2025, with no charge afterwards and no credit rule.
void BemTotalmenteDepreciado2025(TnDMConexao &c)
{
    const QDate aquisicao = AMD(2020, 7, 1);
    TInsercao(c, "PATBEM", {"CODIGOBEM", "CODIGOEMPRESA", "NUMEROBEM", "ADICAO", "DATAAQUISICAO", "TIPOPATRIMONIO",
                            "DATAINCORPORACAO", "QUANTIDADE", "VALOR", "CODIGOGRUPO", "NUMEROCHAPEIRA", "DATAGARANTIA",
                            "TIPOLANCAMENTOCONTABIL", "DESCRISAO", "SITUACAO", "BEMAGLUTINADO"})
        .L({33, E, 30, 0, aquisicao, 1, aquisicao, 1, 14500.00, 6, T("000030"), AMD(2021, 7, 1), 4,
            T("Impressora 3D de prototipagem"), 0, T("0")});
    TInsercao(c, "PATCFGBEM", {"CODIGOCFGBEM", "CODIGOEMPRESA", "CODIGOBEM", "TIPODEPRECIACAO", "TIPOCONFIGURACAO",
                               "DATAINICIAL", "VALORSOCIETARIO", "VALORRESIDUAL", "PERCENTUALENCARGO", "VIDAUTIL",
                               "UNIDADEMEDIDA", "ENCARGOACUMULADO", "CONTACTBENCARGO"})
        .L({120, E, 33, 1, 1, aquisicao, N, 0, 20, N, T("UN"), 0, 501})
        .L({121, E, 33, 2, 1, aquisicao, 14500.00, 0, 20, 60, T("UN"), 0, 501});
    TInsercao(c, "PATBEMCONTACONTABIL",
              {"CODIGOBEMCONTACONTABIL", "CODIGOORIGEM", "CODIGOEMPRESA", "CODIGOBEM", "CODIGOESTAB", "CONTACTB",
               "CODIGOCENTROCUSTO", "CODIGOLOCALFISICO", "DATAINICIAL", "QUANTIDADE", "VALOR", "VALORSOCIETARIO"})
        .L({112, N, E, 33, 1, 204, 13, 5, aquisicao, 1, 14500.00, 14500.00});
}
VEXA_PASSO_DEMO(BemTotalmenteDepreciado2025, 2600);

} // namespace
} // namespace NesquemaDemo
