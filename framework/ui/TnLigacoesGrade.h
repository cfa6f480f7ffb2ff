#pragma once
// The link columns of a process grid (TnModeloGrid::Ligacoes): a cell that
// names a row of a lookup. F2, the button drawn at the cell's right and a
// double-click (when the grid has no double-click of its own) open the lookup
// as a chooser over the rows its filter keeps. The key of the row chosen, or a
// code typed in the chooser that no row offered holds, goes into the cell as a
// text typed there goes (the process's rules accept or refuse it) and shows at
// once. The lookup is only read: no form of it opens and nothing of its table
// is saved. Its other cells are edited as any process grid's (TnDelegadoGrade).

#include "TnDelegadoGrade.h"

#include <QPointer>

class QTableView;
class TnGradeDataSet;
struct TnLigacaoGrid;
struct TnModeloGrid;

class TnLigacoesGrade : public TnDelegadoGrade {
    Q_OBJECT
public:
    // The view's delegate when the grid has link columns (true); nothing otherwise.
    static bool Instalar(QTableView *visao, TnGradeDataSet *modelo, const TnModeloGrid *grid);

    // The button within a link cell's rectangle.
    static QRect Botao(const QRect &celula);
    // The chooser of the link cell at that index (an editable cell of a link
    // column): true when the cell took the value chosen.
    bool Escolher(const QModelIndex &indice);

    void paint(QPainter *pintor, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override;
    bool editorEvent(QEvent *ev, QAbstractItemModel *modelo, const QStyleOptionViewItem &opcao,
                     const QModelIndex &indice) override;

protected:
    // F2 in the view or in a cell's editor.
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    TnLigacoesGrade(QTableView *visao, TnGradeDataSet *modelo, const TnModeloGrid *grid);
    const TnLigacaoGrid *Ligacao(const QModelIndex &indice) const;

    QPointer<QTableView> FVisao;
    TnGradeDataSet *FModelo;
    const TnModeloGrid *FGrid;
};
