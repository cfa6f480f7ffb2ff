#pragma once
// The merge's rules, apart from storage: the end date of the merged asset's
// credit rule, the end date a source's rules go back to when a merge without a
// record is cancelled, and the lists of codes its totals read.

#include <QDate>
#include <QStringList>
#include <vector>

namespace VexaRegrasAglutinacao
{

// The assets that may be merged, as the lookup "Bens para Aglutinação" offers
// them (without its order): active (SITUACAO 0 or empty), with a depreciation
// configuration of rate 0 and an open allocation, whose branch is published as
// CODIGOESTABAGLUTINACAO; one row per such configuration and allocation.
QString SqlBensParaAglutinacao();

// The last day of the month `meses` months after the month of `data`.
QDate UltimoDiaApos(const QDate &data, int meses);
// Months of a depreciation-tied rule: Round(100 / rate) x 12 - 1, an exact half
// to the even integer; 1199 at rate 0.
int MesesPorDepreciacao(double taxaAnual);
// The merged asset's rule: types 2, 3 and 4 end at the last day 11, 23 and 47
// months on, type 6 after MesesPorDepreciacao of the configuration's rate, the
// others on the merge date itself.
QDate DataFinalDacon(int tipoDaconCredito, const QDate &data, double taxaAnual);
// A source's rule back to its type's normal end (months after its start
// month): 2, 3, 4 and 8 give 11, 23, 47 and 5, type 6 follows the fiscal rate
// (0 when there is none), the others 0.
int MesesDataFinalOrigem(int tipoDaconCredito, double taxaFiscal);
// "(CODIGOBEM in (c1,...,c1000)) OR (CODIGOBEM in (...))": lists of at most
// `maximo` codes, in the order given; empty for no code.
QStringList ListasDeCodigos(const std::vector<qint64> &codigos, int maximo = 1000);
QString CondicaoCodigos(const std::vector<qint64> &codigos, const QString &coluna = QStringLiteral("CODIGOBEM"),
                        int maximo = 1000);

} // namespace VexaRegrasAglutinacao
