#include "VexaDPGerarRazaoAlocacao_U.h"

#include "Nutilinclusao.h"

VEXA_REGISTRAR_CLASSE_ABSTRATA(TVexaDPGerarRazaoAlocacao);

TVexaDPGerarRazaoAlocacao::TVexaDPGerarRazaoAlocacao(const TDimensao &dimensao, bool somenteAlocacaoInicial,
                                                     QObject *parent)
    : TVexaDPGerarRazao(dimensao, parent), FSomenteAlocacaoInicial(somenteAlocacaoInicial)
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

QString TVexaDPGerarRazaoAlocacao::UltimaAlocacao() const
{
    return QStringLiteral(" C.DATALCTOPAT = (select max(CI.DATALCTOPAT) from %1 CI where CI.CODIGOEMPRESA = "
                          "C.CODIGOEMPRESA and CI.CODIGOPATRIMONIOOBJCTB = C.CODIGOPATRIMONIOOBJCTB) ")
        .arg(GetTabelaAlocacao());
}

QString TVexaDPGerarRazaoAlocacao::GetSqlTotal() const
{
    const QString K = GetCampoChave();
    QString sql = QStringLiteral("select P.CODIGOESTAB, C.%1 as CODIGO, cast(sum(C.VALORPATRIMONIO) as numeric(15,2))")
                      .arg(K)
                + AlocacaoItem()
                + QStringLiteral("where C.CODIGOEMPRESA = :pCodigoEmpresa and C.DATALCTOPAT <= :pDataInicial and "
                                 "coalesce(P.TIPOENTRADA, 0) <> 2 ");
    if (FSomenteAlocacaoInicial)
        sql += QStringLiteral("and C.DATALCTOPAT = (select min(CI.DATALCTOPAT) from %1 CI where CI.CODIGOEMPRESA = "
                              "C.CODIGOEMPRESA and CI.CODIGOPATRIMONIOOBJCTB = C.CODIGOPATRIMONIOOBJCTB) ")
                   .arg(GetTabelaAlocacao());
    return sql + FFiltroChave + FCodigoEstab + QStringLiteral(" group by P.CODIGOESTAB, C.%1").arg(K);
}

// Write-offs up to the date at the item's latest allocation, at most the
// allocations' value.
QString TVexaDPGerarRazaoAlocacao::GetSqlTotalBaixas() const
{
    const QString K = GetCampoChave();
    return QStringLiteral("select P.CODIGOESTAB, C.%1 as CODIGO, cast(sum(B.VALORBAIXA) as numeric(15,2)), "
                          "cast(sum(C.VALORPATRIMONIO) as numeric(15,2)) as VALORTOTPAT from PATRIMONIOOBJBAIXA B join "
                          "PATRIMONIOOBJCTB P on P.CODIGOEMPRESA = B.CODIGOEMPRESA and P.CODIGOPATRIMONIOOBJCTB = "
                          "B.CODIGOPATRIMONIOOBJCTB join %2 C on C.CODIGOEMPRESA = B.CODIGOEMPRESA and "
                          "C.CODIGOPATRIMONIOOBJCTB = B.CODIGOPATRIMONIOOBJCTB and%3where B.CODIGOEMPRESA = "
                          ":pCodigoEmpresa and B.DATABAIXA <= :pDataInicial ")
               .arg(K, GetTabelaAlocacao(), UltimaAlocacao())
         + FFiltroChave + FCodigoEstab + QStringLiteral(" group by P.CODIGOESTAB, C.%1").arg(K);
}

// Additions: the allocation made with the item, unless the item came from
// another one in the period with an allocation to the same code. Write-offs at
// the item's latest allocation (with its value as ceiling), transfer exits at
// any of its allocations. Transfer entries: items that came from another one,
// remainders of partial write-offs apart.
QString TVexaDPGerarRazaoAlocacao::GetSqlMovimento(int tipo, bool porConta) const
{
    const QString K = GetCampoChave(), A = GetTabelaAlocacao();
    const QString secao = QStringLiteral("C.CODIGOEMPRESA = :pCodigoEmpresa and P.CODIGOESTAB = :pCodigoEstab and "
                                         "C.%1 = :pCodigo ")
                              .arg(K);
    const QString conta = porConta ? QStringLiteral(", P.CONTACTB") : QString();
    const bool baixa = tipo == tlBaixa || tipo == tlSaidaTransf;
    const QString data = baixa ? QStringLiteral("B.DATABAIXA") : QStringLiteral("C.DATALCTOPAT");
    QString sql = QStringLiteral("select %1, cast(sum(%2) as numeric(15,2)) as VALORTOTALDIA")
                      .arg(data, baixa ? QStringLiteral("B.VALORBAIXA") : QStringLiteral("C.VALORPATRIMONIO"));
    if (tipo == tlBaixa && !porConta)
        sql += QStringLiteral(", cast(sum(C.VALORPATRIMONIO) as numeric(15,2)) as VALORTOTPAT");
    sql += conta;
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
                              "P.CODIGOPATRIMONIOOBJCTBORI is not null and coalesce(P.TIPOENTRADA, 0) <> 2 ")
                   .arg(secao);
        break;
    default:
        sql += QStringLiteral(" from PATRIMONIOOBJBAIXA B join PATRIMONIOOBJCTB P on P.CODIGOEMPRESA = B.CODIGOEMPRESA "
                              "and P.CODIGOPATRIMONIOOBJCTB = B.CODIGOPATRIMONIOOBJCTB join %1 C on C.CODIGOEMPRESA = "
                              "B.CODIGOEMPRESA and C.CODIGOPATRIMONIOOBJCTB = B.CODIGOPATRIMONIOOBJCTB%2where %3and "
                              "B.DATABAIXA between :pDataInicial and :pDataFinal and B.TIPOBAIXA %4 3 ")
                   .arg(A, tipo == tlBaixa ? QStringLiteral(" and") + UltimaAlocacao() : QStringLiteral(" "), secao,
                        tipo == tlBaixa ? QStringLiteral("<>") : QStringLiteral("="));
        break;
    }
    return sql + QStringLiteral("group by %1%2 order by %1%2").arg(data, conta);
}

// The branch's allocation rows dated in the period, in the order they were made.
QString TVexaDPGerarRazaoAlocacao::GetSqlHistorico() const
{
    return QStringLiteral("select C.CODIGOPATRIMONIOOBJCTB, C.%1 as CODIGO, C.DATALCTOPAT, C.VALORPATRIMONIO")
               .arg(GetCampoChave())
         + AlocacaoItem()
         + QStringLiteral("where C.CODIGOEMPRESA = :pCodigoEmpresa and P.CODIGOESTAB = :pCodigoEstab and "
                          "C.DATALCTOPAT between :pDataInicial and :pDataFinal order by C.CODIGOPATRIMONIOOBJCTB, "
                          "C.DATALCTOPAT, C.DATAHORAUSUARIO");
}

QString TVexaDPGerarRazaoAlocacao::GetSqlEncAcum() const
{
    return QStringLiteral("select P.CODIGOPATRIMONIOOBJCTB, P.VALORENCARGOACUM, PB.DATABAIXA, "
                          "PENC.CODIGOPATRIMONIOOBJCTB, PENC.VALORENCARGOACUM as VALORENCARGOACUMNOVO, "
                          "PENC.DATALCTOPAT, C.DATALCTOPAT")
         + AlocacaoItem()
         + QStringLiteral("left join PATRIMONIOOBJBAIXA PB on PB.CODIGOEMPRESA = C.CODIGOEMPRESA and "
                          "PB.CODIGOPATRIMONIOOBJCTB = C.CODIGOPATRIMONIOOBJCTB left join PATRIMONIOOBJCTB PENC on "
                          "PENC.CODIGOEMPRESA = C.CODIGOEMPRESA and PENC.CODIGOPATRIMONIOOBJCTBORI = "
                          "C.CODIGOPATRIMONIOOBJCTB where C.CODIGOEMPRESA = :pCodigoEmpresa and P.CODIGOESTAB = "
                          ":pCodigoEstab and C.%1 = :pCodigo and C.DATALCTOPAT <= :pDataFinal")
               .arg(GetCampoChave());
}

// Items written off by transfer in the period: the item leaves its code (its
// allocation in force on the write-off date) with all it carried there (its
// accumulated charge and its charges up to the end), each successor enters its
// first allocation's code with its accumulated charge.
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
    return QStringLiteral("select P.CODIGOESTAB, C.%1, B.DATABAIXA, coalesce(P.VALORENCARGOACUM, 0) + coalesce((select "
                          "sum(EN.VALORENCARGO) from %2 EN where EN.CODIGOEMPRESA = P.CODIGOEMPRESA and "
                          "EN.CODIGOPATRIMONIOOBJCTB = P.CODIGOPATRIMONIOOBJCTB and EN.%1 = C.%1 and EN.DATAFINAL <= "
                          ":pDataFinal), 0), %3 from PATRIMONIOOBJBAIXA B join PATRIMONIOOBJCTB P on P.CODIGOEMPRESA = "
                          "B.CODIGOEMPRESA and P.CODIGOPATRIMONIOOBJCTB = B.CODIGOPATRIMONIOOBJCTB ")
               .arg(K, GetTabelaEnc())
               .arg(int(tlSaidaTransf))
         + alocacao.arg(A, QStringLiteral("max"), QStringLiteral(" and CI.DATALCTOPAT <= B.DATABAIXA"))
         + QStringLiteral("where ") + transferencia
         + QStringLiteral(" and exists (select 1 from PATRIMONIOOBJCTB S where S.CODIGOEMPRESA = B.CODIGOEMPRESA and "
                          "S.CODIGOPATRIMONIOOBJCTBORI = B.CODIGOPATRIMONIOOBJCTB and coalesce(S.TIPOENTRADA, 0) <> 2)")
         + FFiltroChave + FCodigoEstab
         + QStringLiteral(" union all select P.CODIGOESTAB, C.%1, C.DATALCTOPAT, coalesce(P.VALORENCARGOACUM, 0), %2 "
                          "from PATRIMONIOOBJBAIXA B join PATRIMONIOOBJCTB P on P.CODIGOEMPRESA = B.CODIGOEMPRESA and "
                          "P.CODIGOPATRIMONIOOBJCTBORI = B.CODIGOPATRIMONIOOBJCTB and coalesce(P.TIPOENTRADA, 0) <> 2 ")
               .arg(K)
               .arg(int(tlEntradaTransf))
         + alocacao.arg(A, QStringLiteral("min"), QString()) + QStringLiteral("where ") + transferencia + FFiltroChave
         + FCodigoEstab;
}
