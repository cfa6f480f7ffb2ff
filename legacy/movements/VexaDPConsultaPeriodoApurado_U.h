#pragma once
// The calculated charge periods of one company whose first day falls in a
// date range, with the user who ran each calculation and when.

#include "TnDMPowerParamGrid.h"

#include <QDate>

class TVexaDPConsultaPeriodoApurado : public TnDMPowerParamGrid {
    Q_OBJECT
public:
    explicit TVexaDPConsultaPeriodoApurado(QObject *parent = nullptr);

    void Executar() override;

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        QDate pDataInicial, pDataFinal;
    };

private:
    TParams FParams;
};
