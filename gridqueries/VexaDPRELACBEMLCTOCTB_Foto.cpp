// Screenshot of branch 1's corporate entries of January 2026 with the first
// one linked to asset 1 and not saved yet (green), the cursor on the next.

#include "Nfotos.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnFrmPowerParam.h"
#include "VexaDPRELACBEMLCTOCTB_U.h"

namespace
{

void RelacionamentoBemLancamento(TnFotos &f)
{
    std::unique_ptr<TnFrmPowerParam> form = f.FormProcesso(
        QStringLiteral("TVexaDPRELACBEMLCTOCTB"),
        {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}},
        1300, 500, true);
    if (!form)
        return;
    if (auto *p = qobject_cast<TVexaDPRELACBEMLCTOCTB *>(form->DM()); p && !p->cdsLctoCtb()->IsEmpty()) {
        TnClientDataSet *ds = p->cdsLctoCtb();
        ds->First();
        ds->Edit();
        ds->FieldByName(QStringLiteral("CodigoBem"))->SetAsLargeInt(1);
        ds->Post();
        // The marked row shows its colour off the cursor.
        ds->Next();
        form->Atualizar();
    }
    f.Salvar(form.get(), QStringLiteral("relacionamento-bem-lancamento.png"));
}
VEXA_FOTO(RelacionamentoBemLancamento, 4020);

} // namespace
