#include "VexaValorLivroAlocacao.h"

namespace VexaValorLivroAlocacao {

QString SqlValores(const QString &empresa, int tipoConfiguracao)
{
    // RAIZ: each allocation with the typed allocation it descends from.
    // PESO: the typed allocations with the book's value and their weight.
    // CRU: each one's rounded share; PARTE: the last takes the remainder.
    const QString sql = QStringLiteral(
        "(with recursive RAIZ (CODIGOBEMCONTACONTABIL, CODIGORAIZ) as ("
        "select CODIGOBEMCONTACONTABIL, CODIGOBEMCONTACONTABIL from PATBEMCONTACONTABIL where CODIGOEMPRESA = %1 "
        "and CODIGOORIGEM is null "
        "union all select F.CODIGOBEMCONTACONTABIL, R.CODIGORAIZ from PATBEMCONTACONTABIL F join RAIZ R on "
        "F.CODIGOORIGEM = R.CODIGOBEMCONTACONTABIL), "
        "PESO as (select A.CODIGOBEMCONTACONTABIL, A.CODIGOBEM, A.VALOR, A.QUANTIDADE, "
        "cast(coalesce(CF.VALORSOCIETARIO, 0) as numeric(15,2)) as V, "
        "case when max(case when coalesce(A.VALORSOCIETARIO, 0) <> 0 then 1 else 0 end) over (partition by "
        "A.CODIGOBEM) = 1 then coalesce(A.VALORSOCIETARIO, 0) else coalesce(A.VALOR, 0) end as PESO "
        "from PATBEMCONTACONTABIL A join PATCFGBEM CF on CF.CODIGOBEM = A.CODIGOBEM and CF.TIPODEPRECIACAO <> 1 "
        "and CF.TIPOCONFIGURACAO = %2 and not exists (select 1 from PATCFGBEM M where M.CODIGOBEM = CF.CODIGOBEM "
        "and M.TIPODEPRECIACAO <> 1 and M.TIPOCONFIGURACAO = %2 and M.CODIGOCFGBEM < CF.CODIGOCFGBEM) "
        "where A.CODIGOEMPRESA = %1 and A.CODIGOORIGEM is null), "
        "CRU as (select CODIGOBEMCONTACONTABIL, CODIGOBEM, VALOR, QUANTIDADE, V, "
        "cast(case when sum(PESO) over (partition by CODIGOBEM) <> 0 then V * PESO / sum(PESO) over (partition by "
        "CODIGOBEM) else V / count(*) over (partition by CODIGOBEM) end as numeric(15,2)) as PARTE, "
        "row_number() over (partition by CODIGOBEM order by CODIGOBEMCONTACONTABIL desc) as ORDEM from PESO), "
        "PARTE as (select CODIGOBEMCONTACONTABIL, VALOR, QUANTIDADE, case when ORDEM = 1 then cast(V - (sum(PARTE) "
        "over (partition by CODIGOBEM) - PARTE) as numeric(15,2)) else PARTE end as PARTE from CRU) "
        "select RA.CODIGOBEMCONTACONTABIL, A.CODIGOBEM, P.PARTE * coalesce(A.VALOR * 1.0 / nullif(P.VALOR, 0), "
        "A.QUANTIDADE * 1.0 / nullif(P.QUANTIDADE, 0), 1) as VALOR from RAIZ RA join PARTE P on "
        "P.CODIGOBEMCONTACONTABIL = RA.CODIGORAIZ join PATBEMCONTACONTABIL A on A.CODIGOBEMCONTACONTABIL = "
        "RA.CODIGOBEMCONTACONTABIL)");
    return sql.arg(empresa).arg(tipoConfiguracao);
}

} // namespace VexaValorLivroAlocacao
