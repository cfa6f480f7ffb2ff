// Screenshot of the active-assets query after a run of January 2026, the
// purchase documents of the first asset that has any open under it.

#include "Nfotos.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnFrmPowerParamCxGrid.h"
#include "TnGerentecxGrid.h"
#include "VexaDPConsultaBensAtivos_U.h"

namespace
{

void ConsultaBensAtivos(TnFotos &f)
{
    std::unique_ptr<TnFrmPowerParam> form = f.FormProcesso(
        QStringLiteral("TVexaDPConsultaBensAtivos"),
        {{"pCodigoEmpresa", "1"}, {"pPeriodo", "01/2026"}, {"pFormaDepreciacao", "1"},
         {"pDetalhaTodosDocumentosFiscais", "1"}},
        1300, 720, true);
    auto *cx = qobject_cast<TnFrmPowerParamCxGrid *>(form.get());
    auto *q = cx ? qobject_cast<TVexaDPConsultaBensAtivos *>(cx->GetDMPower()) : nullptr;
    if (!q)
        return;
    int linha = 0;
    TnClientDataSet *ds = q->cdsDados;
    for (ds->First(); !ds->Eof(); ds->Next(), ++linha)
        if (q->cdsDocumentoFis->Locate(QStringLiteral("CodigoBem"), ds->FieldByName(QStringLiteral("Codigobem"))->Value()))
            break;
    cx->SelecionarLinha(cx->GetGerenteGrid()->ActiveView(), ds->Eof() ? 0 : linha);
    f.Salvar(form.get(), QStringLiteral("consulta-bens-ativos.png"));
}
VEXA_FOTO(ConsultaBensAtivos, 3900);

} // namespace
