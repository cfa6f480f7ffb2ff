#pragma once
// The charges of one month of a company in one book, totalled per ledger
// account, cost centre or physical location and shown as the chart's tree
// (synthetic levels in bold with their totals); for cost centres and locations
// the charges of each entry may be broken down by ledger account in a detail
// level.

#include "TnDMPowerParamcxGrid.h"

#include <QDate>
#include <QString>

class TnClientDataSet;

class TVexaDPConsultaEncargos : public TnDMPowerParamcxGrid
{
    Q_OBJECT
public:
    explicit TVexaDPConsultaEncargos(QObject *parent = nullptr);

    struct TParams {
        QDate pPeriodo;
        // 1 ledger account, 2 cost centre, 3 location.
        int pTipoEncargo = 1;
        // 0 fiscal, 1 corporate, 2 fair value.
        int pTipoDepreciacao = 0;
        qint64 pCodigoEmpresa = 0;
        QString pCodigoEstab;
        QString pContaCtb;
        QString pCodigoCentroCusto;
        QString pCodigoLocalFisico;
        // "1": the accounts of each cost centre or location.
        QString pRelacionarConta;
    };

    void ConfigurarCxGrid() override;
    void Executar() override;

    TnClientDataSet *cdsDados;
    TnClientDataSet *cdsContas;
    TnDatasource nDSConta;

private:
    TParams FParams;
    int FTipoEncargo = 1;
    int FTipoDepreciacao = 0;
    int FTipoConfiguracao = 1;
};
