#pragma once
// The cell editors of an editable process grid. A column whose field shows the
// texts of a pick list (TnField::Lista) is edited with that list: typing a
// letter picks the text that starts with it, the arrows go through them, Enter
// or a click on a text writes it; a double-click opens the cell with its list
// shown. A date column takes a date as the other date
// fields do, digits typed without separators included (Nmascara::TextoData).

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

class TnField;
class TnGradeDataSet;

class TnDelegadoGrade : public QStyledItemDelegate {
public:
    TnDelegadoGrade(TnGradeDataSet *modelo, QObject *pai);

    QWidget *createEditor(QWidget *pai, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override;
    void setEditorData(QWidget *editor, const QModelIndex &indice) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *modelo, const QModelIndex &indice) const override;
    bool editorEvent(QEvent *ev, QAbstractItemModel *modelo, const QStyleOptionViewItem &opcao,
                     const QModelIndex &indice) override;

private:
    TnField *Campo(const QModelIndex &indice) const;

    TnGradeDataSet *FModelo;
    // The cell just double-clicked, whose editor opens next.
    mutable QPersistentModelIndex FDuploClique;
};
