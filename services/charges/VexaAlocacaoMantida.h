#pragma once
// The day a transfer takes effect, one rule for every reader that places an
// asset in an allocation at the end of a day: the ledgers' balances, the
// general list, the general movement report, the active-assets list, the
// depreciation comparison, and the posting run, whose month holds the
// allocations held at its opening or at the end of one of its days, with the
// transfers and charges that count in it. A transfer dated D ends the
// allocation it leaves on D (its DATAFINAL) and starts the one it creates on
// D + 1 (its DATAINICIAL); at the end of D the asset is already where it went.
// So an allocation holds the asset at the end of a day when it starts by the
// next day and has not ended by that day (the allocation in force on a day,
// from its start to its end, is the one that held the asset at the end of the
// day before); the transfer is a movement of the period that holds D, and the
// charges it brings to the new allocation (type 5, dated D + 1) count on D,
// with those it took from the one left (type 4).

#include <QDate>
#include <QString>

namespace VexaAlocacaoMantida {

// SQL condition: the allocation aliased `a` holds its asset at the end of the
// day `dia`; `seguinte` is the day after it (both SQL text: parameters or
// expressions). With two different days, at the end of some day from `dia` to
// the day before `seguinte`.
inline QString Sql(const QString &a, const QString &dia, const QString &seguinte)
{
    return QStringLiteral("%1.DATAINICIAL <= %3 and (%1.DATAFINAL is null or %1.DATAFINAL > %2)").arg(a, dia, seguinte);
}

// The same rule on an allocation's dates (a null start: never held): held at the
// end of some day from `de` to `ate`.
inline bool MantidaEntre(const QDate &inicio, const QDate &fim, const QDate &de, const QDate &ate)
{
    return inicio.isValid() && inicio <= ate.addDays(1) && (!fim.isValid() || fim > de);
}

// Held at the end of the day `dia`.
inline bool Mantida(const QDate &inicio, const QDate &fim, const QDate &dia)
{
    return MantidaEntre(inicio, fim, dia, dia);
}

// The day a charge row of the type counts on: a transfer balance (5), dated
// the day its allocation starts, on its transfer's day.
inline QDate DiaDoEncargo(int tipoEncargo, const QDate &data)
{
    return tipoEncargo == 5 ? data.addDays(-1) : data;
}

// SQL condition: the charge row (prefix `p`, "E.") counts by the end of the day
// `dia` (DiaDoEncargo on its DATAFINAL); `seguinte` is the day after it.
inline QString SqlEncargoAte(const QString &p, const QString &dia, const QString &seguinte)
{
    return QStringLiteral("(%1DATAFINAL <= %2 or (%1TIPOENCARGO = 5 and %1DATAFINAL <= %3))").arg(p, dia, seguinte);
}

} // namespace VexaAlocacaoMantida
