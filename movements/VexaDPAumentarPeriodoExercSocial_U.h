#pragma once
// Moves the end of the fiscal year (DATAFINALEXERC of CFGEMPRESAPAT) of the chosen
// companies to a new date. The year is only ever lengthened: a company whose year
// already ends on or after the date keeps it and is not counted.

#include "TnDMPowerParam.h"

#include <QDate>


class TVexaDPAumentarPeriodoExercSocial : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPAumentarPeriodoExercSocial(QObject *parent = nullptr);

    struct TParams {
        QString pCodigoEmpresa;
        QDate pDataFinal;
    };

    void Executar() override;

private:
    TParams FParams;
};
