#pragma once
// Recalculation of one asset's PIS/COFINS credit instalments from a month on, as
// a process (the instalment grid's web action opens it). Refused when the
// company has a posted period after the month.

#include "TDPParam.h"
#include "TnDMPowerParam.h"

#include <QDate>

struct TnParametro;

class TVexaDPPatRecalcularCreditoDacon : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPPatRecalcularCreditoDacon(QObject *parent = nullptr);

    static const QList<TnParametro> &Parametros();
    struct TParams : TDPParam {
        QString pCodigoEmpresa;
        QString pCodigoBem;
        QDate pData;
        TParams();
    };

    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;
    QString PegarVerificaSelecao() const override;
    void ValidarDado() override;
    void Executar() override;
    void DataModuleCreate() override;

    QDate Data() const { return FData; }
    int CodigoEmpresa() const { return FCodigoEmpresa; }
    qint64 CodigoBem() const { return FCodigoBem; }

private:
    TParams FParams;
    QDate FData;
    int FCodigoEmpresa = 0;
    qint64 FCodigoBem = 0;
};
