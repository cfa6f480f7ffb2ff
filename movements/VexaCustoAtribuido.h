#pragma once
// What the residual value change and its cancellation share: the write lock
// each of their transactions takes first, and the refusal of a change dated on
// or before a posted period of the asset's branch.

#include <QDate>
#include <QString>
#include <QtGlobal>

namespace VexaCustoAtribuido
{

// The locks of a transaction that writes the asset's configurations,
// allocations or charges; call it first inside the transaction.
void Bloquear(int codigoEmpresa, qint64 codigoBem);

// Raises `mensagem` when the branch of the asset's current allocation has a
// period posted on or after `data` (the company's posted-periods control).
void VerificarPeriodoContabilizado(int codigoEmpresa, qint64 codigoBem, const QDate &data, const QString &mensagem);

} // namespace VexaCustoAtribuido
