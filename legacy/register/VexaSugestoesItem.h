#pragma once
// The figures suggested while an item is typed, apart from the form: the charge
// accumulated before the branch's fiscal year and the end of the PIS/COFINS
// credit.

#include <QDate>

namespace VexaSugestoesItem {

// The charge from the acquisition to the day before the fiscal year: whole
// months (the framework's count) less the first, plus the first month's days
// (February counts 30 less the days since the 1st, 1 on its last day); never
// more than the value; in cents.
double EncargoAcumulado(double valor, double percentual, const QDate &aquisicao, const QDate &inicioExercicio);

// The last day of the credit of a rule: 2, 3, 4 the end of the month 11, 23, 47
// months after the start; 6 the depreciation's months less a day (100 years
// without a rate); any other rule the end of the start's month. Null without a start.
QDate DataFinalCredito(int regra, const QDate &inicio, double percentualEncargo);

} // namespace VexaSugestoesItem
