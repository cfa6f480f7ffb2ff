/*
 * Gives the merge its SQL for candidate assets, the month arithmetic for the end dates of credit
 * rules, and the splitting of long code lists into OR-joined IN clauses.
 */
#include "VexaRegrasAglutinacao.h"

#include "Nutil.h"

#include <cfenv>
#include <cmath>

namespace VexaRegrasAglutinacao
{

QString SqlBensParaAglutinacao()
{
    return QStringLiteral(
        "select P.CODIGOEMPRESA ,PC.CODIGOESTAB CODIGOESTABAGLUTINACAO,P.CODIGOBEM ,P.NUMEROBEM ,P.ADICAO "
        ",P.DATAAQUISICAO ,P.DESCRISAO ,P.QUANTIDADE ,P.VALOR from patbem P join patbemcontacontabil pc on "
        "pc.codigobem = p.codigobem join PATCFGBEM C on C.CODIGOBEM = P.CODIGOBEM where C.PERCENTUALENCARGO = 0 "
        "and ((P.SITUACAO = 0) or (P.Situacao is null)) and PC.DATAFINAL is null");
}

QDate UltimoDiaApos(const QDate &data, int meses)
{
    // Starting from day 1 stops `addMonths` from clamping a 31st. With `meses` = 11, a date
    // anywhere in month M gives the last day of month M + 11.
    return Nutil::EndOfTheMonth(QDate(data.year(), data.month(), 1).addMonths(meses));
}

int MesesPorDepreciacao(double taxaAnual)
{
    // A rate of exactly zero gives 1199 without dividing.
    if (taxaAnual == 0)
        return 1199;
    // The default rounding mode takes an exact half to the even integer.
    std::fesetround(FE_TONEAREST);
    // For example, rate 10 gives 10 × 12 - 1 = 119, rate 8 gives 12.5 → 12 → 143, and rate 40
    // gives 2.5 → 2 → 23.
    return int(std::nearbyint(100.0 / taxaAnual)) * 12 - 1;
}

QDate DataFinalDacon(int tipoDaconCredito, const QDate &data, double taxaAnual)
{
    switch (tipoDaconCredito) {
    case 2:
        return UltimoDiaApos(data, 11);
    case 3:
        return UltimoDiaApos(data, 23);
    case 4:
        return UltimoDiaApos(data, 47);
    case 6:
        return UltimoDiaApos(data, MesesPorDepreciacao(taxaAnual));
    default:
        // Any other type returns the date unchanged, not moved to the end of its month.
        return data;
    }
}

int MesesDataFinalOrigem(int tipoDaconCredito, double taxaFiscal)
{
    switch (tipoDaconCredito) {
    case 2:
        return 11;
    case 3:
        return 23;
    case 4:
        return 47;
    case 8:
        return 5;
    case 6:
        // A fiscal rate of zero gives 0 here, not the 1199 of `MesesPorDepreciacao`.
        return taxaFiscal != 0 ? MesesPorDepreciacao(taxaFiscal) : 0;
    default:
        return 0;
    }
}

QStringList ListasDeCodigos(const std::vector<qint64> &codigos, int maximo)
{
    QStringList listas;
    QStringList atual;
    for (qint64 c : codigos) {
        atual << QString::number(c);
        // For example, 2500 codes with `maximo` 1000 give lists of 1000, 1000 and 500 codes.
        if (atual.size() == maximo) {
            listas << atual.join(QLatin1Char(','));
            atual.clear();
        }
    }
    if (!atual.isEmpty())
        listas << atual.join(QLatin1Char(','));
    return listas;
}

// Codes are numbers written by the program, never outside text.
QString CondicaoCodigos(const std::vector<qint64> &codigos, const QString &coluna, int maximo)
{
    QStringList partes;
    for (const QString &lista : ListasDeCodigos(codigos, maximo))
        partes << QStringLiteral("(%1 in (%2))").arg(coluna, lista);
    // An empty code vector gives an empty string.
    return partes.join(QStringLiteral(" OR "));
}

} // namespace VexaRegrasAglutinacao
