#pragma once
// The transfers between ledger accounts: each node an item created by a transfer, under the item it came from.

#include "VexaDPConsultaTransferencia_U.h"

class TVexaDPConsultaTransCCtb : public TVexaDPConsultaTransferencia
{
    Q_OBJECT
public:
    explicit TVexaDPConsultaTransCCtb(QObject *parent = nullptr);

protected:
    QString GetNomeCampoCodigo() const override;
    QString GetSqlCarregarObjeto() const override;
    QString GetSqlTransferencia() const override;
};
