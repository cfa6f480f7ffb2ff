#pragma once
// The desktop's tree over a tree model (TnArvoreTreeView): one item per node,
// read-only, in bold when the model asks, expanding and collapsing both ways,
// the current item telling the model's selection (its change event), and the
// model's pop-up commands ("Expandir", "Expandir Todos", "Encolher", "Encolher
// Todos") as the context menu. The model is read again whenever it changes.

#include "TnArvore.h"

#include <QHash>
#include <QPointer>
#include <QTreeWidget>

class TnTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TnTreeView(TnArvoreTreeView *arvore, QWidget *pai = nullptr);
    ~TnTreeView() override;

    TnArvoreTreeView *Arvore() const { return FArvore; }
    QTreeWidgetItem *ItemDe(const TnNoArvore *no) const { return FItens.value(no); }
    TnNoArvore *NoDe(const QTreeWidgetItem *item) const;

    // Reads the nodes again, then their state.
    void Ler();
    // Reads the expansion and selection of the nodes.
    void LerEstado();

Q_SIGNALS:
    // The user selected a node (after the model's change event ran).
    void Selecionado();

private:
    QPointer<TnArvoreTreeView> FArvore;
    QHash<const TnNoArvore *, QTreeWidgetItem *> FItens;
    bool FLendo = false;
};
