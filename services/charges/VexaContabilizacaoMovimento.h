#pragma once
// The guarded write: every write dated D that changes an asset's charges (a
// movement, its cancellation, a configuration, an allocation, a revaluation, a
// residual value change, an asset's delete, a merge, a recalculation) takes,
// inside the transaction that writes, the company's charge lock, then, for a
// write that numbers new assets, the company's numbering lock, then the rows of
// the assets it changes where it needs them, always in that order; only then
// does it read what it checks: the asset's later movements where the write
// asks, and the posted periods. So no month is posted, and no movement
// written, between the check and the write; each write keeps its own messages.
//
// Posted months and the allocations a write changes. A write dated D rewrites
// from D on the charges of the allocations it touches, in whichever branch each
// of them lies, so it is refused when the branch of any of them has a posted
// period ending on D or later (a period of branch 0 counts for every branch).
// The allocations a write changes:
// - those of its assets held on D or later (an allocation left before D keeps
//   its charges, whatever its branch);
// - for a cancellation, its own rows and the allocation it reopens;
// - the branch of an asset it creates or an allocation moves to or leaves.
// When none is found (an asset without allocations, a recalculation of the
// company) the whole company counts, as branch 0.

#include <QDate>
#include <QString>
#include <vector>

struct TAlocacoesMovimento {
    std::vector<qint64> Bens;        // their allocations held on the date or later
    std::vector<qint64> Alocacoes;   // these allocations (PATBEMCONTACONTABIL), whatever their dates
    std::vector<int> Estabs;         // these branches
};

// A movement of the asset after a date (TVexaServicos::PossuiMovimentoAposData)
// that forbids the write.
struct TMovimentoPosterior {
    qint64 Bem = 0;
    QDate Data;                // null: any movement of the asset
    QString Mensagem;          // the write's refusal
    qint64 OperacaoDoDia = 0;  // the write-off or transfer a cancellation undoes: let through when stored last
};

// What a write checks, each with the write's own message: first its later
// movements, in order, then the posted periods from Data.
struct TVerificacaoGravacao {
    QDate Data;
    TAlocacoesMovimento Alocacoes;
    QString MensagemContabilizado;
    std::vector<TMovimentoPosterior> Movimentos;
};

namespace VexaContabilizacaoMovimento {

// Takes, in the open transaction, on construction: the company's charge lock,
// the company's numbering lock when the write numbers new assets
// (`NumerandoBens`: the merge, the split, the duplications, the asset's
// insert), then the rows of `bens` in code order; every writer locks in this
// order, so two writers never wait on each other in a circle. The locks last
// until the transaction ends, not while the object lives: a guard made as a
// temporary still holds them for the rest of the write. Raises without an open
// transaction. Verificar checks under them. Each write's other refusals that
// another write can change are read under them too, in the write's check
// taking the guard by const reference (`VerificarX(const TGravacaoGuardada
// &guarda, ...)`); the same check before the transaction, a form's or a
// process's early refusal, is `VerificarXPreviamente`, and both read through
// one reader.
class TGravacaoGuardada {
public:
    enum TNumeracao { SemNumeracao, NumerandoBens };

    explicit TGravacaoGuardada(int codigoEmpresa, const std::vector<qint64> &bens = {},
                               TNumeracao numeracao = SemNumeracao);
    // Refuses (ErroServico with the write's message) as VerificarPreviamente.
    void Verificar(const TVerificacaoGravacao &verificacao) const;

private:
    int FCodigoEmpresa;
};

// The same checks without the locks: a form's or a process's early refusal
// before its transaction (the write checks again under the guard). Nothing
// inside a write calls it.
void VerificarPreviamente(int codigoEmpresa, const TVerificacaoGravacao &verificacao);
// The question a write that creates an asset with charges in posted months
// asks before it goes on (the asset's save, its duplication and the addition's).
QString PerguntaInclusaoContabilizada();
// Whether a branch of the allocations (the whole company when there is none)
// has a posted period ending on the date or later: for a screen that warns or
// locks fields.
bool PossuiContabilizacao(int codigoEmpresa, const QDate &data, const TAlocacoesMovimento &alocacoes);

} // namespace VexaContabilizacaoMovimento
