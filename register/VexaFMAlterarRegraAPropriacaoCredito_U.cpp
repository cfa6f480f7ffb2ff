// The desktop's part of the bulk credit-rule utility: the "Replicar" tool button,
// whose menu copies a column of the current row into every row.

#include "NextensaoForm.h"
#include "Nmodos.h"
#include "TnAction.h"
#include "TnFrmPowerParam.h"
#include "VexaDPAlterarRegraAPropriacaoCredito_U.h"

#include <QMenu>
#include <QToolBar>

// Outside the cloud edition.
VEXA_EXTENSAO_FORM(TVexaDPAlterarRegraAPropriacaoCredito, [](TVexaDPAlterarRegraAPropriacaoCredito &dp, QObject *form) {
    auto *f = qobject_cast<TnFrmPowerParam *>(form);
    if (Nmodos::EhCloud() || !f || f->Acao(QStringLiteral("actReplicar")))
        return;
    auto *menu = new QMenu(f);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    for (const QString &nome : TVexaDPAlterarRegraAPropriacaoCredito::AcoesReplicar()) {
        TnAction *acao = dp.ActionsForm().Find(nome);
        if (!acao)
            continue;
        QAction *item = menu->addAction(acao->Caption);
        item->setObjectName(nome);
        QObject::connect(item, &QAction::triggered, f, [f, nome] { f->ExecutarAcaoForm(nome); });
    }
    QAction *replicar = f->CriarToolButton(
        QStringLiteral("Replicar"), QStringLiteral("Replicar"), 45,
        [f, menu] {
            QWidget *botao = f->BarraFerramentas()->widgetForAction(f->Acao(QStringLiteral("actReplicar")));
            menu->popup(botao ? botao->mapToGlobal(QPoint(0, botao->height())) : QCursor::pos());
        },
        QStringLiteral("Ctrl+Return"));
    replicar->setObjectName(QStringLiteral("actReplicar"));
});
