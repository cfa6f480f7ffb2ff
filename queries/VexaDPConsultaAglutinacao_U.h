#pragma once
// The assets a merge created in a period ("Consulta de Bens Aglutinados"): the
// merged assets acquired in the period, one line per allocation, with their
// purchase document and supplier, and below them the source assets merged into
// the merged asset of the current line. Shown in its own form
// (TVexaFMConsultaAglutinacao); the merged asset's register opens from a line.

#include "TnDMPowerParamGrid.h"
#include "TnGerenteDBGrid.h"

#include <QDate>

class TVexaDPConsultaAglutinacao : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPConsultaAglutinacao(QObject *parent = nullptr);

    struct TParams {
        // -1: every company.
        qint64 pCodigoEmpresa = -1;
        QDate pDataInicial, pDataFinal;
        // Inclusion texts; empty: all.
        QString pContaCtb, pCodigoEstab;
    };

    void DepoisConfigurar(QObject *form) override;
    void Executar() override;

    TnClientDataSet *cdsBemAglutinado() const;
    // Detail of cdsBemAglutinado: the sources of its current merged asset.
    TnClientDataSet *cdsItensBemAglutinado() const;
    // The two grids the form shows, and their managers.
    TnModeloGrid nDBGridBemAglutinado, nDBGridItensBemAglutinado;
    TnGerenteDBGrid GerenteBemAglutinado{&nDBGridBemAglutinado}, GerenteItensBemAglutinado{&nDBGridItensBemAglutinado};

    // The run's statements.
    QString SQLBemAglutinado() const;
    QString SQLItensBemAglutinado() const;

    void DGGridDBClick();

private:
    TParams FParams;
};
