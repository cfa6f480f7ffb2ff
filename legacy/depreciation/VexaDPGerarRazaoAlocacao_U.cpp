#include "VexaDPGerarRazaoAlocacao_U.h"

#include "Nutilinclusao.h"

VEXA_REGISTRAR_CLASSE_ABSTRATA(TVexaDPGerarRazaoAlocacao);

TVexaDPGerarRazaoAlocacao::TVexaDPGerarRazaoAlocacao(const TDimensao &dimensao, QObject *parent)
    : TVexaDPGerarRazao(dimensao, parent)
{
}

void TVexaDPGerarRazaoAlocacao::OrganizarFiltros()
{
    TVexaDPGerarRazao::OrganizarFiltros();
    FFiltroChave = Nutilinclusao::FilterInterval(QStringLiteral("C.") + GetCampoChave(), FParams.pDimensao.trimmed());
}

QString TVexaDPGerarRazaoAlocacao::AlocacaoItem() const
{
    return QStringLiteral(" from %1 C join PATRIMONIOOBJCTB P on P.CODIGOEMPRESA = C.CODIGOEMPRESA and "
                          "P.CODIGOPATRIMONIOOBJCTB = C.CODIGOPATRIMONIOOBJCTB ")
        .arg(GetTabelaAlocacao());
}

QString TVexaDPGerarRazaoAlocacao::AlocacaoEmVigor(const QString &data) const
{
    return QStringLiteral(" C.DATALCTOPAT = (select max(CI.DATALCTOPAT) from %1 CI where CI.CODIGOEMPRESA = "
                          "C.CODIGOEMPRESA and CI.CODIGOPATRIMONIOOBJCTB = C.CODIGOPATRIMONIOOBJCTB and "
                          "CI.DATALCTOPAT <= %2) ")
        .arg(GetTabelaAlocacao(), data);
}

// The allocations in force at the date; a remainder of a partial write-off
// counts once it no longer points at its origin (which carries its value until
// the fiscal-year closing removes it).
QString TVexaDPGerarRazaoAlocacao::GetSqlTotal() const
{
    const QString K = GetCampoChave();
    QString sql = QStringLiteral("select P.CODIGOESTAB, C.%1 as CODIGO, P.CONTACTB, cast(sum(C.VALORPATRIMONIO) as "
                                 "numeric(15,2))")
                      .arg(K)
                + AlocacaoItem()
                + QStringLiteral("where C.CODIGOEMPRESA = :pCodigoEmpresa and (coalesce(P.TIPOENTRADA, 0) <> 2 or "
                                 "P.CODIGOPATRIMONIOOBJCTBORI is null) and")
                + AlocacaoEmVigor(QStringLiteral(":pDataInicial"));
    return sql + FFiltroChave + FCodigoEstab + QStringLiteral(" group by P.CODIGOESTAB, C.%1, P.CONTACTB").arg(K);
}

// Write-offs up to the date at the item's allocation in force then, made since
// that allocation (a transfer's rows carry what was left), at most the
// allocations' value.
QString TVexaDPGerarRazaoAlocacao::GetSqlTotalBaixas() const
{
    const QString K = GetCampoChave();
    return QStringLiteral("select P.CODIGOESTAB, C.%1 as CODIGO, P.CONTACTB, cast(sum(B.VALORBAIXA) as numeric(15,2)), "
                          "cast(sum(C.VALORPATRIMONIO) as numeric(15,2)) as VALORTOTPAT from PATRIMONIOOBJBAIXA B join "
                          "PATRIMONIOOBJCTB P on P.CODIGOEMPRESA = B.CODIGOEMPRESA and P.CODIGOPATRIMONIOOBJCTB = "
                          "B.CODIGOPATRIMONIOOBJCTB join %2 C on C.CODIGOEMPRESA = B.CODIGOEMPRESA and "
                          "C.CODIGOPATRIMONIOOBJCTB = B.CODIGOPATRIMONIOOBJCTB and%3and B.DATABAIXA >= C.DATALCTOPAT "
                          "where B.CODIGOEMPRESA = :pCodigoEmpresa and B.DATABAIXA <= :pDataInicial ")
               .arg(K, GetTabelaAlocacao(), AlocacaoEmVigor(QStringLiteral(":pDataInicial")))
         + FFiltroChave + FCodigoEstab + QStringLiteral(" group by P.CODIGOESTAB, C.%1, P.CONTACTB").arg(K);
}

// Additions: the allocation made with the item, unless the item came from
// another one in the period with an allocation to the same code. Write-offs
// (with the allocation's value as ceiling) and transfer exits at the item's
// allocation in force on the write-off date. Transfer entries: the first
// allocation of items that came from another one, remainders of partial
// write-offs apart.
QString TVexaDPGerarRazaoAlocacao::GetSqlMovimento(int tipo) const
{
    const QString K = GetCampoChave(), A = GetTabelaAlocacao();
    const QString secao = QStringLiteral("C.CODIGOEMPRESA = :pCodigoEmpresa and P.CODIGOESTAB = :pCodigoEstab and "
                                         "C.%1 = :pCodigo ")
                              .arg(K);
    const QString conta = QStringLiteral(", P.CONTACTB");
    const bool baixa = tipo == tlBaixa || tipo == tlSaidaTransf;
    const QString data = baixa ? QStringLiteral("B.DATABAIXA") : QStringLiteral("C.DATALCTOPAT");
    QString sql = QStringLiteral("select %1, cast(sum(%2) as numeric(15,2)) as VALORTOTALDIA")
                      .arg(data, baixa ? QStringLiteral("B.VALORBAIXA") : QStringLiteral("C.VALORPATRIMONIO"));
    sql += conta;
    if (tipo == tlBaixa)
        sql += QStringLiteral(", cast(sum(C.VALORPATRIMONIO) as numeric(15,2)) as VALORTOTPAT");
    switch (tipo) {
    case tlAcrescimo:
        sql += QStringLiteral(" from %1 C join PATRIMONIOOBJCTB P on P.CODIGOEMPRESA = C.CODIGOEMPRESA and "
                              "P.CODIGOPATRIMONIOOBJCTB = C.CODIGOPATRIMONIOOBJCTB and C.DATALCTOPAT = P.DATALCTOPAT "
                              "where %2and C.DATALCTOPAT between :pDataInicial and :pDataFinal and not exists (select "
                              "1 from PATRIMONIOOBJCTB PI join %1 CI on CI.CODIGOEMPRESA = PI.CODIGOEMPRESA and "
                              "CI.CODIGOPATRIMONIOOBJCTB = PI.CODIGOPATRIMONIOOBJCTB where PI.CODIGOEMPRESA = "
                              "C.CODIGOEMPRESA and PI.CODIGOESTAB = P.CODIGOESTAB and PI.DATALCTOPAT between "
                              ":pDataInicial and :pDataFinal and PI.CODIGOPATRIMONIOOBJCTBORI is not null and CI.%3 = "
                              "C.%3 and PI.CODIGOPATRIMONIOOBJCTB = C.CODIGOPATRIMONIOOBJCTB) ")
                   .arg(A, secao, K);
        break;
    case tlEntradaTransf:
        sql += AlocacaoItem()
             + QStringLiteral("where %1and C.DATALCTOPAT between :pDataInicial and :pDataFinal and "
                              "P.CODIGOPATRIMONIOOBJCTBORI is not null and coalesce(P.TIPOENTRADA, 0) <> 2 and "
                              "C.DATALCTOPAT = (select min(CI.DATALCTOPAT) from %2 CI where CI.CODIGOEMPRESA = "
                              "C.CODIGOEMPRESA and CI.CODIGOPATRIMONIOOBJCTB = C.CODIGOPATRIMONIOOBJCTB) ")
                   .arg(secao, A);
        break;
    default:
        sql += QStringLiteral(" from PATRIMONIOOBJBAIXA B join PATRIMONIOOBJCTB P on P.CODIGOEMPRESA = B.CODIGOEMPRESA "
                              "and P.CODIGOPATRIMONIOOBJCTB = B.CODIGOPATRIMONIOOBJCTB join %1 C on C.CODIGOEMPRESA = "
                              "B.CODIGOEMPRESA and C.CODIGOPATRIMONIOOBJCTB = B.CODIGOPATRIMONIOOBJCTB and%2where %3and "
                              "B.DATABAIXA between :pDataInicial and :pDataFinal and B.TIPOBAIXA %4 3 ")
                   .arg(A, AlocacaoEmVigor(QStringLiteral("B.DATABAIXA")), secao,
                        tipo == tlBaixa ? QStringLiteral("<>") : QStringLiteral("="));
        break;
    }
    return sql + QStringLiteral("group by %1%2 order by %1%2").arg(data, conta);
}

// The branch's allocation rows dated in the period and, for the items they
// belong to, the rows in force the day before it, in the order they were made;
// with the item's accumulated charge and account.
QString TVexaDPGerarRazaoAlocacao::GetSqlHistorico() const
{
    const QString A = GetTabelaAlocacao();
    return QStringLiteral("select C.CODIGOPATRIMONIOOBJCTB, C.%1 as CODIGO, C.DATALCTOPAT, C.VALORPATRIMONIO, "
                          "P.VALORENCARGOACUM, P.CONTACTB")
               .arg(GetCampoChave())
         + AlocacaoItem()
         + QStringLiteral("where C.CODIGOEMPRESA = :pCodigoEmpresa and P.CODIGOESTAB = :pCodigoEstab and "
                          "(C.DATALCTOPAT between :pDataInicial and :pDataFinal or C.DATALCTOPAT = (select "
                          "max(CI.DATALCTOPAT) from %1 CI where CI.CODIGOEMPRESA = C.CODIGOEMPRESA and "
                          "CI.CODIGOPATRIMONIOOBJCTB = C.CODIGOPATRIMONIOOBJCTB and CI.DATALCTOPAT < :pDataInicial)) "
                          "and exists (select 1 from %1 CP where CP.CODIGOEMPRESA = C.CODIGOEMPRESA and "
                          "CP.CODIGOPATRIMONIOOBJCTB = C.CODIGOPATRIMONIOOBJCTB and CP.DATALCTOPAT between "
                          ":pDataInicial and :pDataFinal) order by C.CODIGOPATRIMONIOOBJCTB, C.DATALCTOPAT, "
                          "C.DATAHORAUSUARIO")
               .arg(A);
}

// The code an item's charges count under at the day before the period: the
// row's own code when the item's allocation then holds it, else the lowest code
// of that allocation.
QString TVexaDPGerarRazaoAlocacao::GetCodigoEncAnterior() const
{
    const QString A = GetTabelaAlocacao(), K = GetCampoChave();
    const QString vigor = QStringLiteral("from %1 A where A.CODIGOEMPRESA = C.CODIGOEMPRESA and A.CODIGOPATRIMONIOOBJCTB = "
                                         "C.CODIGOPATRIMONIOOBJCTB and A.DATALCTOPAT = (select max(AI.DATALCTOPAT) from "
                                         "%1 AI where AI.CODIGOEMPRESA = A.CODIGOEMPRESA and AI.CODIGOPATRIMONIOOBJCTB = "
                                         "A.CODIGOPATRIMONIOOBJCTB and AI.DATALCTOPAT < :pDataInicial)")
                              .arg(A);
    return QStringLiteral("coalesce((select max(A.%1) %2 and A.%1 = C.%1), (select min(A.%1) %2))").arg(K, vigor);
}

// The lowest code of the item's allocation row C's date.
QString TVexaDPGerarRazaoAlocacao::MenorCodigo() const
{
    return QStringLiteral("(select min(CM.%1) from %2 CM where CM.CODIGOEMPRESA = C.CODIGOEMPRESA and "
                          "CM.CODIGOPATRIMONIOOBJCTB = C.CODIGOPATRIMONIOOBJCTB and CM.DATALCTOPAT = C.DATALCTOPAT)")
        .arg(GetCampoChave(), GetTabelaAlocacao());
}

QString TVexaDPGerarRazaoAlocacao::GetSqlEncAcum() const
{
    return QStringLiteral("select P.CODIGOPATRIMONIOOBJCTB, P.VALORENCARGOACUM, PB.DATABAIXA, "
                          "PENC.CODIGOPATRIMONIOOBJCTB, PENC.VALORENCARGOACUM as VALORENCARGOACUMNOVO, "
                          "PENC.DATALCTOPAT, C.DATALCTOPAT, P.CONTACTB")
         + AlocacaoItem()
         + QStringLiteral("left join PATRIMONIOOBJBAIXA PB on PB.CODIGOEMPRESA = C.CODIGOEMPRESA and "
                          "PB.CODIGOPATRIMONIOOBJCTB = C.CODIGOPATRIMONIOOBJCTB left join PATRIMONIOOBJCTB PENC on "
                          "PENC.CODIGOEMPRESA = C.CODIGOEMPRESA and PENC.CODIGOPATRIMONIOOBJCTBORI = "
                          "C.CODIGOPATRIMONIOOBJCTB where C.CODIGOEMPRESA = :pCodigoEmpresa and P.CODIGOESTAB = "
                          ":pCodigoEstab and C.%1 = :pCodigo and")
               .arg(GetCampoChave())
         + AlocacaoEmVigor(QStringLiteral(":pDataFinal"));
}

// Items written off by transfer in the period: the item leaves each code of its
// allocation in force on the write-off date with what it carried there (all its
// charges charged there, its share of its accumulated charge and, in the lowest
// code, its charges charged elsewhere), each successor enters the codes of its
// first allocation with their shares of its accumulated charge; each under the
// item's own account.
QString TVexaDPGerarRazaoAlocacao::GetSqlTransfEncargoSucessores() const
{
    const QString K = GetCampoChave(), A = GetTabelaAlocacao();
    const QString transferencia =
        QStringLiteral("B.CODIGOEMPRESA = :pCodigoEmpresa and B.TIPOBAIXA = 3 and B.DATABAIXA between :pDataInicial "
                       "and :pDataFinal");
    const QString alocacao = QStringLiteral("join %1 C on C.CODIGOEMPRESA = P.CODIGOEMPRESA and C.CODIGOPATRIMONIOOBJCTB "
                                            "= P.CODIGOPATRIMONIOOBJCTB and C.DATALCTOPAT = (select %2(CI.DATALCTOPAT) "
                                            "from %1 CI where CI.CODIGOEMPRESA = C.CODIGOEMPRESA and "
                                            "CI.CODIGOPATRIMONIOOBJCTB = C.CODIGOPATRIMONIOOBJCTB%3) ");
    return QStringLiteral("select P.CODIGOESTAB, C.%1, B.DATABAIXA, coalesce((select sum(EN.VALORENCARGO) from %2 EN "
                          "where EN.CODIGOEMPRESA = P.CODIGOEMPRESA and EN.CODIGOPATRIMONIOOBJCTB = "
                          "P.CODIGOPATRIMONIOOBJCTB and (EN.%1 = C.%1 or C.%1 = %4 and not exists (select 1 from %5 CX "
                          "where CX.CODIGOEMPRESA = C.CODIGOEMPRESA and CX.CODIGOPATRIMONIOOBJCTB = "
                          "C.CODIGOPATRIMONIOOBJCTB and CX.DATALCTOPAT = C.DATALCTOPAT and CX.%1 = EN.%1))), 0), %3, "
                          "P.CONTACTB, P.CODIGOPATRIMONIOOBJCTB, coalesce(P.VALORENCARGOACUM, 0) from "
                          "PATRIMONIOOBJBAIXA B join PATRIMONIOOBJCTB P on P.CODIGOEMPRESA = B.CODIGOEMPRESA and "
                          "P.CODIGOPATRIMONIOOBJCTB = B.CODIGOPATRIMONIOOBJCTB ")
               .arg(K, GetTabelaEnc())
               .arg(int(tlSaidaTransf))
               .arg(MenorCodigo(), A)
         + alocacao.arg(A, QStringLiteral("max"), QStringLiteral(" and CI.DATALCTOPAT <= B.DATABAIXA"))
         + QStringLiteral("where ") + transferencia
         + QStringLiteral(" and exists (select 1 from PATRIMONIOOBJCTB S where S.CODIGOEMPRESA = B.CODIGOEMPRESA and "
                          "S.CODIGOPATRIMONIOOBJCTBORI = B.CODIGOPATRIMONIOOBJCTB and coalesce(S.TIPOENTRADA, 0) <> 2)")
         + FFiltroChave + FCodigoEstab
         + QStringLiteral(" union all select P.CODIGOESTAB, C.%1, C.DATALCTOPAT, 0, %2, P.CONTACTB, "
                          "P.CODIGOPATRIMONIOOBJCTB, coalesce(P.VALORENCARGOACUM, 0) from PATRIMONIOOBJBAIXA B join "
                          "PATRIMONIOOBJCTB P on P.CODIGOEMPRESA = B.CODIGOEMPRESA and P.CODIGOPATRIMONIOOBJCTBORI = "
                          "B.CODIGOPATRIMONIOOBJCTB and coalesce(P.TIPOENTRADA, 0) <> 2 ")
               .arg(K)
               .arg(int(tlEntradaTransf))
         + alocacao.arg(A, QStringLiteral("min"), QString()) + QStringLiteral("where ") + transferencia + FFiltroChave
         + FCodigoEstab;
}

// The allocation in force on the write-off date of the items written off in the
// period other than by transfer.
QString TVexaDPGerarRazaoAlocacao::GetSqlAlocacaoBaixa() const
{
    return QStringLiteral("select distinct B.CODIGOPATRIMONIOOBJCTB, C.%1 from PATRIMONIOOBJBAIXA B join %2 C on "
                          "C.CODIGOEMPRESA = B.CODIGOEMPRESA and C.CODIGOPATRIMONIOOBJCTB = B.CODIGOPATRIMONIOOBJCTB and")
               .arg(GetCampoChave(), GetTabelaAlocacao())
         + AlocacaoEmVigor(QStringLiteral("B.DATABAIXA"))
         + QStringLiteral("where B.CODIGOEMPRESA = :pCodigoEmpresa and B.DATABAIXA between :pDataInicial and "
                          ":pDataFinal and B.TIPOBAIXA <> 3");
}
