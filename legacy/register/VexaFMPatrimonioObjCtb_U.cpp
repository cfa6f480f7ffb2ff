// The desktop's part of the item form: the tool buttons that suggest the current
// field again and open the item's cost-centre and location allocations.

#include "NextensaoForm.h"
#include "Nmodos.h"
#include "TnFormModelo.h"
#include "VexaDMPatrimonioObjCtb_U.h"

VEXA_EXTENSAO_FORM(TVexaDMPatrimonioObjCtb, [](TVexaDMPatrimonioObjCtb &dm, QObject *form) {
    auto *f = qobject_cast<TnFormModelo *>(form);
    if (Nmodos::EhCloud() || !f || f->Acao(QStringLiteral("actRecalcularCampo")))
        return;
    f->CriarToolButton(
         QStringLiteral("Recalcular Campo"), QStringLiteral("Recalcular valor do campo atual"), 220,
         [&dm, f] { dm.actRecalcularCampo(f->FocoCampo()); }, QStringLiteral("Ctrl+Return"))
        .Nome = QStringLiteral("actRecalcularCampo");
    f->CriarToolButton(
         QStringLiteral("CentroCusto"), QStringLiteral("Exibir centros de custo do item"), 121,
         [&dm] { dm.ExibirDMCentroCusto(); }, QStringLiteral("Ctrl+F7"))
        .Nome = QStringLiteral("actExibirDMCentroCusto");
    f->CriarToolButton(
         QStringLiteral("LocalFisico"), QStringLiteral("Exibir locais físicos do item"), 122,
         [&dm] { dm.ExibirDMLocalFisico(); }, QStringLiteral("Ctrl+F8"))
        .Nome = QStringLiteral("actExibirDMLocalFisico");
});
