// The desktop's part of the items' charge percentages: the range and the
// percentage under one heading below the item's header.

#include "NextensaoForm.h"
#include "TnFormModelo.h"
#include "VexaDMPatrimonioObjPerc_U.h"

VEXA_EXTENSAO_FORM(TVexaDMPatrimonioObjPerc, [](TVexaDMPatrimonioObjPerc &, QObject *form) {
    if (auto *f = qobject_cast<TnFormModelo *>(form); f && f->Grupos().empty())
        f->AddGrupo(QStringLiteral("Encargo"), QStringLiteral("Encargo"), QStringLiteral("DATAINICIAL"));
});
