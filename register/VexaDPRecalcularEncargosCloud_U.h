#pragma once
// Recalculation of one asset's charges from a month, for the web client and
// the job executor: refused when a period from that month on is posted; the
// charges query runs again inside the same transaction.

#include "TnDMPowerParam.h"

#include <QDate>
#include <QList>


class TVexaDPRecalcularEncargosCloud : public TnDMPowerParam {
    Q_OBJECT
public:
    explicit TVexaDPRecalcularEncargosCloud(QObject *parent = nullptr);

    struct TParams {
        qint64 pCodigoBem = 0;
        QDate pData;
    };

    void Executar() override;

    void RecalcularEncargos(QObject *sender = nullptr);
    void ExecutarConsultaEncargos();

private:
    TParams FParams;
};
