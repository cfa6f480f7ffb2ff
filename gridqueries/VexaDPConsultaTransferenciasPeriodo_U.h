#pragma once
// The asset transfers of a company in a period: for each transfer of an asset
// the allocation it left (band "Origem": branch, account, cost centre,
// location) and the one it created (band "Destino"), with the asset's value. The
// filters test the allocation left. A row opens the asset register.

#include "TnDMPowerParamcxGrid.h"

#include <QDate>
#include <QString>

class TVexaDPConsultaTransferenciasPeriodo : public TnDMPowerParamcxGrid
{
    Q_OBJECT
public:
    explicit TVexaDPConsultaTransferenciasPeriodo(QObject *parent = nullptr);

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        QDate pDataInicial;
        QDate pDataFinal;
        // Inclusion texts of the origin allocation; empty: all.
        QString pCodigoEstab;
        QString pContaContabil;
        QString pCentroCusto;
        QString pLocalFisico;
    };

    void DepoisConfigurar(QObject *form) override;
    void ConfigurarCxGrid() override;
    void Executar() override;

    // The statement of the run: the company and the period bound, the origin
    // filters of the company's dimensions in use as inclusion conditions.
    QString MontarSQL(bool usaCentroCusto, bool usaLocalFisico) const;

private:
    void CarregarTransferencias();

    TParams FParams;
};
