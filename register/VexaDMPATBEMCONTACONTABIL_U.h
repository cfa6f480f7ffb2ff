#pragma once
// The allocations of an asset to branches, ledger accounts, cost centres and
// locations (PATBEMCONTACONTABIL), a detail page of the asset register: the
// initial allocations typed at the acquisition date, their proposals and checks,
// and the asset's charges (and credits) regenerated after every change.

#include "TVexaDMPatBemDetalhe.h"

#include <QMap>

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
    void nClientDataSetAfterApplyUpdates(TnClientDataSet *ds) override;
    // Takes the company's charge lock and checks an edit's posted periods again.
    void BeforeUpdateRecord(TnClientDataSet *delta, TnUpdateKind kind, bool &applied) override;

    // The branch has posted periods after the row's DATAINICIAL.
    bool PossuiContabilizacao() const;
    // Regenerates the asset's charges (and credits) from the date, in one bracket.
    void RepararEncargos(qint64 codigoBem, const QDate &data);
    bool JapossuiCFG(qint64 codigoBem) const;
    bool JapossuiDACON(qint64 codigoBem) const;
    void HabiliarContaContabil();
    void HabiliarLocalFisico();

private:
    TnField *Campo(const char *nome) const;
    void Propor(TnField *campo);
    // The question of a difference between the allocated value and the asset's;
    // true when confirmed (or when they agree).
    bool ConfirmarDiferenca();
    void ValidarAnalitico(const char *campo, const char *tipo, const QString &mensagem);
    // The row's asset regenerates, once the changes are written, from the
    // earliest date marked for it.
    void MarcarRegeneracao(const QDate &data);

    double FValorAlocado = 0;
    qint64 FQuantidadeAlocada = 0;
    QMap<qint64, QDate> FRegerar;
    // The edits written, checked again when their asset's charges are regenerated.
    struct TVerificacao {
        int Empresa = 0;
        int Estab = 0;
        QDate Data;
    };
    QMap<qint64, QList<TVerificacao>> FVerificar;
};
