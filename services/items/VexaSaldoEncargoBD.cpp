/*
 * Builds and runs the read-only queries behind the item charge balance for one of three
 * dimensions: accounts, cost centres or physical locations. Tabelas maps each dimension to its
 * chart table, its columns, its allocation table and its charge table. The dimension queries are
 * assembled from those names plus the inclusion filters of TFiltros. Valores supplies the bound
 * company and, where a statement needs them, the period dates. Each public function runs one
 * statement through TLeitorSQL and copies each row into its result vector.
 */
#include "VexaSaldoEncargoBD.h"

#include "Nutilinclusao.h"
#include "TLeitorSQL.h"

#include <QVariantMap>

namespace VexaSaldoEncargoBD {

namespace {

// The chart, the item rows and the charges of one dimension.
struct TTabelas {
    // Table and column names spliced into SQL text: the chart table, then its code, type,
    // classification and description columns; then the table of item allocation rows and the table
    // of charges.
    QString Plano, Codigo, Tipo, Classif, Descr;
    QString Alocacao;  // empty for accounts: the item rows themselves
    QString Encargo;
};

// The row is picked by int(d), so Conta is 0, CentroCusto 1 and LocalFisico 2, and the rows below
// must stay in the enum's order. The array is built once, on the first call, and returned by
// reference.
const TTabelas &Tabelas(TDimensao d)
{
    static const TTabelas tabelas[] = {
        {QStringLiteral("PLANOESPEC"), QStringLiteral("CONTACTB"), QStringLiteral("TIPOCONTA"),
         QStringLiteral("CLASSIFCONTA"), QStringLiteral("DESCRCONTA"), QString(), QStringLiteral("PATRIMONIOENCCTB")},
        {QStringLiteral("CENTROCUSTO"), QStringLiteral("CODIGOCENTROCUSTO"), QStringLiteral("TIPOCENTROCUSTO"),
         QStringLiteral("CLASSIFCENTROCUSTO"), QStringLiteral("DESCRCENTROCUSTO"), QStringLiteral("PATRIMONIOOBJCCUSTO"),
         QStringLiteral("PATRIMONIOENCCCUSTO")},
        {QStringLiteral("LOCALFISICO"), QStringLiteral("CODIGOLOCALFISICO"), QStringLiteral("TIPOLOCALFISICO"),
         QStringLiteral("CLASSIFLOCALFISICO"), QStringLiteral("DESCRLOCALFISICO"), QStringLiteral("PATRIMONIOOBJLFISICO"),
         QStringLiteral("PATRIMONIOENCLFISICO")},
    };
    return tabelas[int(d)];
}

// Shorthand for the filters appended directly after another condition. The combined
// code-or-classification filter in PlanoEscolhido uses SemConector instead, because there the
// statement writes its own "and (" and "or".
QString Filtro(const QString &coluna, const QString &texto,
               Nutilinclusao::TTipoInclusao tipo = Nutilinclusao::Inteiro)
{
    return Nutilinclusao::FilterInterval(coluna, texto, Nutilinclusao::ComConector, tipo);
}

// Named bindings for TLeitorSQL. The company is always bound; the two dates are bound only when
// periodo is true. Any statement that mentions :pDataInicial or :pDataFinal needs them, including
// those built with SemBaixa.
QVariantMap Valores(const TFiltros &f, bool periodo)
{
    QVariantMap v{{QStringLiteral("pCodigoEmpresa"), f.Empresa}};
    if (periodo) {
        v.insert(QStringLiteral("pDataInicial"), f.Inicio);
        v.insert(QStringLiteral("pDataFinal"), f.Fim);
    }
    return v;
}

Currency Moeda(const TLeitorSQL &r, int coluna)
{
    return Currency::FromDouble(r.Real(coluna));
}

// Items written off on or before the final date take no part.
QString SemBaixa(const QString &item)
{
    // item is spliced in as an SQL expression, so the outer query must alias the items table as P
    // and bind :pDataFinal.
    return QStringLiteral(" and not exists (select 1 from PATRIMONIOOBJBAIXA BA where BA.CODIGOEMPRESA = P.CODIGOEMPRESA "
                          "and BA.CODIGOPATRIMONIOOBJCTB = ")
         + item + QStringLiteral(" and BA.DATABAIXA <= :pDataFinal) ");
}

// Column positions follow ColunasPlano: 0 code, 1 type, 2 classification, 3 description and, for
// accounts only, 4 CONTAIMOB. Other dimensions store "0" in ContaImob.
std::vector<TPlano> LerPlano(TDimensao d, const QString &sql, const QVariantMap &valores)
{
    std::vector<TPlano> plano;
    for (TLeitorSQL r(sql, valores); r.Proxima();) {
        TPlano p{r.Inteiro(0), int(r.Inteiro(1)), r.Texto(2), r.Texto(3), QString()};
        p.ContaImob = d == TDimensao::Conta ? r.Texto(4) : QStringLiteral("0");
        plano.push_back(std::move(p));
    }
    return plano;
}

// Example: CentroCusto with alias "PE." gives "PE.CODIGOCENTROCUSTO CODIGO, PE.TIPOCENTROCUSTO
// TIPO, PE.CLASSIFCENTROCUSTO CLASSIF, PE.DESCRCENTROCUSTO DESCR". Accounts add ", PE.CONTAIMOB"
// as a fifth column.
QString ColunasPlano(TDimensao d, const QString &alias)
{
    const TTabelas &t = Tabelas(d);
    QString colunas = alias + t.Codigo + QStringLiteral(" CODIGO, ") + alias + t.Tipo + QStringLiteral(" TIPO, ") + alias
                    + t.Classif + QStringLiteral(" CLASSIF, ") + alias + t.Descr + QStringLiteral(" DESCR");
    if (d == TDimensao::Conta)
        colunas += QStringLiteral(", ") + alias + QStringLiteral("CONTAIMOB");
    return colunas;
}

} // namespace

std::vector<TPlano> PlanoEscolhido(TDimensao d, const TFiltros &f)
{
    const TTabelas &t = Tabelas(d);
    // distinct is needed because the item join below can match one chart row once per item.
    QString sql = QStringLiteral("select distinct ") + ColunasPlano(d, QStringLiteral("PE.")) + QStringLiteral(" from ")
                + t.Plano + QStringLiteral(" PE ");
    if (!f.Itens.isEmpty()) {
        // Accounts join the item rows on their CONTACTB; other dimensions join their allocation
        // table on the dimension's code column. The item filter sits in the join's on clause, so
        // codes holding none of the chosen items drop out.
        const QString itens = t.Alocacao.isEmpty() ? QStringLiteral("PATRIMONIOOBJCTB") : t.Alocacao;
        const QString coluna = t.Alocacao.isEmpty() ? QStringLiteral("CONTACTB") : t.Codigo;
        sql += QStringLiteral("join ") + itens + QStringLiteral(" PA on PA.CODIGOEMPRESA = PE.CODIGOEMPRESA and PA.") + coluna
             + QStringLiteral(" = PE.") + t.Codigo + Filtro(QStringLiteral("PA.CODIGOPATRIMONIOOBJCTB"), f.Itens);
    }
    sql += QStringLiteral("where PE.CODIGOEMPRESA = :pCodigoEmpresa ");
    const QString codigo = QStringLiteral("PE.") + t.Codigo, classif = QStringLiteral("PE.") + t.Classif;
    // When both codes and classifications are given, a chart row passes if it matches either one.
    // When only one or neither is given, the two filters are appended as separate conditions.
    if (!f.Codigos.isEmpty() && !f.Classif.isEmpty())
        sql += QStringLiteral(" and (")
             + Nutilinclusao::FilterInterval(codigo, f.Codigos, Nutilinclusao::SemConector) + QStringLiteral("or")
             + Nutilinclusao::FilterInterval(classif, f.Classif, Nutilinclusao::SemConector,
                                             Nutilinclusao::Classificacao)
             + QStringLiteral(") ");
    else
        sql += Filtro(codigo, f.Codigos) + Filtro(classif, f.Classif, Nutilinclusao::Classificacao);
    // Positions 3, 2, 1 are CLASSIF, TIPO and CODIGO.
    sql += QStringLiteral(" order by 3, 2, 1");
    return LerPlano(d, sql, Valores(f, false));
}

std::vector<TPlano> Plano(TDimensao d, int empresa)
{
    return LerPlano(d,
                    QStringLiteral("select ") + ColunasPlano(d, QString()) + QStringLiteral(" from ") + Tabelas(d).Plano
                        + QStringLiteral(" where CODIGOEMPRESA = :pCodigoEmpresa"),
                    {{QStringLiteral("pCodigoEmpresa"), empresa}});
}

std::vector<TFilial> Filiais(const TFiltros &f)
{
    std::vector<TFilial> filiais;
    for (TLeitorSQL r(QStringLiteral("select CODIGOESTAB, APELIDOESTAB from ESTAB where CODIGOEMPRESA = :pCodigoEmpresa")
                          + Filtro(QStringLiteral("CODIGOESTAB"), f.Filiais) + QStringLiteral(" order by 1"),
                      Valores(f, false));
         r.Proxima();)
        filiais.push_back({int(r.Inteiro(0)), r.Texto(1)});
    return filiais;
}

std::vector<TMovimento> Movimentos(TDimensao d, const TFiltros &f, const QString &codigos)
{
    const TTabelas &t = Tabelas(d);
    // Only the account dimension has no allocation table; its codes come from the item row itself.
    const bool conta = t.Alocacao.isEmpty();
    // X: the rows the codes come from (the item itself, or its allocations).
    const QString x = conta ? QStringLiteral("P") : QStringLiteral("PC");
    const QString codigo = x + QLatin1Char('.') + t.Codigo;
    // The charges of each item (and allocation) to the final date, summed once.
    QString sql = QStringLiteral("select ") + codigo + QStringLiteral(" CODIGO, ") + x
                + QStringLiteral(".CODIGOPATRIMONIOOBJCTB, P.CODIGOESTAB, E.VALORENCARGO, E.VALORENCARGOPERIODO, "
                                 "P.VALORENCARGOACUM, ")
                + x + QStringLiteral(".VALORPATRIMONIO from ");
    if (conta)
        sql += QStringLiteral("PATRIMONIOOBJCTB P ");
    else
        sql += t.Alocacao + QStringLiteral(" PC join PATRIMONIOOBJCTB P on P.CODIGOEMPRESA = PC.CODIGOEMPRESA and "
                                           "P.CODIGOPATRIMONIOOBJCTB = PC.CODIGOPATRIMONIOOBJCTB ");
    // The inner join on PLANOESPEC keeps only items whose account is in the chart, and the left
    // join keeps items with no charges. In the subquery, VALORENCARGO sums every charge starting
    // up to the final date, while VALORENCARGOPERIODO sums only those starting on or after the
    // initial date. For example, a charge of 100 starting before the period and one of 50 inside
    // it give 150 and 50.
    sql += QStringLiteral("join PLANOESPEC PE on PE.CODIGOEMPRESA = P.CODIGOEMPRESA and PE.CONTACTB = P.CONTACTB "
                          "left join (select CODIGOPATRIMONIOOBJCTB, ")
         + (conta ? QStringLiteral("0") : t.Codigo)
         + QStringLiteral(" CODIGO, cast(sum(VALORENCARGO) as numeric(15,2)) VALORENCARGO, cast(sum(case when "
                          "DATAINICIAL >= :pDataInicial then VALORENCARGO else 0 end) as numeric(15,2)) "
                          "VALORENCARGOPERIODO from ")
         + t.Encargo
         + QStringLiteral(" where CODIGOEMPRESA = :pCodigoEmpresa and DATAINICIAL <= :pDataFinal")
         + Filtro(QStringLiteral("CODIGOPATRIMONIOOBJCTB"), f.Itens) + QStringLiteral(" group by CODIGOPATRIMONIOOBJCTB")
         + (conta ? QString() : QStringLiteral(", ") + t.Codigo)
         + QStringLiteral(") E on E.CODIGOPATRIMONIOOBJCTB = ") + x + QStringLiteral(".CODIGOPATRIMONIOOBJCTB ")
         + (conta ? QString() : QStringLiteral("and E.CODIGO = ") + codigo + QLatin1Char(' '))
         + QStringLiteral("where ") + x + QStringLiteral(".CODIGOEMPRESA = :pCodigoEmpresa ");
    if (conta)
        sql += QStringLiteral("and P.DATALCTOPAT <= :pDataFinal ");
    else
        // One row per item and code: an item moved back to a code it had
        // before has its charges there once.
        sql += QStringLiteral("and PC.DATALCTOPAT = (select max(A.DATALCTOPAT) from ") + t.Alocacao
             + QStringLiteral(" A where A.CODIGOEMPRESA = PC.CODIGOEMPRESA and A.CODIGOPATRIMONIOOBJCTB = "
                              "PC.CODIGOPATRIMONIOOBJCTB and A.")
             + t.Codigo + QStringLiteral(" = ") + codigo + QStringLiteral(" and A.DATALCTOPAT <= :pDataFinal) ");
    // codigos filters the dimension's code in integer form. The item filter is applied here as
    // well as inside the charge subquery. Order by 2, 1 means item, then code.
    sql += SemBaixa(QStringLiteral("P.CODIGOPATRIMONIOOBJCTB")) + Filtro(QStringLiteral("P.CODIGOESTAB"), f.Filiais)
         + Filtro(codigo, codigos) + Filtro(x + QStringLiteral(".CODIGOPATRIMONIOOBJCTB"), f.Itens)
         + QStringLiteral(" order by 2, 1");
    std::vector<TMovimento> movimentos;
    for (TLeitorSQL r(sql, Valores(f, true)); r.Proxima();)
        movimentos.push_back(
            {r.Inteiro(0), r.Inteiro(1), int(r.Inteiro(2)), Moeda(r, 3), Moeda(r, 4), Moeda(r, 5), Moeda(r, 6)});
    return movimentos;
}

std::vector<TEncargoDetalhe> EncargosDetalhe(TDimensao d, const TFiltros &f)
{
    const TTabelas &t = Tabelas(d);
    // %1 is the dimension's code column and %2 its charge table. Each row is one charge starting
    // within the period, on an item whose account's TIPOENCARGO is not 1; a null TIPOENCARGO
    // counts as 0 and is kept. VALORANT sums that item's charges to the same code starting up to
    // the final date, the row's own charge included.
    const QString sql =
        QStringLiteral("select P.CODIGOESTAB, PC.%1 CODIGO, P.CONTACTB, PE.DESCRCONTA, PC.VALORENCARGO, "
                       "PC.CODIGOPATRIMONIOOBJCTB, P.VALORENCARGOACUM, (select cast(sum(PC1.VALORENCARGO) as "
                       "numeric(15,2)) from %2 PC1 where PC1.CODIGOEMPRESA = PC.CODIGOEMPRESA and "
                       "PC1.CODIGOPATRIMONIOOBJCTB = PC.CODIGOPATRIMONIOOBJCTB and PC1.%1 = PC.%1 and PC1.DATAINICIAL "
                       "<= :pDataFinal) VALORANT from %2 PC join PATRIMONIOOBJCTB P on P.CODIGOEMPRESA = "
                       "PC.CODIGOEMPRESA and P.CODIGOPATRIMONIOOBJCTB = PC.CODIGOPATRIMONIOOBJCTB join PLANOESPEC PE "
                       "on P.CODIGOEMPRESA = PE.CODIGOEMPRESA and P.CONTACTB = PE.CONTACTB where "
                       "coalesce(PE.TIPOENCARGO, 0) <> 1 and PC.DATAINICIAL between :pDataInicial and :pDataFinal and "
                       "P.CODIGOEMPRESA = :pCodigoEmpresa ")
            .arg(t.Codigo, t.Encargo)
        + SemBaixa(QStringLiteral("P.CODIGOPATRIMONIOOBJCTB")) + Filtro(QStringLiteral("P.CODIGOESTAB"), f.Filiais)
        + Filtro(QStringLiteral("P.CODIGOPATRIMONIOOBJCTB"), f.Itens) + QStringLiteral(" order by 1, 2, 3");
    std::vector<TEncargoDetalhe> encargos;
    for (TLeitorSQL r(sql, Valores(f, true)); r.Proxima();)
        encargos.push_back({int(r.Inteiro(0)), r.Inteiro(1), r.Inteiro(2), r.Texto(3), r.Inteiro(5), Moeda(r, 4),
                            Moeda(r, 7), Moeda(r, 6)});
    return encargos;
}

} // namespace VexaSaldoEncargoBD
