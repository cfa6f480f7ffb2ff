#pragma once
// What the grid queries of assets share: opening the asset register from a row,
// by the web client's row action or by the desktop's tool button and double
// click.

#include <QString>
#include <functional>

class TnActAbrirCadastro;
class TnClientDataSet;
class TnDMPowerParam;

namespace VexaGradeBem
{

// The form action that opens the asset register (not modal) on the current row
// of `mestre` by CODIGOEMPRESA;CODIGOBEM, offered to the web client, with no
// right of its own.
TnActAbrirCadastro *AcaoAbrirCadastro(TnDMPowerParam &dm, const QString &nome, const QString &caption,
                                      const QString &hint, TnClientDataSet *mestre);
// The asset register on the current row's CodigoBem; nothing without a row.
void AbrirBemDaLinha(TnClientDataSet *ds);

} // namespace VexaGradeBem
