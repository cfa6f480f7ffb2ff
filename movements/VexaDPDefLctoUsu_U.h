#pragma once
// Sets the user posting window (DATAINICIALLCTOUSU, DATAFINALLCTOUSU of
// CFGEMPRESAPAT) of the chosen companies. A company takes the window only when it
// lies within the company's fiscal year; a company without asset settings, or
// whose fiscal year does not hold the window, is reported and left as it was.
// The run is one transaction: an error rolls every company back.

#include "TnDMPowerParam.h"

#include <QDate>


class TVexaDPDefLctoUsu : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPDefLctoUsu(QObject *parent = nullptr);

    struct TParams {
        QString pCodigoEmpresa;
        QDate pDataInicial;
        QDate pDataFinal;
    };

    void Executar() override;
    void DepoisConfigurar(QObject *form) override;

private:
    TParams FParams;
};
