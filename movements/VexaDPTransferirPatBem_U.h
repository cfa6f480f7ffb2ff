#pragma once
// Transfer of one asset to another branch, ledger account, cost centre and
// location: the request checked against the asset's last allocation, then
// carried out by the asset services in one transaction. A failure is reported in
// the message tree, not raised, so that a process driving this one goes on.

#include "EnErro.h"
#include "TDPParam.h"
#include "TnDMPowerParam.h"

#include <QDate>
#include <memory>

class IBem;
struct TnParametro;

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

    static const QList<TnParametro> &Parametros();
    // Date, branch, account, cost centre and location of the destination.
    static QList<TnParametro> ParametrosDestino();
    struct TParams : TDPParam {
        QString pCodigoEmpresa;
        QString pCodigoBem;
        QDate pDataTransferencia;
        qint64 pCodigoEstab = 0;
        QString pContaCTB;
        qint64 pCodigoCentroCusto = 0;
        qint64 pCodigoLocalFisico = 0;
        TParams();
    };

    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;
    void ValidarDado() override;
    void Executar() override;
    void DataModuleCreate() override;
    void npqPowerParamParamChange(TnPowerParam *sender, TnPowerParamItem *item) override;

    // The destination's cost centre and location follow the branch's settings.
    static void HabilitarDestinoPorFilial(TnPowerParam *painel);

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
};
