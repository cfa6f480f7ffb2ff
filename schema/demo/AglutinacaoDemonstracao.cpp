#include "NesquemaDemoKit.h"

namespace NesquemaDemo
{
namespace
{

// Two office assets of the head office that do not depreciate, merged on
// 15/12/2025 into asset 32 with the rows the merge writes: the merged asset with
// its allocation, configuration and credit rule (no credit), one merge row and
// one record of what the merge overwrote per source, the sources merged. The
// merged asset takes the sources' group and charge account, as its register
// asks before any posting.
void AglutinacaoDemonstracao(TnDMConexao &c)
{
    const QDate data = AMD(2025, 12, 15);
    TInsercao(c, "PATBEM", {"CODIGOBEM", "CODIGOEMPRESA", "NUMEROBEM", "ADICAO", "DATAAQUISICAO", "TIPOPATRIMONIO",
                            "DATAINCORPORACAO", "QUANTIDADE", "VALOR", "CODIGOGRUPO", "NUMEROCHAPEIRA", "DATAGARANTIA",
                            "TIPOLANCAMENTOCONTABIL", "DESCRISAO", "SITUACAO", "DATASITUACAO", "BEMAGLUTINADO"})
        .L({30, E, 27, 0, AMD(2025, 3, 10), 1, AMD(2025, 3, 10), 1, 4200.00, 5, T("000027"), N, 1,
            T("Mesa de reunião da diretoria"), 3, data, T("0")})
        .L({31, E, 28, 0, AMD(2025, 6, 2), 1, AMD(2025, 6, 2), 1, 2800.00, 5, T("000028"), N, 1,
            T("Cadeiras da sala de reunião"), 3, data, T("0")})
        .L({32, E, 29, 0, data, 1, data, 1, 7000.00, 5, T("000029"), N, 1, T("Conjunto da sala de reunião"), 0, N,
            T("1")});
    TInsercao(c, "PATCFGBEM", {"CODIGOCFGBEM", "CODIGOEMPRESA", "CODIGOBEM", "TIPODEPRECIACAO", "TIPOCONFIGURACAO",
                               "DATAINICIAL", "PERCENTUALENCARGO", "CONTACTBENCARGO"})
        .L({117, E, 30, 1, 1, AMD(2025, 3, 10), 0, 501})
        .L({118, E, 31, 1, 1, AMD(2025, 6, 2), 0, 501})
        // The merged asset takes the rate of its account.
        .L({119, E, 32, 1, 1, data, 10, 501});
    TInsercao(c, "PATBEMCONTACONTABIL",
              {"CODIGOBEMCONTACONTABIL", "CODIGOEMPRESA", "CODIGOBEM", "CODIGOESTAB", "CONTACTB", "CODIGOCENTROCUSTO",
               "CODIGOLOCALFISICO", "DATAINICIAL", "QUANTIDADE", "VALOR", "VALORSOCIETARIO", "CODIGOORIGEM"})
        .L({109, E, 30, 1, 202, 11, 3, AMD(2025, 3, 10), 1, 4200.00, 4200.00, N})
        .L({110, E, 31, 1, 202, 11, 3, AMD(2025, 6, 2), 1, 2800.00, 2800.00, N})
        .L({111, E, 32, 1, 202, 11, 3, data, 1, 7000.00, N, 0});
    TInsercao(c, "PATCFGDACON",
              {"CODIGOBEM", "SEQ", "TIPODACONCREDITO", "DATAINICIAL", "DATAFINAL", "VALOROPERACAO", "BASECALCULO",
               "IDENTIFICACAOBEM", "ORIGEMBEM", "UTILIZACAOBEM", "CDSITUATRIBUTPIS", "CDSITUATRIBUTCOFINS"})
        .L({32, 1, 1, data, data, 0, 0, 0, 0, 0, 0, 0});
    TInsercao(c, "PATAGLUTINACAO", {"CODIGOAGLUTINACAO", "CODIGOBEM", "CODIGOBEMAGLUTINADO", "DATAAGLUTINACAO"})
        .L({101, 30, 32, data})
        .L({102, 31, 32, data});
    TInsercao(c, "PATAGLUTINACAOORIGEM",
              {"CODIGOBEMAGLUTINADO", "CODIGOBEM", "SEQ", "SITUACAO", "DATASITUACAO", "DATAFINAL"})
        .L({32, 30, 0, 0, N, N})
        .L({32, 31, 0, 0, N, N});
}
VEXA_PASSO_DEMO(AglutinacaoDemonstracao, 2400);

} // namespace
} // namespace NesquemaDemo
