#pragma once
// The band rows over a banded view's column headers: one row per band depth,
// each band one cell across the columns under it, in the order the columns
// are shown (also after the user moves them), following column widths and
// horizontal scrolling. Hidden when the view has no band.

#include <QString>
#include <QWidget>

class QTableView;
class TnDetalhecxGrid;
class TnGradeDataSet;

class TnCabecalhoBandas : public QWidget {
    Q_OBJECT
public:
    TnCabecalhoBandas(QTableView *grade, TnGradeDataSet *modelo, TnDetalhecxGrid *view, QWidget *pai = nullptr);

    struct Celula {
        int Nivel;
        // First column (visual position) and number of columns covered.
        int Inicio;
        int Colunas;
        // Rows covered: a band with nothing under it reaches down to the headers.
        int Linhas;
        QString Banda;
        QString Caption;
        bool Centralizado;
    };
    // Cells by row then position. A band over columns under no deeper band
    // covers the rows below it; elsewhere a column under fewer bands leaves the
    // lower rows of its place empty.
    QList<Celula> Celulas() const;
    int Niveis() const;
    // Reads the view again (after its columns or bands changed).
    void Atualizar();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *ev) override;

private:
    int AlturaLinha() const;

    QTableView *FGrade;
    TnGradeDataSet *FModelo;
    TnDetalhecxGrid *FView;
};
