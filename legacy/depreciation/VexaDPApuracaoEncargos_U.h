#pragma once
// The item charge run of one company and one period in one transaction: the
// calculation records of the period cleared, the account-level charges of the
// company's depreciable items, then, when asked, the cost-centre and location
// charges, and the period recorded as calculated. Driven by name by the charge
// run driver, with the key "Apuracao".

#include "TnDMPowerParam.h"

#include <QDate>

class TVexaDPApuracaoEncargos : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPApuracaoEncargos(QObject *parent = nullptr);
    ~TVexaDPApuracaoEncargos() override;

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        double pCodigoPatrimonioObjCtb = 0;
        QDate pDataInicial;
        QDate pDataFinal;
        QString pEncargoCtb;
        QString pEncargoCCusto;
        QString pEncargoLFisico;
        bool pIndividual = false;
        bool pGravarEncargo = false;
        bool pExibirProgresso = false;
    };

    void ValidarDado() override;
    void Executar() override;

private:
    TParams FParams;
};
