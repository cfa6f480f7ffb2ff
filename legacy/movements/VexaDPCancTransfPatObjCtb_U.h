#pragma once
// Cancellation of a transfer between ledger accounts: the rows the transfer
// created from the named origin go with their allocations and charges, the
// origin's write-off of the transfer date goes, and the origin is active again
// with the credit end it had before.

#include "TnDMPowerParam.h"

class TVexaDPCancTransfPatObjCtb : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPCancTransfPatObjCtb(QObject *parent = nullptr);

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        qint64 pCodigoPatrimonioObjCtb = 0;
    };

    void ValidarDado() override;
    void Executar() override;

private:
    void CancelarTransfCtb();

    TParams FParams;
    int FCodigoEmpresa = 0;
    qint64 FCodigoPatrimonioObjCtb = 0;
};
