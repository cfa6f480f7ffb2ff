#pragma once
// Transfer of one asset to another branch, ledger account, cost centre and
// location: the request checked against the asset's last allocation, then
// carried out by the asset services in one transaction. A failure is reported in
// the message tree, not raised, so that a process driving this one goes on.

#include "EnErro.h"
#include "TnDMPowerParam.h"

#include <QDate>
#include <memory>

class IBem;

// The refusal of an asset already in the places requested: a run over many
// assets (resumed after a stop, say) tells it apart from a failure.
class EnBemNoDestino : public EnErro
{
public:
    using EnErro::EnErro;
};

class TVexaDPTransferirPatBem : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPTransferirPatBem(QObject *parent = nullptr);
    ~TVexaDPTransferirPatBem() override;

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        qint64 pCodigoBem = 0;
        QDate pDataTransferencia;
        qint64 pCodigoEstab = 0;
        // 0: the asset's account.
        qint64 pContaCTB = 0;
        qint64 pCodigoCentroCusto = 0;
        qint64 pCodigoLocalFisico = 0;
    };
    // Date, branch, account, cost centre and location of the destination,
    // bound to the members of p when given; the cost centre and the location
    // are required where the destination branch of dono's panel uses them.
    static QList<TnParametro> ParametrosDestino(const TnDMPowerParam *dono, TParams *p = nullptr);

    void ValidarDado() override;
    void Executar() override;
    void npqPowerParamParamChange(TnPowerParam *sender, TnPowerParamItem *item) override;

    // The destination's cost centre and location follow the branch's settings.
    static void HabilitarDestinoPorFilial(TnPowerParam *painel);

    // The operation number of the transfer the last run wrote; 0 when it wrote
    // none (its error is in the message tree, not raised).
    qint64 UltimaOperacao() const { return FUltimaOperacao; }

private:
    void ValidarInfoTransferencia();
    void ValidarReavaliacao();
    void ValidarContaDestino();
    bool MesmoEstabelecimento() const;
    bool MesmaContaContabil() const;
    bool MesmoCentroCusto() const;
    bool MesmoLocalFisico() const;
    qint64 GetCodigoBem() const;
    int GetCodigoEmpresa() const;
    qint64 ContaDestino() const;

    TParams FParams;
    std::unique_ptr<IBem> FBem;
    // The tree it was created with: a process driving this one binds its own and
    // tells the outcome itself.
    const TnMsgTreeLista *FArvorePropria = nullptr;
    qint64 FUltimaOperacao = 0;
};
