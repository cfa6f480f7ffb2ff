#pragma once
// Recalculation of one asset's PIS/COFINS credit instalments from a month on, as
// a process (the instalment grid's web action opens it). Refused when the
// company has a posted period after the month.

#include "TnDMPowerParam.h"

#include <QDate>


class TVexaDPPatRecalcularCreditoDacon : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPPatRecalcularCreditoDacon(QObject *parent = nullptr);

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        qint64 pCodigoBem = 0;
        QDate pData;
    };

    void ValidarDado() override;
    void Executar() override;

    QDate Data() const { return FData; }
    int CodigoEmpresa() const { return FCodigoEmpresa; }
    qint64 CodigoBem() const { return FCodigoBem; }

private:
    TParams FParams;
    QDate FData;
    int FCodigoEmpresa = 0;
    qint64 FCodigoBem = 0;
};
