#pragma once
// Functions of the older item model shared by the item register and the item
// movements.

#include <QDate>
#include <QString>

namespace Vexasfuncoes_u {

// False when the date lies before the item's DATALCTOPAT (true for an unknown item).
bool VerificarDataObjeto(int codigoEmpresa, qint64 codigoPatrimonioObjCtb, const QDate &data);

// The item's written-off state from its write-offs: BAIXADO "1" when it has any
// PATRIMONIOOBJBAIXA row, else "0". Only that column is written (no user stamp),
// so that a cancellation gives the row back as it was. Empty when done, else
// the error's text.
QString AtualizaBaixaObjCtb(int codigoEmpresa, qint64 codigoPatrimonioObjCtb);

} // namespace Vexasfuncoes_u
