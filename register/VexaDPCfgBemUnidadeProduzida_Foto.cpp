// Screenshots of the units produced of 12/2025, then with a figure typed in the
// grid and not yet saved: its row in the pending rows' green.

#include "Nfotos.h"
#include "TnDMPowerParamGrid.h"
#include "TnFrmPowerParam.h"

#include <QTableView>

namespace
{

void UnidadesProduzidas(TnFotos &f)
{
    std::unique_ptr<TnFrmPowerParam> form =
        f.FormProcesso(QStringLiteral("TVexaDPCfgBemUnidadeProduzida"),
                       {{"pCodigoEmpresa", "1"}, {"pPeriodo", "12/2025"}}, 1100, 600, true);
    if (!form)
        return;
    f.Salvar(form.get(), QStringLiteral("unidades-produzidas.png"));
    auto *grade = form->findChild<QTableView *>();
    QAbstractItemModel *linhas = grade ? grade->model() : nullptr;
    for (int c = 0; linhas && linhas->rowCount() > 0 && c < linhas->columnCount(); ++c)
        if (linhas->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Produção Informada")) {
            linhas->setData(linhas->index(0, c), QStringLiteral("9100"), Qt::EditRole);
            f.Salvar(form.get(), QStringLiteral("unidades-produzidas-pendente.png"));
            if (auto *processo = qobject_cast<TnDMPowerParamGrid *>(form->DM()))
                processo->actCancelarExecute(nullptr);
            break;
        }
}
VEXA_FOTO(UnidadesProduzidas, 1300);

} // namespace
