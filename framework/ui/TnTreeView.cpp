/*
 * Mirrors a TnArvoreTreeView model in a QTreeWidget and sends the user's expand, collapse and
 * current-item changes back to it. Ler rebuilds every item from the model and LerEstado copies
 * expansion and selection onto them. Both raise FLendo, so the signals their own changes fire are
 * not sent back to the model. Each item carries its node pointer in its user-role data, and FItens
 * maps nodes back to items.
 */
#include "TnTreeView.h"

#include "Ndialogs.h"
#include "TnArvore.h"

#include <QAction>
#include <QHeaderView>

TnTreeView::TnTreeView(TnArvoreTreeView *arvore, QWidget *pai) : QTreeWidget(pai), FArvore(arvore)
{
    setObjectName(QStringLiteral("nTreeView"));
    setColumnCount(1);
    setHeaderHidden(true);
    header()->setStretchLastSection(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    for (const TnComandoArvore &c : arvore->Comandos()) {
        auto *a = new QAction(c.Caption, this);
        if (c.Caption.isEmpty()) {
            a->setSeparator(true);
        } else {
            a->setObjectName(QStringLiteral("mi") + QString(c.Caption).remove(QLatin1Char(' ')));
            const QString caption = c.Caption;
            connect(a, &QAction::triggered, this, [this, caption] {
                if (!FArvore)
                    return;
                // An exception from the command is handed to Ndialogs::TratarExcecao here instead
                // of leaving through Qt's signal delivery.
                try {
                    FArvore->ExecutarComando(caption);
                } catch (...) {
                    Ndialogs::TratarExcecao(std::current_exception());
                }
            });
        }
        addAction(a);
    }
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *i) {
        if (!FLendo && FArvore)
            FArvore->SetExpanded(NoDe(i), true);
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *i) {
        if (!FLendo && FArvore)
            FArvore->SetExpanded(NoDe(i), false);
    });
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *atual) {
        if (FLendo || !FArvore)
            return;
        try {
            FArvore->Selecionar(NoDe(atual));
        } catch (...) {
            Ndialogs::TratarExcecao(std::current_exception());
        }
        // Emitted after Selecionar even when it threw.
        Q_EMIT Selecionado();
    });
    connect(arvore, &TnArvoreTreeView::Mudou, this, &TnTreeView::Ler);
    connect(arvore, &TnArvoreTreeView::EstadoMudou, this, &TnTreeView::LerEstado);
    Ler();
}

TnTreeView::~TnTreeView() = default;

TnNoArvore *TnTreeView::NoDe(const QTreeWidgetItem *item) const
{
    // The node pointer Ler stored; a null item gives null.
    return item ? static_cast<TnNoArvore *>(item->data(0, Qt::UserRole).value<void *>()) : nullptr;
}

void TnTreeView::Ler()
{
    FLendo = true;
    clear();
    FItens.clear();
    if (FArvore) {
        QFont fonte = font();
        fonte.setBold(FArvore->Negrito);
        setFont(fonte);
        // Parents come before their children in the model's order.
        for (int i = 0; i < FArvore->Count(); ++i) {
            TnNoArvore *no = FArvore->Item(i);
            // A parent not yet read gives null and its child lands at the top level, which the
            // model's order prevents.
            QTreeWidgetItem *pai = no->Parent ? FItens.value(no->Parent) : nullptr;
            auto *item = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(this);
            item->setText(0, no->Text);
            item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void *>(no)));
            FItens.insert(no, item);
        }
    }
    FLendo = false;
    LerEstado();
}

void TnTreeView::LerEstado()
{
    if (!FArvore)
        return;
    FLendo = true;
    for (auto it = FItens.cbegin(); it != FItens.cend(); ++it)
        if (it.value()->isExpanded() != it.key()->Expanded)
            it.value()->setExpanded(it.key()->Expanded);
    // With no selection the lookup gives null, which clears the current item.
    QTreeWidgetItem *atual = FItens.value(FArvore->Selected());
    if (currentItem() != atual)
        setCurrentItem(atual);
    FLendo = false;
}
