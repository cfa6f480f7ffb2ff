#pragma once
// What the residual value change and its cancellation share: the write lock
// each of their transactions takes first.

#include <QtGlobal>

namespace VexaCustoAtribuido
{

// The locks of a transaction that writes the asset's configurations,
// allocations or charges; call it first inside the transaction.
void Bloquear(int codigoEmpresa, qint64 codigoBem);

} // namespace VexaCustoAtribuido
