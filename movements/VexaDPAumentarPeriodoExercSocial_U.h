#pragma once
// Moves the end of the fiscal year (DATAFINALEXERC of CFGEMPRESAPAT) of the chosen
// companies to a new date. The year is only ever lengthened: a company whose year
// already ends on or after the date keeps it and is not counted.

#include "TDPParam.h"
#include "TnDMPowerParam.h"

#include <QDate>

struct TnParametro;

class TVexaDPAumentarPeriodoExercSocial : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPAumentarPeriodoExercSocial(QObject *parent = nullptr);

    static const QList<TnParametro> &Parametros();
    struct TParams : TDPParam {
        QString pCodigoEmpresa;
        QDate pDataFinal;
        TParams();
    };

    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;
    void ValidarDado() override;
    void Executar() override;
    void DataModuleCreate() override;

private:
    TParams FParams;
};
