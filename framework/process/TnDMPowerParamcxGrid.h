#pragma once
// A process whose results are shown in a banded grid: levels (tabs) of views
// with bands, master and detail views, totals and the user's column choices,
// managed by its grid manager (GetGerenteGrid). The main view shows the dataset
// published as "dataset" in the object dictionary, or nDatasource's (by default
// nClientDataSet). The form calls ConfigurarCxGrid once the manager is set up.

#include "TnDMPowerParamGrid.h"

#include <QStringList>
#include <memory>

class TnGerentecxGrid;

class TnDMPowerParamcxGrid : public TnDMPowerParamGrid {
    Q_OBJECT
public:
    explicit TnDMPowerParamcxGrid(QObject *parent = nullptr);
    explicit TnDMPowerParamcxGrid(TnDeclaracaoProcesso declaracao, QObject *parent = nullptr);
    ~TnDMPowerParamcxGrid() override;

    TnGerentecxGrid *GetGerenteGrid() const { return FGerente.get(); }
    // The dataset of the main view ("dataset" in the object dictionary, else nDatasource's).
    TnClientDataSet *DataSetGrid() const;

    // The manager is bound to the dataset and its columns made; the process adds
    // what is its own (handlers, options, detail views).
    virtual void ConfigurarCxGrid();
    // Report names offered by the form's print action (none by default).
    virtual QStringList PegarRelatorios() const;

private:
    std::unique_ptr<TnGerentecxGrid> FGerente;
};
