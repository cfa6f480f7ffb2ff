#pragma once
// Quantity change: the quantity of an asset that has not moved is replaced in
// its register row and in all its allocations, nothing else. An asset merged
// into another, or whose allocations have write-offs or transfers, is refused
// in the message tree.

#include "TnDMPowerParam.h"

class TnMsgNode;

class TVexaDPAlterarQuantidadeBem : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPAlterarQuantidadeBem(QObject *parent = nullptr);

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        qint64 pCodigoBem = 0;
        double pQuantidade = 0;
    };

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
    void VerificarUnidades();
    void AlterarQuantidade();

    TParams FParams;
    qint64 FCodigoBem = 0;
    TnMsgNode *FNodeMsgs = nullptr;
    bool FHaMovimentacao = false;
};
