// The desktop's part of the cancellations of location and cost-centre
// transfers: the list of the item's transfer dates, which fills the date.

#include "NextensaoForm.h"
#include "TnFrmPowerParam.h"
#include "VexaDPCancTransfPatObjBase_U.h"

#include <QAction>

VEXA_EXTENSAO_FORM(TVexaDPCancTransfPatObjBase, [](TVexaDPCancTransfPatObjBase &dp, QObject *form) {
    auto *f = qobject_cast<TnFrmPowerParam *>(form);
    if (!f || f->Acao(QStringLiteral("actDatasTransferencia")))
        return;
    QAction *datas = f->CriarToolButton(
        QStringLiteral("Transferências"), QStringLiteral("Escolher a data entre as transferências do item"), 39,
        [&dp] { dp.EscolherDataTransferencia(); }, QStringLiteral("F8"));
    datas->setObjectName(QStringLiteral("actDatasTransferencia"));
});
