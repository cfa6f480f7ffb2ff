// Screenshot of the charges query of January 2026 by cost centre, the accounts
// of the first centre open under it.

#include "Nfotos.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnFrmPowerParamCxGrid.h"
#include "TnGerentecxGrid.h"

namespace
{

void ConsultaEncargos(TnFotos &f)
{
    std::unique_ptr<TnFrmPowerParam> form = f.FormProcesso(
        QStringLiteral("TVexaDPConsultaEncargos"),
        {{"pCodigoEmpresa", "1"}, {"pPeriodo", "01/2026"}, {"pTipoEncargo", "2"}, {"pTipoDepreciacao", "0"},
         {"pRelacionarConta", "1"}},
        1100, 700, true);
    if (!form)
        return;
    if (auto *cx = qobject_cast<TnFrmPowerParamCxGrid *>(form.get())) {
        // The first analytic entry.
        TnDetalhecxGrid *v = cx->GetGerenteGrid()->ActiveView();
        TnClientDataSet *ds = v->DataSet();
        int linha = 0;
        for (ds->First(); !ds->Eof() && ds->FieldByName(QStringLiteral("Tipo"))->AsInteger() == 1; ds->Next())
            ++linha;
        cx->SelecionarLinha(v, linha);
    }
    f.Salvar(form.get(), QStringLiteral("consulta-encargos.png"));
}
VEXA_FOTO(ConsultaEncargos, 3901);

} // namespace
