#pragma once
// Rows a user adds to and removes from a process grid that is editable and
// whose process allows it (TnModeloGrid::PermiteInserir), as in any desktop
// grid: Insert, and Down on the last row, append a row and put the cursor on
// its first editable cell; Delete removes the current row (through the
// process's own action when it names one, TnModeloGrid::AcaoExcluir); the
// pop-up menu offers "Incluir", and "Excluir" when the process has no action
// of its own. The row added is stored when the user leaves it, and dropped
// when nothing was typed in it; a refusal is shown and keeps the cursor on it.

#include <QObject>
#include <functional>

class QAbstractItemView;
class QMenu;
class QModelIndex;
class QTableView;
class QWidget;
class TnGradeDataSet;
struct TnModeloGrid;

class TnEdicaoGrade : public QObject {
    Q_OBJECT
public:
    // executarAcao runs a form action of the process by name, showing its errors.
    TnEdicaoGrade(const TnModeloGrid *grid, TnGradeDataSet *modelo, QTableView *visao,
                  std::function<void(const QString &)> executarAcao);

    // The grid is editable now and its process lets rows be added.
    bool Permite() const;
    void Incluir();
    void Excluir();
    // The menu with the grid's entries first (a new menu when it is null); the
    // menu as it was when the grid does not allow insertion now.
    QMenu *CompletarMenu(QMenu *menu, QWidget *pai);

    // What is typed in the view's open cell editor goes into its row, as if the
    // user had confirmed it, and the editor closes (fechar false: it stays
    // open); nothing without an open editor.
    static void ConfirmarEditor(QAbstractItemView *visao, bool fechar = true);
    // The same for every grid under the widget.
    static void ConfirmarEditores(QWidget *raiz);

protected:
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    void AoMudarLinha(const QModelIndex &atual, const QModelIndex &anterior);
    // Stores the row being added, or drops it when nothing was typed in it;
    // false when it was refused and is still being added.
    bool GuardarNova();

    const TnModeloGrid *FGrid;
    TnGradeDataSet *FModelo;
    QTableView *FVisao;
    std::function<void(const QString &)> FExecutarAcao;
    bool FOcupado = false;
};
