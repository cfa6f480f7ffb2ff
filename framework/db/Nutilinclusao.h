#pragma once
// Inclusion texts of multi-value parameters and the SQL conditions they give.
//
// Syntax: items separated by ";" (blanks around items and empty items ignored);
// an item is a value or an inclusive range "a..b". Values are whole numbers for
// code columns (Inteiro) or texts of digits and "." for classification columns
// (Classificacao, ranges compared as text). A range with a > b, a value that
// does not parse or any other character raises EnErro("Filtro inválido: <item>").
//
// FilterInterval gives " AND (<cond>) " (empty for an empty text) or, with
// SemConector, " (<cond>) " (" (1 = 1) " for an empty text). <cond> is
// "col IN (v1, v2, ...)" for the single values and "col BETWEEN a AND b" per
// range, joined with OR, made only of literals generated here.

#include <QList>
#include <QString>
#include <QVariant>

namespace Nutilinclusao {

enum TTipoInclusao { Inteiro, Classificacao };
enum TFormaFiltro { ComConector, SemConector };

QString FilterInterval(const QString &coluna, const QString &texto, TFormaFiltro forma = ComConector,
                       TTipoInclusao tipo = Inteiro);
// The form chosen by a flag (true: with AND); the further arguments are ignored.
template <typename... Ignorados>
QString FilterInterval(const QString &coluna, const QString &texto, bool comConector, Ignorados &&...)
{
    return FilterInterval(coluna, texto, comConector ? ComConector : SemConector, Inteiro);
}

// True when the value is included (an empty text includes everything).
bool CheckInInclusion(const QVariant &valor, const QString &texto, TTipoInclusao tipo = Inteiro);

// The single whole numbers of the text, each once, in the order given; ranges
// are left out. An invalid text raises as FilterInterval does.
QList<qint64> ValoresUnicos(const QString &texto);

} // namespace Nutilinclusao
