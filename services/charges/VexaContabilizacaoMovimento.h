#pragma once
// The guarded write: every write dated D that changes an asset's charges (a
// movement, its cancellation, a configuration, an allocation, a revaluation, a
// residual value change, an asset's delete, a merge, a recalculation) takes,
// inside the transaction that writes, the company's charge lock (and the rows of
// the assets it changes where it needs them), and only then reads what it
// checks: the asset's later movements where the write asks, and the posted
// periods. So no month is posted, and no movement written, between the check
// and the write; each write keeps its own messages.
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

// The company's charge lock (then the rows of `bens`, in code order), taken in
// the open transaction on construction; Verificar checks under it. Raises
// without an open transaction. Each write's other refusals that another write
// can change are read under it too, in the write's check taking the guard by
// const reference (`VerificarX(const TGravacaoGuardada &guarda, ...)`); the
// same check before the transaction, a form's early refusal, is
// `VerificarXPreviamente`.
class TGravacaoGuardada {
public:
    explicit TGravacaoGuardada(int codigoEmpresa, const std::vector<qint64> &bens = {});
    // Refuses (ErroServico with the write's message) as the free Verificar.
    void Verificar(const TVerificacaoGravacao &verificacao) const;

private:
    int FCodigoEmpresa;
};

// The same checks without the locks: a form's or a process's refusal before its
// transaction (the write checks again under the locks).
void Verificar(int codigoEmpresa, const TVerificacaoGravacao &verificacao);
// The question a write that creates an asset with charges in posted months
// asks before it goes on (the asset's save, its duplication and the addition's).
QString PerguntaInclusaoContabilizada();
// Whether a branch of the allocations (the whole company when there is none)
// has a posted period ending on the date or later: for a screen that warns or
// locks fields.
bool PossuiContabilizacao(int codigoEmpresa, const QDate &data, const TAlocacoesMovimento &alocacoes);

} // namespace VexaContabilizacaoMovimento
