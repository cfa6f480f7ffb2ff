#pragma once
// A process whose result is a grid: nDBGrid over nClientDataSet.

#include "TnDMPowerParam.h"

#include <QStringList>

class TnClientDataSet;

// What a view needs to show a grid of a dataset.
struct TnModeloGrid {
    TnClientDataSet *DataSet = nullptr;
    // The column that takes the width left over (empty: none).
    QString AutoSizeField;
    bool Ordenar = false;
    bool ReadOnly = true;
    // Columns kept read-only while the grid is editable.
    QStringList CamposSomenteLeitura;
    bool Pesquisa = false;
};

class TnDMPowerParamGrid : public TnDMPowerParam {
    Q_OBJECT
public:
    explicit TnDMPowerParamGrid(QObject *parent = nullptr);
    ~TnDMPowerParamGrid() override;

    // Component "nClientDataSet"; the grid "nDBGrid" shows it.
    TnClientDataSet *nClientDataSet;
    TnModeloGrid nDBGrid;

    // A field of nClientDataSet; an unknown name is ignored.
    void SetAutoSizeField(const QString &nomeCampo);
    void SetDBGridOrdenar(bool ordenar) { nDBGrid.Ordenar = ordenar; }
};
