// Screenshot of the data audit's view after a run of every kind, on the location
// audit's level, on the finding, so that the title row above it shows its own style.

#include "Nfotos.h"
#include "TnFrmPowerParamCxGrid.h"
#include "TnGerentecxGrid.h"
#include "TnSelecao.h"

#include <QTabWidget>

namespace
{

void AuditoriaPatrimonial(TnFotos &f)
{
    const QByteArray empresa = QByteArray::number(Selecao().CodigoEmpresa());
    std::unique_ptr<TnFrmPowerParam> form =
        f.FormProcesso(QStringLiteral("TVexaDPAuditoriaPatrimonial"),
                       {{"pCodigoEmpresa", empresa.constData()}, {"pAuditoria", "2;3;5;6;7;8"}}, 1100, 620, true);
    if (!form)
        return;
    if (auto *cx = qobject_cast<TnFrmPowerParamCxGrid *>(form.get()))
        if (TnDetalhecxGrid *local = cx->GetGerenteGrid()->GetDetalhes(QStringLiteral("AlocacaoporLocalFisico"))) {
            cx->Niveis()->setCurrentWidget(cx->Pagina(local)->parentWidget());
            cx->SelecionarLinha(local, 1);
        }
    f.Salvar(form.get(), QStringLiteral("auditoria-patrimonial.png"));
}
VEXA_FOTO(AuditoriaPatrimonial, 600);

} // namespace
