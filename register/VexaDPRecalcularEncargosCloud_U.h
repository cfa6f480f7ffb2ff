#pragma once
// Recalculation of one asset's charges from a month, for the web client and
// the job executor: refused when a period from that month on is posted; the
// charges query runs again inside the same transaction.

#include "TDPParam.h"
#include "TnDMPowerParam.h"

#include <QDate>
#include <QList>

struct TnParametro;

class TVexaDPRecalcularEncargosCloud : public TnDMPowerParam {
    Q_OBJECT
public:
    explicit TVexaDPRecalcularEncargosCloud(QObject *parent = nullptr);

    static const QList<TnParametro> &Parametros();
    struct TParams : TDPParam {
        QString pCodigoBem;
        QDate pData;
        TParams();
    };

    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;
    void Executar() override;
    void DataModuleCreate() override;

    void RecalcularEncargos(QObject *sender = nullptr);
    void ExecutarConsultaEncargos();

private:
    TParams FParams;
};
