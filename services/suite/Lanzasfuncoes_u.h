#pragma once
// Functions of the accounting module that other modules call.

#include <QList>
#include <QtGlobal>

namespace Lanzasfuncoes_u {

// The analytic accounts (TIPOCONTA 2) of the company whose classification lies
// under the given account's: it begins with that classification followed by
// ".". Ordered by classification; empty when the account does not exist.
QList<qint64> PegarContasAnaliticas(int codigoEmpresa, qint64 contaCtb);

// The next free accounting transaction number of the company: one past the
// greatest TRANSCTB of its journal entries (1 when it has none), read inside the
// caller's transaction. The branch and series arguments (-1: any) do not narrow
// the numbering, which is one per company.
qint64 PegarProximaTransacao(int codigoEmpresa, int codigoEstab = -1, int serie = -1);

} // namespace Lanzasfuncoes_u
