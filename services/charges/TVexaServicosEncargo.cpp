#include "TVexaServicosEncargo.h"

#include "EnErro.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "Nutilinclusao.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "VexaAlocacaoMantida.h"

namespace
{

// Per asset, the value of the book's configuration in force at the end (the
// latest started by then), as a derived table (CODIGOBEM, V).
QString ValorConfiguracao(const QString &expressao, const QString &livro)
{
    return QStringLiteral("(select C.CODIGOBEM, max(%1) V from PATCFGBEM C join (select X.CODIGOBEM, "
                          "max(X.DATAINICIAL) DI from PATCFGBEM X where %3 and X.DATAINICIAL <= :FIM group by "
                          "X.CODIGOBEM) M on M.CODIGOBEM = C.CODIGOBEM and M.DI = C.DATAINICIAL where %2 group by "
                          "C.CODIGOBEM)")
        .arg(expressao, livro.arg(QStringLiteral("C")), livro.arg(QStringLiteral("X")));
}

} // namespace

TnClientDataSet *TVexaServicosEncargo::ListarEncargoComparativoDepreciacao(const QString &codigoEmpresa,
                                                                         const QString &codigoEstab,
                                                                         const QString &contaContabil,
                                                                         const QDate &periodoInicial,
                                                                         const QDate &periodoFinal,
                                                                         const QString &numeroBem)
{
    QString empresas;
    try {
        empresas = Nutilinclusao::FilterInterval(QStringLiteral("B.CODIGOEMPRESA"), codigoEmpresa);
    } catch (const EnErro &) {
        // Not a company code: nothing is selected.
        empresas = QStringLiteral(" AND (1 = 0) ");
    }
    const QString corporativo = QStringLiteral("%1.TIPODEPRECIACAO <> 1 and %1.TIPOCONFIGURACAO = 1");
    const QString justo = QStringLiteral("%1.TIPODEPRECIACAO <> 1 and %1.TIPOCONFIGURACAO = 2");
    // The allocations held at the end of some day from the one before the period
    // to its last (VexaAlocacaoMantida: one a transfer of the last day created,
    // not the one it left); per asset the latest started, the highest code first.
    const QString vigente =
        VexaAlocacaoMantida::Sql(QStringLiteral("X"), QStringLiteral(":ANTES"), QStringLiteral(":SEGUINTE"));
    // What partial write-offs up to the end left of the asset: in the fiscal
    // book its value less theirs, in the others the same share of the book's
    // value (by value, or by quantity for an asset of no value).
    const QString restante =
        QStringLiteral("(1 - case when B.VALOR <> 0 then coalesce(BX.V, 0) * 1.0 / B.VALOR when B.QUANTIDADE <> 0 "
                       "then coalesce(BX.Q, 0) * 1.0 / B.QUANTIDADE else 0 end)");
    // A charge with its sign: those written off (loss, sale, return) deducted.
    const QString assinado = QStringLiteral("(case when E.TIPOENCARGO in (2, 3, 7) then -E.VALOR else E.VALOR end)");
    const QString sql =
        QStringLiteral("select B.CODIGOBEM, A.CODIGOESTAB, B.DESCRISAO DESCRICAO, B.NUMEROBEM, B.ADICAO, "
                       "B.DATAAQUISICAO, B.VALOR - coalesce(BX.V, 0) VALOR, SOC.V * %1 VALORSOCIETARIO, JUS.V * %1 "
                       "VALORJUSTO, A.CONTACTB CONTACTB, coalesce(ENC.FISCAL, 0.0) ENCARGOFISCAL, "
                       "coalesce(ENC.SOCIETARIO, 0.0) ENCARGOSOCIETARIO, coalesce(ENC.JUSTO, 0.0) ENCARGOJUSTO from "
                       "PATBEM B ")
            .arg(restante) +
        QStringLiteral("join (select X.CODIGOBEM, max(X.DATAINICIAL) DI from PATBEMCONTACONTABIL X where ") +
        vigente +
        QStringLiteral(" group by X.CODIGOBEM) AD on AD.CODIGOBEM = B.CODIGOBEM "
                       "join (select X.CODIGOBEM, X.DATAINICIAL, max(X.CODIGOBEMCONTACONTABIL) CODIGO from "
                       "PATBEMCONTACONTABIL X where ") +
        vigente +
        QStringLiteral(" group by X.CODIGOBEM, X.DATAINICIAL) AM on AM.CODIGOBEM = AD.CODIGOBEM and AM.DATAINICIAL = "
                       "AD.DI join PATBEMCONTACONTABIL A on A.CODIGOBEMCONTACONTABIL = AM.CODIGO left join ") +
        ValorConfiguracao(QStringLiteral("C.VALORSOCIETARIO"), corporativo) +
        QStringLiteral(" SOC on SOC.CODIGOBEM = B.CODIGOBEM left join ") +
        ValorConfiguracao(QStringLiteral("C.VALORSOCIETARIO"), justo) +
        QStringLiteral(
            " JUS on JUS.CODIGOBEM = B.CODIGOBEM left join (select W.CODIGOBEM, sum(X.VALOR) V, sum(X.QUANTIDADE) Q "
            "from PATBAIXABEMCONTACONTABIL X join PATBEMCONTACONTABIL W on W.CODIGOBEMCONTACONTABIL = "
            "X.CODIGOBEMCONTACONTABIL where X.DATABAIXA <= :FIM group by W.CODIGOBEM) BX on BX.CODIGOBEM = B.CODIGOBEM "
            "left join (select E.CODIGOBEM, "
            "sum(case when E.TIPODEPRECIACAO = 1 then %1 else 0 end) FISCAL, "
            "sum(case when E.TIPODEPRECIACAO <> 1 and E.TIPOCONFIGURACAO = 1 then %1 else 0 end) SOCIETARIO, "
            "sum(case when E.TIPODEPRECIACAO <> 1 and E.TIPOCONFIGURACAO <> 1 then %1 else 0 end) JUSTO "
            "from PATENCCONTACONTABIL E join PATBEM B on B.CODIGOBEM = E.CODIGOBEM "
            "where E.TIPOENCARGO in (1, 2, 3, 6, 7) and E.DATAFINAL <= :FIM ")
            .arg(assinado) +
        empresas +
        QStringLiteral(" group by E.CODIGOBEM) ENC on ENC.CODIGOBEM = B.CODIGOBEM "
                       "where B.DATAAQUISICAO <= :FIM "
                       "and (coalesce(B.SITUACAO, 0) not in (1, 2, 3, 7) or B.DATASITUACAO >= :INICIO) ") +
        empresas + Nutilinclusao::FilterInterval(QStringLiteral("A.CODIGOESTAB"), codigoEstab) +
        Nutilinclusao::FilterInterval(QStringLiteral("A.CONTACTB"), contaContabil) +
        Nutilinclusao::FilterInterval(QStringLiteral("B.NUMEROBEM"), numeroBem) +
        QStringLiteral(" order by A.CODIGOESTAB, B.CODIGOBEM");
    const QDate inicio = Nutil::StartOfTheMonth(periodoInicial), fim = Nutil::EndOfTheMonth(periodoFinal);
    TnClientDataSet *ds = Nutildb::ExecutarSQL(sql, QVariantMap{{QStringLiteral("INICIO"), inicio},
                                                               {QStringLiteral("FIM"), fim},
                                                               {QStringLiteral("ANTES"), inicio.addDays(-1)},
                                                               {QStringLiteral("SEGUINTE"), fim.addDays(1)}});
    // Sums of stored cents and the values' shares, rounded back to cents (a
    // book without configuration stays empty).
    try {
        const QStringList somas{QStringLiteral("VALOR"), QStringLiteral("VALORSOCIETARIO"), QStringLiteral("VALORJUSTO"),
                                QStringLiteral("ENCARGOFISCAL"), QStringLiteral("ENCARGOSOCIETARIO"),
                                QStringLiteral("ENCARGOJUSTO")};
        for (ds->First(); !ds->Eof(); ds->Next()) {
            ds->Edit();
            for (const QString &c : somas)
                if (!ds->FieldByName(c)->IsNull())
                    ds->FieldByName(c)->SetAsFloat(Nutil::RoundValor(ds->FieldByName(c)->AsFloat(), 2));
            ds->Post();
        }
        ds->First();
    } catch (...) {
        Nutildb::DestruirSQL(ds);
        throw;
    }
    return ds;
}
