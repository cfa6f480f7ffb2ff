#pragma once
// The transfers between cost centres: each node a cost centre that received items, under the cost centre they came from.

#include "VexaDPConsultaTransferencia_U.h"

class TVexaDPConsultaTransCCusto : public TVexaDPConsultaTransferencia
{
    Q_OBJECT
public:
    explicit TVexaDPConsultaTransCCusto(QObject *parent = nullptr);

protected:
    QString GetNomeCampoCodigo() const override;
    QString GetSqlCarregarObjeto() const override;
    QString GetSqlTransferencia() const override;
};
