#pragma once
// Cancels the asset's latest residual value change: the configurations it
// opened are deleted and the one it closed reopened, the allocations get back
// their corporate value, the change row is deleted and the charges are
// regenerated from its date, all in one transaction.

#include "TnDMPowerParam.h"
#include "VexaContabilizacaoMovimento.h"

#include <QDate>


class TVexaDPCancelarCustoAtribuido : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPCancelarCustoAtribuido(QObject *parent = nullptr);

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        qint64 pCodigoBem = 0;
        qint64 pCodigoReavaliacao = 0;
    };

    void ValidarDado() override;
    void Executar() override;
    void DataModuleCreate() override;

    qint64 GetCodigoBem() const { return FParams.pCodigoBem; }
    qint64 GetCodigoReavaliacao() const { return FParams.pCodigoReavaliacao; }
    // The change's date, read once per check.
    QDate DataReavaliacao();

private:
    void Cancelar();
    // The cancellation's refusals, in order: the change must be the asset's and
    // its latest, with no configuration of the asset after it but its own, no
    // later movement and no posted period from its date. Early in the
    // validation, for the form; again in the cancelling transaction under the
    // guard, so that a change, configuration, movement or posting committed
    // meanwhile refuses it.
    void VerificarCancelamentoPreviamente();
    void VerificarCancelamento(const VexaContabilizacaoMovimento::TGravacaoGuardada &guarda);
    // Refuses on the changes and configurations (the change's date read anew)
    // and gives what is checked after them.
    TVerificacaoGravacao LerRecusasDoCancelamento();
    // The later movements and posted periods that refuse the cancellation.
    TVerificacaoGravacao Verificacao(const QDate &data) const;

    TParams FParams;
    QDate FDATAREAVALIACAO;
};
