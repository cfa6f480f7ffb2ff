// Screenshot of the item charge balance by ledger account over the demo's
// January 2026, per branch with the synthetic accounts' totals, as the dataset
// that its callers read shows in a grid.

#include "Nfotos.h"
#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnDMPowerParamGrid.h"
#include "TnGradeDataSet.h"
#include "TnPowerParam.h"

#include <QHeaderView>
#include <QTableView>

namespace
{

void SaldoEncargoItensConta(TnFotos &f)
{
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPGerarSaldoEncargoCtb"));
    auto *provedor = qobject_cast<TnDMPowerParam *>(dm.get());
    if (!provedor) {
        ++f.Falhas;
        return;
    }
    for (const auto &[alias, valor] :
         {std::pair{"pCodigoEmpresa", "1"}, std::pair{"pDataInicial", "01/01/2026"},
          std::pair{"pDataFinal", "31/01/2026"}, std::pair{"pRelacionarEstab", "2"}})
        provedor->Param(QLatin1String(alias))->SetAsString(QLatin1String(valor));
    provedor->Executar();
    TnModeloGrid grade{.DataSet = qobject_cast<TnClientDataSet *>(provedor->Objetos(QStringLiteral("nClientDataSet")))};
    TnGradeDataSet modelo(&grade);
    modelo.Recarregar();
    QTableView visao;
    visao.setModel(&modelo);
    visao.resize(1100, 420);
    visao.horizontalHeader()->setStretchLastSection(true);
    visao.resizeColumnsToContents();
    f.Salvar(&visao, QStringLiteral("saldo-encargo-itens-conta.png"));
}
VEXA_FOTO(SaldoEncargoItensConta, 4900);

} // namespace
