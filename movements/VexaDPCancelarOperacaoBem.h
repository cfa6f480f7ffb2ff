#pragma once
// What the cancellations of a write-off and of a transfer share: the asset, the
// company and the operation number of their panels, the checks on the asset and
// on the posted periods, and the run that hands the cancellation to the asset
// services in one transaction and reports a failure in the message tree.

#include "TnDMPowerParam.h"
#include "VexaContabilizacaoMovimento.h"

#include <QDate>
#include <functional>

class TVexaDPCancelarOperacaoBem : public TnDMPowerParam
{
    Q_OBJECT
public:
    struct TParams {
        qint64 pCodigoEmpresa = 0;
        qint64 pCodigoBem = 0;
        qint64 pCodigoControleBaixa = 0;
    };

protected:
    // The declaration's messages are shown and its run opens its own transaction.
    TVexaDPCancelarOperacaoBem(TnDeclaracaoProcesso declaracao, QObject *parent);
    // The company and the asset bound to FParams; a code that is not one is
    // refused naming the alias, as the asset services do.
    static TnParametro ParametroEmpresa(TParams &params);
    static TnParametro ParametroBem(TParams &params, TnParametro p);

    qint64 GetCodigoBem() const;
    qint64 GetCodigoControle() const;
    int GetCodigoEmpresa() const;
    // The asset and the company must be given and the asset the company's.
    void ValidarBemDaEmpresa();
    // The date of the operation's first row read by `sql` (:OPERACAO); null when none.
    QDate DataDaOperacao(const QString &sql) const;
    // A residual value change or a revaluation dated after the operation's
    // `data` stores the values of its day, which the cancellation would leave
    // stale: refused with `mensagem` until that change is cancelled.
    void RecusarCustoAtribuidoApos(const QDate &data, const QString &mensagem) const;
    // The validation's early refusal: refuses as `verificacao` reads and gives
    // (its own refusals, then the later movements that forbid the
    // cancellation, the allocations it changes and its messages).
    void VerificarCancelamentoPreviamente(std::function<TVerificacaoGravacao()> verificacao);
    // The cancellation in its transaction, after the guard and the same
    // refusals read again under it (VerificarCancelamento); a failure becomes
    // the entry `contexto` + its message, success the entry `sucesso`.
    void ExecutarCancelamento(const std::function<void()> &cancelar, const QString &contexto, const QString &sucesso);

    TParams FParams;

private:
    // The refusals of VerificarCancelamentoPreviamente read again under the
    // guard, which posting runs, apuration runs and movements take before
    // they write.
    void VerificarCancelamento(const VexaContabilizacaoMovimento::TGravacaoGuardada &guarda) const;

    std::function<TVerificacaoGravacao()> FVerificacao;
};
