// Screenshot of the active-assets query after a run of January 2026, the first
// asset's purchase documents open under it.

#include "Nfotos.h"
#include "TnFrmPowerParamCxGrid.h"
#include "TnGerentecxGrid.h"

namespace
{

void ConsultaBensAtivos(TnFotos &f)
{
    std::unique_ptr<TnFrmPowerParam> form = f.FormProcesso(
        QStringLiteral("TVexaDPConsultaBensAtivos"),
        {{"pCodigoEmpresa", "1"}, {"pPeriodo", "01/2026"}, {"pFormaDepreciacao", "1"},
         {"pDetalhaTodosDocumentosFiscais", "1"}},
        1300, 720, true);
    if (!form)
        return;
    if (auto *cx = qobject_cast<TnFrmPowerParamCxGrid *>(form.get()))
        cx->SelecionarLinha(cx->GetGerenteGrid()->ActiveView(), 0);
    f.Salvar(form.get(), QStringLiteral("consulta-bens-ativos.png"));
}
VEXA_FOTO(ConsultaBensAtivos, 3900);

} // namespace
