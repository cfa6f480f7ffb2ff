/*
 * Gives pick-list columns a combo box and date columns a converted text, and leaves other cells to
 * the default editors. editorEvent marks the cell just double-clicked, and createEditor takes and
 * clears that mark to open the list at once. A pick from the shown list runs AoEscolher, which
 * writes the value and closes the editor. setEditorData and setModelData move the value by its
 * text.
 */
#include "TnDelegadoGrade.h"

#include "Nmascara.h"
#include "Nutildicionario.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnGradeDataSet.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include <functional>
#include <utility>

namespace {

// The list of a cell: a text picked from its pop-up is written at once; the
// arrows only move through the texts, Enter writes, Esc leaves the cell as it was.
class TnListaCelula : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> AoEscolher;

    void hidePopup() override
    {
        // This is checked before closing, because only the close of a list that was shown should
        // write the value.
        const bool aberta = view()->window()->isVisible();
        QComboBox::hidePopup();
        // After the list has taken the text clicked, which it does once closed.
        if (aberta && AoEscolher)
            QTimer::singleShot(0, this, AoEscolher);
    }
};

} // namespace

TnDelegadoGrade::TnDelegadoGrade(TnGradeDataSet *modelo, QObject *pai) : QStyledItemDelegate(pai), FModelo(modelo) {}

TnField *TnDelegadoGrade::Campo(const QModelIndex &i) const
{
    TnClientDataSet *ds = FModelo->DataSet();
    return ds && i.isValid() ? ds->FindField(FModelo->Campos().value(i.column())) : nullptr;
}

QWidget *TnDelegadoGrade::createEditor(QWidget *pai, const QStyleOptionViewItem &opcao, const QModelIndex &i) const
{
    // exchange clears the mark in every case, so only this one editor can open with its list
    // shown.
    const bool duploClique = std::exchange(FDuploClique, QPersistentModelIndex()) == i;
    const TnField *f = Campo(i);
    if (!f || f->Lista.isEmpty())
        return QStyledItemDelegate::createEditor(pai, opcao, i);
    auto *lista = new TnListaCelula(pai);
    lista->setObjectName(QStringLiteral("cbx") + f->FieldName());
    for (const auto &[texto, valor] : Nutildicionario::ItensLista(f->Lista))
        lista->addItem(texto, valor);
    // createEditor is const but the signals are not; the lambda emits them on this delegate.
    auto *self = const_cast<TnDelegadoGrade *>(this);
    lista->AoEscolher = [self, lista] {
        Q_EMIT self->commitData(lista);
        Q_EMIT self->closeEditor(lista);
    };
    // Opened by a double-click: the list shows once the cell's editor is in place.
    if (duploClique)
        QTimer::singleShot(0, lista, &QComboBox::showPopup);
    return lista;
}

bool TnDelegadoGrade::editorEvent(QEvent *ev, QAbstractItemModel *modelo, const QStyleOptionViewItem &opcao,
                                  const QModelIndex &i)
{
    switch (ev->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        // A single click clears the mark, so an editor opened later in another way shows no list.
        FDuploClique = QPersistentModelIndex();
        break;
    case QEvent::MouseButtonDblClick:
        FDuploClique = i;
        break;
    default:
        break;
    }
    return QStyledItemDelegate::editorEvent(ev, modelo, opcao, i);
}

void TnDelegadoGrade::setEditorData(QWidget *editor, const QModelIndex &i) const
{
    if (auto *lista = qobject_cast<QComboBox *>(editor)) {
        // A value that is not among the texts gives index -1, and setModelData then writes
        // nothing.
        lista->setCurrentIndex(lista->findText(i.data(Qt::EditRole).toString()));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, i);
}

void TnDelegadoGrade::setModelData(QWidget *editor, QAbstractItemModel *modelo, const QModelIndex &i) const
{
    if (auto *lista = qobject_cast<QComboBox *>(editor)) {
        if (lista->currentIndex() >= 0)
            modelo->setData(i, lista->currentText(), Qt::EditRole);
        return;
    }
    const TnField *f = Campo(i);
    auto *linha = qobject_cast<QLineEdit *>(editor);
    if (f && linha && f->DataType() == ftDate) {
        // Only for a line edit on a date field: the typed digits are turned into a date text
        // before they are written.
        modelo->setData(i, Nmascara::TextoData(linha->text()), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, modelo, i);
}
