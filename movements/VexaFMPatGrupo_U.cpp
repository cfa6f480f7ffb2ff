// The form of a group's detail fields: a group title at the top of its grid.

#include "NextensaoForm.h"
#include "TnFormModelo.h"
#include "VexaDMPatGrupo_U.h"

VEXA_EXTENSAO_FORM(TVexaDMPatGrupoDetalhe, [](TVexaDMPatGrupoDetalhe &dm, QObject *form) {
    auto *f = qobject_cast<TnFormModelo *>(form);
    if (!f || dm.FImportacao || TVexaDMPatGrupoDetalhe::ModoWeb() || !f->Grupos().empty())
        return;
    f->AddGrupo(QStringLiteral("grpDetalhamento"), QStringLiteral("Detalhamento de campos adicionais do Grupo"));
});
