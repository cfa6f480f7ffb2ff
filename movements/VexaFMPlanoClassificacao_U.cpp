// The masks' form of a chart (locations, groups): a header "Máscara:" above the
// nine rows "Grupo 1" ... "Grupo 9".

#include "NextensaoForm.h"
#include "TnFormModelo.h"
#include "VexaPlanoClassificacao.h"

VEXA_EXTENSAO_FORM(TVexaDMCfgMascaras, [](TVexaDMCfgMascaras &, QObject *form) {
    auto *f = qobject_cast<TnFormModelo *>(form);
    if (!f || TVexaDMCfgMascaras::ModoWeb() || !f->Editor(QStringLiteral("MASCGRUPO1")))
        return;
    for (const TnGrupoModelo &g : f->Grupos())
        if (g.Nome == QLatin1String("grpMascara"))
            return;
    f->AddGrupo(QStringLiteral("grpMascara"), QStringLiteral("Máscara:"), QStringLiteral("MASCGRUPO1"));
});
