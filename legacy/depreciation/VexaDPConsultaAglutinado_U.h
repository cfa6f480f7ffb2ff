#pragma once
// The item merges of a period: one row per item created by a merge and, under
// the current one, the source items merged into it (a nested dataset), sources
// chosen by their own launch date, branch, account and supplier.

#include "TnDMPowerParamTab.h"

#include <QDate>

class TnClientDataSet;

class TVexaDPConsultaAglutinado : public TnDMPowerParamTab
{
    Q_OBJECT
public:
    explicit TVexaDPConsultaAglutinado(QObject *parent = nullptr);

    void Executar() override;

    // The sources of the master's current row.
    TnClientDataSet *cdsDetalhe;

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        QDate pDataInicial;
        QDate pDataFinal;
        // Inclusion texts; empty: all.
        QString pCodigoEstab;
        QString pContaCtb;
        QString pCodigoPessoa;
    };

private:
    QString GetFiltroParams() const;
    void CarregarAglutinacao();
    void CarregarAglutinados();

    TParams FParams;
};
