// The desktop's part of the active-assets query: the "Abrir Cadastro" tool
// button, on the process form outside the cloud edition.

#include "NextensaoForm.h"
#include "Nmodos.h"
#include "TnFrmPowerParam.h"
#include "VexaDPConsultaBensAtivos_U.h"

#include <QAction>

VEXA_EXTENSAO_FORM(TVexaDPConsultaBensAtivos, [](TVexaDPConsultaBensAtivos &dp, QObject *form) {
    auto *f = qobject_cast<TnFrmPowerParam *>(form);
    if (Nmodos::EhCloud() || !f || f->Acao(QStringLiteral("actAbrirCadastro")))
        return;
    QAction *abrir = f->CriarToolButton(QStringLiteral("Abrir Cadastro"), QStringLiteral("Abrir Cadastro"), 88,
                                        [&dp] { dp.AbrirCadastroBem(); }, QStringLiteral("Ctrl+Return"));
    abrir->setObjectName(QStringLiteral("actAbrirCadastro"));
});
