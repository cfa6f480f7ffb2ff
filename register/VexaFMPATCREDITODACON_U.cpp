// The desktop's part of the credit instalment grid: the heading above the grid
// and the "Recalcular Créditos" tool button.

#include "NextensaoForm.h"
#include "Nmodos.h"
#include "TnFormModelo.h"
#include "VexaDMPATCREDITODACON_U.h"

// Outside the cloud edition.
VEXA_EXTENSAO_FORM(TVexaDMPATCREDITODACON, [](TVexaDMPATCREDITODACON &dm, QObject *form) {
    auto *f = qobject_cast<TnFormModelo *>(form);
    if (Nmodos::EhCloud() || !f || f->Acao(QStringLiteral("actRecalcularCreditos")))
        return;
    if (f->Grupos().empty())
        f->AddGrupo(QStringLiteral("nFraGrupoSeparador"), QStringLiteral("Detalhamento dos Créditos"));
    f->CriarToolButton(
         QStringLiteral("Recalcular Créditos"), QStringLiteral("Recalcular os créditos a partir de uma data"), 126,
         [&dm] { dm.RecalcularCreditos(); }, QStringLiteral("Ctrl+R"))
        .Nome = QStringLiteral("actRecalcularCreditos");
});
