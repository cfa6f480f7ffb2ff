#pragma once
// One read of a company's asset settings (CFGEMPRESAPAT), shared by the controls
// that answer from them.

#include <QString>
#include <QVariantMap>
#include <optional>

namespace NcfgEmpresaPat {

// The company's row, column names in upper case and NULL as an invalid value;
// no value when the company has no row.
std::optional<QVariantMap> Ler(int codigoEmpresa);

// A one-character flag: true when it is '1'.
bool Flag(const QVariantMap &linha, const QString &coluna);

// The company of a text of the selection: 0 when it is not a whole number.
int EmpresaDoTexto(const QString &texto);

} // namespace NcfgEmpresaPat
