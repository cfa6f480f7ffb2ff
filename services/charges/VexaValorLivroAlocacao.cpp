#include "VexaValorLivroAlocacao.h"

#include "VexaAlocacaoTipada.h"

#include <algorithm>

namespace VexaValorLivroAlocacao {

QString SqlBensComValoresFiscais(const QString &empresa, int tipoConfiguracao)
{
    return QStringLiteral("select P.CODIGOBEM from PATBEM P where P.CODIGOEMPRESA = %1 and P.TIPOLANCAMENTOCONTABIL = 1 "
                          "and exists (select 1 from PATCFGBEM M where M.CODIGOBEM = P.CODIGOBEM and "
                          "M.TIPODEPRECIACAO = 1 and M.TIPOCONFIGURACAO = %2) and not exists (select 1 from PATCFGBEM M "
                          "where M.CODIGOBEM = P.CODIGOBEM and M.TIPODEPRECIACAO <> 1 and M.TIPOCONFIGURACAO = %2)")
        .arg(empresa)
        .arg(tipoConfiguracao);
}

QString EncargoAssinado(const QString &p)
{
    return QStringLiteral("case when %1TIPOENCARGO in (1, 5, 6) then %1VALOR else -%1VALOR end").arg(p);
}

namespace {

// The common table expressions CFG and VIGENCIA over the configurations A of
// the company's assets that `livro` (a condition on A) selects, of the assets
// `bens` (" and ..." on A.CODIGOBEM, or empty) selects; Vigencias below is the
// same rule on one asset's configurations.
QString SqlVigencias(const QString &empresa, const QString &livro, const QString &bens)
{
    // The highest code started by a date is the one in force, so a
    // configuration holds from its start until a higher code starts (ATE), and
    // one that a higher code started before or with it never holds; the one in
    // force on the asset's earliest start also holds before it (DESDE null).
    return QStringLiteral(
               "CFG as (select A.CODIGOBEM, A.CODIGOCFGBEM, A.VALORSOCIETARIO, A.DATAINICIAL, "
               "row_number() over (partition by A.CODIGOBEM order by A.DATAINICIAL, A.CODIGOCFGBEM desc) as PRIMEIRA, "
               "min(A.DATAINICIAL) over (partition by A.CODIGOBEM order by A.CODIGOCFGBEM desc rows between unbounded "
               "preceding and 1 preceding) as ATE from PATCFGBEM A where %2 "
               "and A.CODIGOBEM in (select CODIGOBEM from PATBEM where CODIGOEMPRESA = %1) %3), "
               "VIGENCIA as (select CODIGOBEM, CODIGOCFGBEM, VALORSOCIETARIO, case when PRIMEIRA = 1 then null else "
               "DATAINICIAL end as DESDE, ATE from CFG where PRIMEIRA = 1 or ATE is null or ATE > DATAINICIAL)")
        .arg(empresa, livro, bens);
}

QString CondicaoBens(const QString &bens)
{
    return bens.isEmpty() ? QString() : QStringLiteral("and ") + bens;
}

} // namespace

QString SqlValores(const QString &empresa, int tipoConfiguracao, const QString &bens)
{
    // VIGENCIA: the book's configurations with the dates each is in force. PESO:
    // the typed allocations with each configuration's value and their weight;
    // CRU: each one's rounded share; PARTE: the last one takes the remainder;
    // ALOC: the typed allocations and, down the transfers, those that continue
    // them, each with what it carries of its typed allocation's part; then the
    // allocations of the assets that hold their fiscal figures in the book.
    const QString sql = QStringLiteral(
        "(with recursive %2, "
        "PESO as (select A.CODIGOBEMCONTACONTABIL, A.CODIGOBEM, CF.CODIGOCFGBEM, CF.DESDE, CF.ATE, A.VALOR, "
        "A.QUANTIDADE, cast(coalesce(CF.VALORSOCIETARIO, 0) as numeric(15,2)) as V, "
        "case when max(case when coalesce(A.VALORSOCIETARIO, 0) <> 0 then 1 else 0 end) over (partition by "
        "A.CODIGOBEM, CF.CODIGOCFGBEM) = 1 then coalesce(A.VALORSOCIETARIO, 0) else coalesce(A.VALOR, 0) end as PESO "
        "from PATBEMCONTACONTABIL A join VIGENCIA CF on CF.CODIGOBEM = A.CODIGOBEM "
        "where A.CODIGOEMPRESA = %1 and %5 %3), "
        "CRU as (select CODIGOBEMCONTACONTABIL, CODIGOBEM, CODIGOCFGBEM, DESDE, ATE, VALOR, QUANTIDADE, V, "
        "cast(case when sum(PESO) over (partition by CODIGOBEM, CODIGOCFGBEM) <> 0 then V * PESO / sum(PESO) over "
        "(partition by CODIGOBEM, CODIGOCFGBEM) else V / count(*) over (partition by CODIGOBEM, CODIGOCFGBEM) end as "
        "numeric(15,2)) as PARTE, row_number() over (partition by CODIGOBEM, CODIGOCFGBEM order by "
        "CODIGOBEMCONTACONTABIL desc) as ORDEM from PESO), "
        "PARTE as (select CODIGOBEMCONTACONTABIL, CODIGOBEM, CODIGOCFGBEM, DESDE, ATE, VALOR, QUANTIDADE, case when "
        "ORDEM = 1 then cast(V - (sum(PARTE) over (partition by CODIGOBEM, CODIGOCFGBEM) - PARTE) as numeric(15,2)) "
        "else PARTE end as PARTE from CRU), "
        "ALOC (CODIGOBEMCONTACONTABIL, CODIGOBEM, CODIGOCFGBEM, DESDE, ATE, PARTE, VALORTIPADO, QUANTIDADETIPADA, "
        "VALOR) as (select CODIGOBEMCONTACONTABIL, CODIGOBEM, CODIGOCFGBEM, DESDE, ATE, PARTE, VALOR, QUANTIDADE, "
        "cast(PARTE as double precision) from PARTE union all select F.CODIGOBEMCONTACONTABIL, F.CODIGOBEM, "
        "R.CODIGOCFGBEM, R.DESDE, R.ATE, R.PARTE, R.VALORTIPADO, R.QUANTIDADETIPADA, cast(R.PARTE * "
        "coalesce(F.VALOR * 1.0 / nullif(R.VALORTIPADO, 0), F.QUANTIDADE * 1.0 / nullif(R.QUANTIDADETIPADA, 0), 1) "
        "as double precision) from PATBEMCONTACONTABIL F join ALOC R on %6) "
        "select CODIGOBEMCONTACONTABIL, CODIGOBEM, CODIGOCFGBEM, DESDE, ATE, VALOR from ALOC "
        "union all select A.CODIGOBEMCONTACONTABIL, A.CODIGOBEM, 0, cast(null as date), cast(null as date), "
        "cast(coalesce(A.VALOR, 0) as double precision) from PATBEMCONTACONTABIL A where A.CODIGOEMPRESA = %1 and "
        "A.CODIGOBEM in (%4) %3)");
    const QString livro = QStringLiteral("A.TIPODEPRECIACAO <> 1 and A.TIPOCONFIGURACAO = %1").arg(tipoConfiguracao);
    return sql.arg(empresa, SqlVigencias(empresa, livro, CondicaoBens(bens)), CondicaoBens(bens),
                   SqlBensComValoresFiscais(empresa, tipoConfiguracao), VexaAlocacaoTipada::SqlTipada(QStringLiteral("A")),
                   VexaAlocacaoTipada::SqlContinua(QStringLiteral("F"), QStringLiteral("R")));
}

void Vigencias(std::vector<TVigencia> &configuracoes)
{
    // The first: the earliest start, of two on one day the higher code.
    const auto primeira =
        std::min_element(configuracoes.begin(), configuracoes.end(), [](const TVigencia &a, const TVigencia &b) {
            return a.Inicio != b.Inicio ? a.Inicio < b.Inicio : a.Codigo > b.Codigo;
        });
    for (TVigencia &c : configuracoes) {
        // Until the earliest start of a higher code.
        c.Ate = QDate();
        for (const TVigencia &d : configuracoes)
            if (d.Codigo > c.Codigo && (!c.Ate.isValid() || d.Inicio < c.Ate))
                c.Ate = d.Inicio;
        c.Vigora = &c == &*primeira || !c.Ate.isValid() || c.Ate > c.Inicio;
        c.Desde = &c == &*primeira ? QDate() : c.Inicio;
    }
}

QString EmVigor(const QString &r, const QString &data)
{
    return QStringLiteral("(%1.DESDE is null or %1.DESDE <= %2) and (%1.ATE is null or %1.ATE > %2)").arg(r, data);
}

QString ParteDe(const QString &alocacao, const QString &v, const QString &q)
{
    return QStringLiteral("COALESCE(%2 * 1.0 / NULLIF(%1.VALOR, 0), %3 * 1.0 / NULLIF(%1.QUANTIDADE, 0), 0)")
        .arg(alocacao, v, q);
}

QString ValorDe(const QString &r, const QString &alocacao, const QString &v, const QString &q)
{
    return QStringLiteral("COALESCE(%1.VALOR, 0) * ").arg(r) + ParteDe(alocacao, v, q);
}

QString CondicaoEncargos(const QString &p, bool fiscal, const QString &empresa, int tipoConfiguracao)
{
    if (fiscal)
        return QStringLiteral(" and %1TIPODEPRECIACAO = 1 and %1TIPOCONFIGURACAO = %2 ").arg(p).arg(tipoConfiguracao);
    return QStringLiteral(" and (%1TIPODEPRECIACAO <> 1 or %1CODIGOBEM in (%2)) and %1TIPOCONFIGURACAO = %3 ")
        .arg(p, SqlBensComValoresFiscais(empresa, tipoConfiguracao))
        .arg(tipoConfiguracao);
}

} // namespace VexaValorLivroAlocacao
