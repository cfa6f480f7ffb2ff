#pragma once
// Posted months and the allocations a movement changes. A movement dated D (or
// its cancellation) rewrites from D on the charges of the allocations it
// touches, in whichever branch each of them lies, so it is refused when the
// branch of any of them has a posted period ending on D or later (a period of
// branch 0 counts for every branch). The allocations a movement changes:
// - those of its assets held on D or later (an allocation left before D keeps
//   its charges, whatever its branch);
// - for a cancellation, its own rows and the allocation it reopens;
// - the branch of an asset it creates.
// When none is found (an asset without allocations) the whole company counts,
// as branch 0. Called inside the operation's transaction, after the company's
// charge lock where the operation takes it; each guard keeps its own message.

#include <QDate>
#include <QString>
#include <vector>

struct TAlocacoesMovimento {
    std::vector<qint64> Bens;        // their allocations held on the date or later
    std::vector<qint64> Alocacoes;   // these allocations (PATBEMCONTACONTABIL), whatever their dates
    std::vector<int> Estabs;         // these branches
};

namespace VexaContabilizacaoMovimento {

// Refuses (ErroServico with `mensagem`) when a branch of the allocations (the
// whole company when there is none) has a posted period ending on the date or
// later.
void Verificar(int codigoEmpresa, const QDate &data, const TAlocacoesMovimento &alocacoes, const QString &mensagem);
// Whether Verificar would refuse: for a screen that warns or locks fields.
bool PossuiContabilizacao(int codigoEmpresa, const QDate &data, const TAlocacoesMovimento &alocacoes);

} // namespace VexaContabilizacaoMovimento
