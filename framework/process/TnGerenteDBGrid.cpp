/*
 * Rebuilds a plain grid's column list on each call, from the visible fields of the grid's dataset
 * in field order, into both the manager's column descriptions and the grid's field names.
 */
#include "TnGerenteDBGrid.h"

#include "TnClientDataSet.h"
#include "TnDMPowerParamGrid.h"
#include "TnField.h"

TnGerenteDBGrid::TnGerenteDBGrid(TnModeloGrid *grid) : FGrid(grid) {}

void TnGerenteDBGrid::SetAutoSize(bool ajustar)
{
    FAutoSize = ajustar;
    // Turning fitting on clears the grid's AutoSizeField.
    if (ajustar)
        FGrid->AutoSizeField.clear();
}

void TnGerenteDBGrid::ConfigurarColunas()
{
    FColunas.clear();
    FGrid->Colunas.clear();
    TnClientDataSet *ds = FGrid->DataSet;
    if (!ds)
        return;
    for (int i = 0; i < ds->FieldCount(); ++i) {
        const TnField *f = ds->Fields(i);
        if (!f->Visible)
            continue;
        FColunas << TnColunaDBGrid{f->FieldName(), f->DisplayLabel(), f->DisplayFormat};
        FGrid->Colunas << f->FieldName();
    }
}
