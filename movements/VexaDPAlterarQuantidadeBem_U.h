#pragma once
// Quantity change: the quantity of an asset that has not moved is replaced in
// its register row and in all its allocations, nothing else. An asset merged
// into another, or whose allocations have write-offs or transfers, is refused
// in the message tree.

#include "TDPParam.h"
#include "TnDMPowerParam.h"

struct TnParametro;
class TnMsgNode;

class TVexaDPAlterarQuantidadeBem : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPAlterarQuantidadeBem(QObject *parent = nullptr);

    static const QList<TnParametro> &Parametros();
    struct TParams : TDPParam {
        QString pCodigoEmpresa;
        QString pCodigoBem;
        QString pQuantidade;
        TParams();
    };

    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;
    QString PegarVerificaSelecao() const override;
    void ValidarDado() override;
    void Executar() override;
    void DepoisConfigurar(QObject *form) override;
    void DataModuleCreate() override;

    void SetCodigoBem(qint64 valor) { FCodigoBem = valor; }

private:
    int GetCodigoEmpresa() const;
    double GetQuantidade() const;
    void MontarNode();
    void VerificarMovimentacao();
    void AlterarQuantidade();

    TParams FParams;
    qint64 FCodigoBem = 0;
    TnMsgNode *FNodeMsgs = nullptr;
    bool FHaMovimentacao = false;
};
