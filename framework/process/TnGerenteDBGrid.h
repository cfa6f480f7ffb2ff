#pragma once
// The manager of a plain grid (TnModeloGrid): one column per visible field of
// the grid's dataset, in field order, with the field's label and display
// format, and column widths fitted to the contents. Configuring again follows
// the dataset's fields as they are then (no column is added twice).

#include <QList>
#include <QString>

struct TnModeloGrid;

struct TnColunaDBGrid {
    QString Campo;
    QString Rotulo;
    QString Formato;
};

class TnGerenteDBGrid
{
public:
    explicit TnGerenteDBGrid(TnModeloGrid *grid);

    TnModeloGrid *Grid() const { return FGrid; }
    // Widths fitted to the contents: no column takes the width left over.
    void SetAutoSize(bool ajustar);
    bool AutoSize() const { return FAutoSize; }
    // The columns from the dataset's visible fields (none without a dataset).
    void ConfigurarColunas();
    const QList<TnColunaDBGrid> &Colunas() const { return FColunas; }

private:
    TnModeloGrid *FGrid;
    bool FAutoSize = false;
    QList<TnColunaDBGrid> FColunas;
};
