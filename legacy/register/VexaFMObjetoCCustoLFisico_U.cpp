// The desktop's part of the item allocation forms: opened for one item, the
// item's header above the rows; the dimension under a title of its own; who
// wrote the row and when.

#include "FormatarNomeDataCadastro.h"
#include "NextensaoForm.h"
#include "TnClientDataSet.h"
#include "TnFormModelo.h"
#include "VexaDMObjetoCCustoLFisico_U.h"

VEXA_EXTENSAO_FORM(TVexaDMObjetoCCustoLFisico, [](TVexaDMObjetoCCustoLFisico &dm, QObject *form) {
    auto *f = qobject_cast<TnFormModelo *>(form);
    if (!f)
        return;
    if (!dm.AcessoMenu())
        f->AddGrupo(QStringLiteral("grpItem"), dm.TextoCabecalho());
    f->AddGrupo(QStringLiteral("grpDimensao"), dm.Caption, dm.Dimensao().Campo);
    TnClientDataSet *ds = dm.nClientDataSet();
    FormatarNomeDataCadastro(ds->FindField(QStringLiteral("CODIGOUSUARIO")), ds->FindField(QStringLiteral("DATAHORAUSUARIO")),
                             form);
});
