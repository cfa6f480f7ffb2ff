/*
 * Adds row insertion and deletion to an editable process grid, through the Insert, Delete and Down
 * keys (eventFilter) and through entries added to its menu. Each of these checks Permite first.
 * Any open cell editor is confirmed before the dataset moves, and after each change the view is
 * set back in step with the dataset. FOcupado keeps AoMudarLinha out while these steps move the
 * current row themselves.
 */
#include "TnEdicaoGrade.h"

#include "Ndialogs.h"
#include "TnClientDataSet.h"
#include "TnDMPowerParamGrid.h"
#include "TnGradeDataSet.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTableView>

TnEdicaoGrade::TnEdicaoGrade(const TnModeloGrid *grid, TnGradeDataSet *modelo, QTableView *visao,
                             std::function<void(const QString &)> executarAcao)
    : QObject(visao), FGrid(grid), FModelo(modelo), FVisao(visao), FExecutarAcao(std::move(executarAcao))
{
    // Leaving a row that is being added is caught here, whatever moved the cursor.
    connect(visao->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual, const QModelIndex &anterior) { AoMudarLinha(atual, anterior); });
}

bool TnEdicaoGrade::Permite() const
{
    // A loose model counts as having no dataset, so nothing is allowed.
    TnClientDataSet *ds = FModelo->Solto() ? nullptr : FModelo->DataSet();
    return FGrid->PermiteInserir && !FGrid->ReadOnly && ds && ds->Active() && !ds->ControlsDisabled();
}

void TnEdicaoGrade::ConfirmarEditor(QAbstractItemView *visao, bool fechar)
{
    if (!visao)
        return;
    const QModelIndex atual = visao->currentIndex();
    QWidget *editor = atual.isValid() ? visao->indexWidget(atual) : nullptr;
    if (!editor)
        return;
    QAbstractItemDelegate *delegado = visao->itemDelegateForIndex(atual);
    // Enter in the editor left its confirmation queued: it is done now.
    QCoreApplication::sendPostedEvents(delegado, QEvent::MetaCall);
    // Handling the queued confirmation may already have closed the editor; then there is nothing
    // left to confirm.
    if (visao->indexWidget(atual) != editor)
        return;
    Q_EMIT delegado->commitData(editor);
    if (fechar)
        Q_EMIT delegado->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TnEdicaoGrade::ConfirmarEditores(QWidget *raiz)
{
    for (QAbstractItemView *v : raiz->findChildren<QAbstractItemView *>())
        ConfirmarEditor(v);
}

bool TnEdicaoGrade::GuardarNova()
{
    TnClientDataSet *ds = FModelo->DataSet();
    // With no row being added there is nothing to store, and that counts as success.
    if (!ds || ds->State() != dsInsert)
        return true;
    try {
        ds->CheckBrowseMode();
    } catch (...) {
        Ndialogs::TratarExcecao(std::current_exception());
        // The dataset's events may have dropped the row on refusing it.
        FModelo->Acompanhar();
        // Returns true when the refused row was dropped anyway, and false when it is still
        // pending.
        return ds->State() != dsInsert;
    }
    FModelo->Acompanhar();
    return true;
}

void TnEdicaoGrade::AoMudarLinha(const QModelIndex &atual, const QModelIndex &anterior)
{
    TnClientDataSet *ds = FModelo->DataSet();
    // Runs only when the row left is the pending added row, and not while one of this class's own
    // steps is moving the cursor.
    if (FOcupado || !anterior.isValid() || anterior.row() != FModelo->LinhaPendente() || !ds
        || ds->State() != dsInsert)
        return;
    // The setCurrentIndex calls below fire this slot again; the flag stops that.
    QScopedValueRollback<bool> ocupado(FOcupado, true);
    // Leaving the row being added stores it.
    const qint64 destino = atual.isValid() ? FModelo->Marca(atual.row()) : 0;
    const int coluna = atual.isValid() ? atual.column() : anterior.column();
    // The target row was kept as a bookmark first, because storing can move rows; when storing
    // fails, the cursor goes back to the pending row in its old column.
    if (!GuardarNova()) {
        FVisao->setCurrentIndex(FModelo->index(FModelo->LinhaPendente(), anterior.column()));
        return;
    }
    // The row the user went to, wherever storing the other moved it.
    const int linha = FModelo->LinhaDaMarca(destino);
    // -1 when the target row no longer exists; the cursor is then left where storing put it.
    if (linha >= 0)
        FVisao->setCurrentIndex(FModelo->index(linha, coluna));
}

void TnEdicaoGrade::Incluir()
{
    if (!Permite())
        return;
    // Text still being typed goes into the current row before that row is stored.
    ConfirmarEditor(FVisao);
    TnClientDataSet *ds = FModelo->DataSet();
    QScopedValueRollback<bool> ocupado(FOcupado, true);
    // On a row just added that is still empty there is nothing to store first.
    if (ds->State() != dsInsert || ds->Modified()) {
        try {
            ds->CheckBrowseMode();
            ds->Append();
        } catch (...) {
            Ndialogs::TratarExcecao(std::current_exception());
        }
    }
    FModelo->AcompanharDataSet(FVisao);
}

void TnEdicaoGrade::Excluir()
{
    if (!Permite())
        return;
    ConfirmarEditor(FVisao);
    TnClientDataSet *ds = FModelo->DataSet();
    const int linha = FVisao->currentIndex().isValid() ? FVisao->currentIndex().row() : -1;
    if (linha < 0)
        return;
    QScopedValueRollback<bool> ocupado(FOcupado, true);
    bool excluida = false;
    try {
        // The dataset is moved to the row first; false ends the step with nothing changed.
        if (!FModelo->IrParaLinha(linha))
            return;
        // A grid's own delete action takes over the deletion; an unposted new row is only
        // cancelled, and only a real Delete reports an edit through AoEditar.
        if (!FGrid->AcaoExcluir.isEmpty()) {
            FExecutarAcao(FGrid->AcaoExcluir);
        } else if (ds->State() == dsInsert) {
            ds->Cancel();
        } else {
            ds->Delete();
            excluida = true;
        }
    } catch (...) {
        Ndialogs::TratarExcecao(std::current_exception());
    }
    FModelo->AcompanharDataSet(FVisao);
    if (excluida && FModelo->AoEditar)
        FModelo->AoEditar();
}

QMenu *TnEdicaoGrade::CompletarMenu(QMenu *menu, QWidget *pai)
{
    if (!Permite())
        return menu;
    if (!menu) {
        menu = new QMenu(pai);
        menu->setObjectName(QStringLiteral("nPopupMenuGrade"));
    }
    // New entries go before the existing ones, with a separator when there are any; when menu is
    // null, a new menu is made.
    QAction *antes = menu->actions().value(0);
    QAction *incluir = new QAction(QStringLiteral("Incluir"), menu);
    incluir->setObjectName(QStringLiteral("actIncluirLinha"));
    incluir->setShortcut(QKeySequence(Qt::Key_Insert));
    connect(incluir, &QAction::triggered, this, [this] { Incluir(); });
    menu->insertAction(antes, incluir);
    if (FGrid->AcaoExcluir.isEmpty()) {
        QAction *excluir = new QAction(QStringLiteral("Excluir"), menu);
        excluir->setObjectName(QStringLiteral("actExcluirLinha"));
        excluir->setShortcut(QKeySequence(Qt::Key_Delete));
        excluir->setEnabled(FVisao->currentIndex().isValid());
        connect(excluir, &QAction::triggered, this, [this] { Excluir(); });
        menu->insertAction(antes, excluir);
    }
    if (antes)
        menu->insertSeparator(antes);
    return menu;
}

bool TnEdicaoGrade::eventFilter(QObject *, QEvent *e)
{
    if (e->type() != QEvent::KeyPress || !Permite())
        return false;
    const auto *tecla = static_cast<QKeyEvent *>(e);
    // The keypad flag is ignored so that numpad keys count; with Shift, Ctrl or Alt held, the key
    // is left to the view.
    if ((tecla->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    switch (tecla->key()) {
    case Qt::Key_Insert:
        Incluir();
        return true;
    case Qt::Key_Down: {
        // Down on the last row (or in an empty grid) adds one; on a row just
        // added and still empty it stays there.
        const int linha = FVisao->currentIndex().isValid() ? FVisao->currentIndex().row() : -1;
        // E.g. with 5 rows, Down on row 4 adds a row, while on row 2 it moves normally; with 0
        // rows it adds one.
        if (FModelo->rowCount() > 0 && linha != FModelo->rowCount() - 1)
            return false;
        Incluir();
        return true;
    }
    case Qt::Key_Delete:
        Excluir();
        return true;
    default:
        return false;
    }
}
