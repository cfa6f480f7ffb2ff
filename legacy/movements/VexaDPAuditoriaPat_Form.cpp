// The desktop's part of the item data audit: the "Abrir Cadastro Item" tool
// button (Shift+F6) over the audit's grid.

#include "NextensaoForm.h"
#include "TnFrmPowerParam.h"
#include "VexaDPAuditoriaPat_U.h"

#include <QAction>

VEXA_EXTENSAO_FORM(TVexaDPAuditoriaPat, [](TVexaDPAuditoriaPat &dp, QObject *form) {
    auto *f = qobject_cast<TnFrmPowerParam *>(form);
    if (!f || f->Acao(QStringLiteral("actAbrirCadastro")))
        return;
    QAction *abrir = f->CriarToolButton(QStringLiteral("Abrir Cadastro Item"), QStringLiteral("Abrir o cadastro do item"),
                                        232, [&dp] { dp.actAbrirCadastro(); }, QStringLiteral("Shift+F6"));
    abrir->setObjectName(QStringLiteral("actAbrirCadastro"));
});
