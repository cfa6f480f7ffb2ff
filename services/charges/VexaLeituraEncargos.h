#pragma once
// Small helpers of the charge services' database layer: values read from the
// engine as numbers and dates.

#include "NmapaLinha.h"

#include <QDate>
#include <QString>
#include <QVariant>

struct TConfiguracaoEncargo;

namespace VexaLeituraEncargos {

// NULL gives 0 / a null date; texts (SQLite) are parsed.
qint64 Inteiro(const QVariant &v);
double Numero(const QVariant &v);
QDate Data(const QVariant &v);

// "(1, 2, 3)" of a lot's codes, each through the literal helper.
QString ListaCodigos(const qint64 *codigos, int n);

// The columns of PATCFGBEM that a depreciation configuration holds.
const TnMapaLinha<TConfiguracaoEncargo> &MapaConfiguracao();

} // namespace VexaLeituraEncargos
