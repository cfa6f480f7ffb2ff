#pragma once
// The allocations of an asset to branches, ledger accounts, cost centres and
// locations (PATBEMCONTACONTABIL), a detail page of the asset register: the
// initial allocations typed at the acquisition date, their proposals and checks,
// and the asset's charges (and credits) regenerated after every change.

#include "TVexaDMPatBemDetalhe.h"

namespace VexaContabilizacaoMovimento {
class TGravacaoGuardada;
}

class TVexaDMPATBEMCONTACONTABIL : public TVexaDMPatBemDetalhe {
    Q_OBJECT
public:
    explicit TVexaDMPATBEMCONTACONTABIL(QObject *parent = nullptr);

    QString PegarVerificaSelecao() const override;
    void AntesConfigurar(QObject *form) override;
    void DepoisConfigurar(QObject *form) override;
    void ValidarDado() override;
    QString PegarJsonConfigExtra() const override;
    // The allocated value equals the asset's value (in cents).
    bool PodeFecharCadastro() override;
    // Closing the detail: true when it may close (asks when the allocated value
    // differs from the asset's).
    bool onCloseQueryEvent() override;

    using TVexaDMPatBemDetalhe::CarregarInfoLancamentoBem;
    // The running totals: the value and quantity of the asset's initial
    // allocations as stored, moved by the row being inserted or edited.
    void CarregarInfoLancamentoBem();
    double ValorAlocado() const { return FValorAlocado; }
    qint64 QuantidadeAlocada() const { return FQuantidadeAlocada; }

    void DataModuleCreate() override;
    void nClientDataSetBeforeEdit(TnClientDataSet *ds);
    void nClientDataSetBeforePost(TnClientDataSet *ds) override;
    void nClientDataSetBeforeDelete(TnClientDataSet *ds) override;
    // Inside the apply's transaction: the company's charge lock, the row's
    // refusals checked again (VerificarGravacao), then the row, then the
    // asset's charges and credits regenerated from the row's start.
    void BeforeUpdateRecord(TnClientDataSet *delta, TnUpdateKind kind, bool &applied) override;
    void AfterUpdateRecord(TnClientDataSet *delta, TnUpdateKind kind) override;

    // The branch has posted periods after the row's DATAINICIAL.
    bool PossuiContabilizacao() const;
    bool JapossuiCFG(qint64 codigoBem) const;
    bool JapossuiDACON(qint64 codigoBem) const;
    void HabiliarContaContabil();
    void HabiliarLocalFisico();

private:
    TnField *Campo(const char *nome) const;
    // A stored row is not edited once the asset has moved, nor one a movement
    // made: the form's early refusal when the edit starts.
    void VerificarAlteracaoPreviamente() const;
    // Under the guard, in the apply's transaction: an edited row's asset has
    // not moved since, and no branch of the asset's allocations is posted
    // from the row's start.
    void VerificarGravacao(const VexaContabilizacaoMovimento::TGravacaoGuardada &guarda, TnClientDataSet *delta,
                           TnUpdateKind kind) const;
    void Propor(TnField *campo);
    // The question of a difference between the allocated value and the asset's;
    // true when confirmed (or when they agree).
    bool ConfirmarDiferenca();
    void ValidarAnalitico(const char *campo, const char *tipo, const QString &mensagem);

    double FValorAlocado = 0;
    qint64 FQuantidadeAlocada = 0;
};
