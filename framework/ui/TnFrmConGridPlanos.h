#pragma once
// The consult form of a chart (locations, accounts, groups): the rows shown as
// a tree by their classification ("1", "1.01", "1.01.001"), each row under the
// row of the longest classification that begins it; synthetic rows (the kind
// column holding 1) are headings that cannot be selected. A derived form names
// its columns in FormCreate (SetCampoClassif, SetCampoTipo), which the
// builder of registered form classes calls after construction.

#include "TnFrmVisDataSet.h"

#include <vector>

class QLineEdit;
class QTreeWidget;
class TnClientDataSet;

// One row of the chart: its bookmark, classification, parent (index into the
// list, -1 at the top), depth and whether it is a heading.
struct TnNoPlano {
    qint64 Marca = 0;
    QString Classif;
    int Pai = -1;
    int Nivel = 0;
    bool Sintetica = false;
};

class TnFrmConGridPlanos : public TnFrmVisual {
    Q_OBJECT
public:
    TnFrmConGridPlanos(TnFormModelo *modelo, QWidget *pai = nullptr);

    void SetCampoClassif(const QString &campo);
    void SetCampoTipo(const QString &campo);
    const QString &CampoClassif() const { return FCampoClassif; }
    const QString &CampoTipo() const { return FCampoTipo; }
    // Names the columns; the base names none.
    void FormCreate() override;

    // The chart of a dataset's rows, ordered by classification.
    static std::vector<TnNoPlano> MontarPlano(TnClientDataSet *ds, const QString &campoClassif,
                                              const QString &campoTipo);

    QTreeWidget *Arvore() const { return FArvore; }
    // The search box above the tree: typing keeps the rows holding the text.
    QLineEdit *Pesquisa() const { return FPesquisa; }
    // Rebuilds the tree from the form's dataset.
    void Ler();
    // Wide enough to show every column whole.
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void Filtrar();

    QTreeWidget *FArvore;
    QLineEdit *FPesquisa;
    QString FCampoClassif;
    QString FCampoTipo;
    // The columns' widths, each fitting its texts.
    int FLarguraColunas = 0;
};
