#pragma once
// The transfers between physical locations: each node a location that received items, under the location they came from.

#include "VexaDPConsultaTransferencia_U.h"

class TVexaDPConsultaTransLFisico : public TVexaDPConsultaTransferencia
{
    Q_OBJECT
public:
    explicit TVexaDPConsultaTransLFisico(QObject *parent = nullptr);

protected:
    QString GetNomeCampoCodigo() const override;
    QString GetSqlCarregarObjeto() const override;
    QString GetSqlTransferencia() const override;
};
