#include "VexaValorLivroAlocacao.h"

#include "VexaAlocacaoTipada.h"

namespace VexaValorLivroAlocacao {

QString SqlValores(const QString &empresa, int tipoConfiguracao, const QString &bens)
{
    // PESO: the typed allocations with the book's value and their weight;
    // CRU: each one's rounded share; PARTE: the last one takes the remainder;
    // ALOC: the typed allocations and, down the transfers, those that continue
    // them, each with what it carries of its typed allocation's part.
    const QString sql = QStringLiteral(
        "(with recursive PESO as (select A.CODIGOBEMCONTACONTABIL, A.CODIGOBEM, A.VALOR, A.QUANTIDADE, "
        "cast(coalesce(CF.VALORSOCIETARIO, 0) as numeric(15,2)) as V, "
        "case when max(case when coalesce(A.VALORSOCIETARIO, 0) <> 0 then 1 else 0 end) over (partition by "
        "A.CODIGOBEM) = 1 then coalesce(A.VALORSOCIETARIO, 0) else coalesce(A.VALOR, 0) end as PESO "
        "from PATBEMCONTACONTABIL A join PATCFGBEM CF on CF.CODIGOBEM = A.CODIGOBEM and CF.TIPODEPRECIACAO <> 1 "
        "and CF.TIPOCONFIGURACAO = %2 and not exists (select 1 from PATCFGBEM M where M.CODIGOBEM = CF.CODIGOBEM "
        "and M.TIPODEPRECIACAO <> 1 and M.TIPOCONFIGURACAO = %2 and M.CODIGOCFGBEM < CF.CODIGOCFGBEM) "
        "where A.CODIGOEMPRESA = %1 and %4 %3), "
        "CRU as (select CODIGOBEMCONTACONTABIL, CODIGOBEM, VALOR, QUANTIDADE, V, "
        "cast(case when sum(PESO) over (partition by CODIGOBEM) <> 0 then V * PESO / sum(PESO) over (partition by "
        "CODIGOBEM) else V / count(*) over (partition by CODIGOBEM) end as numeric(15,2)) as PARTE, "
        "row_number() over (partition by CODIGOBEM order by CODIGOBEMCONTACONTABIL desc) as ORDEM from PESO), "
        "PARTE as (select CODIGOBEMCONTACONTABIL, CODIGOBEM, VALOR, QUANTIDADE, case when ORDEM = 1 then "
        "cast(V - (sum(PARTE) over (partition by CODIGOBEM) - PARTE) as numeric(15,2)) else PARTE end as PARTE "
        "from CRU), "
        "ALOC (CODIGOBEMCONTACONTABIL, CODIGOBEM, PARTE, VALORTIPADO, QUANTIDADETIPADA, VALOR) as ("
        "select CODIGOBEMCONTACONTABIL, CODIGOBEM, PARTE, VALOR, QUANTIDADE, cast(PARTE as double precision) "
        "from PARTE union all select F.CODIGOBEMCONTACONTABIL, F.CODIGOBEM, R.PARTE, R.VALORTIPADO, "
        "R.QUANTIDADETIPADA, cast(R.PARTE * coalesce(F.VALOR * 1.0 / nullif(R.VALORTIPADO, 0), F.QUANTIDADE * 1.0 / "
        "nullif(R.QUANTIDADETIPADA, 0), 1) as double precision) from PATBEMCONTACONTABIL F join ALOC R on %5) "
        "select CODIGOBEMCONTACONTABIL, CODIGOBEM, VALOR from ALOC)");
    return sql.arg(empresa)
        .arg(tipoConfiguracao)
        .arg(bens.isEmpty() ? QString() : QStringLiteral("and ") + bens,
             VexaAlocacaoTipada::SqlTipada(QStringLiteral("A")),
             VexaAlocacaoTipada::SqlContinua(QStringLiteral("F"), QStringLiteral("R")));
}

} // namespace VexaValorLivroAlocacao
