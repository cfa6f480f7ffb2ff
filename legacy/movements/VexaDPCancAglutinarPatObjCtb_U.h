#pragma once
// Cancellation of an item merge of the older item model: given the item a
// merge created, its sources are written back in, and the links, the merged
// item with its allocations and, when nothing else uses it, its header go
// (VexaAglutinacaoItens::CancelarAglutinacao). Asks the user first.

#include "TnDMPowerParam.h"

#include <QDate>

class TVexaDPCancAglutinarPatObjCtb : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPCancAglutinarPatObjCtb(QObject *parent = nullptr);

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        qint64 pCodigoPatrimonioObjCtb = 0;
    };

    void ValidarDado() override;
    void Executar() override;

private:
    TParams FParams;
};
