#pragma once
// Which of an asset's allocations were given to it directly (typed in the
// register, or written by an acquisition, a merge or a split) and which
// continue another of its allocations (written by a transfer). The charge
// engine starts a schedule on each typed allocation and carries it down the
// transfers; the book values share an asset's value among the same typed
// allocations. Both ask here, so that they never count an asset differently.
//
// An allocation is typed when its CODIGOORIGEM is empty or 0, or names no
// other allocation of the same asset; otherwise it continues the allocation
// its CODIGOORIGEM names.

#include <QString>
#include <QtGlobal>

namespace VexaAlocacaoTipada
{

// `origem`: the allocation's CODIGOORIGEM, 0 when empty; `origemNoBem`: that
// code names another allocation of the same asset.
inline bool Tipada(qint64 origem, bool origemNoBem)
{
    return origem == 0 || !origemNoBem;
}

// The same rule as an SQL condition on the PATBEMCONTACONTABIL row aliased `a`.
QString SqlTipada(const QString &a);

// SQL condition: the allocation aliased `filha` continues the one aliased `mae`.
QString SqlContinua(const QString &filha, const QString &mae);

} // namespace VexaAlocacaoTipada
