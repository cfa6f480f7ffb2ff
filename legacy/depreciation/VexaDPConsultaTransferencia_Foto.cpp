// Screenshot of the account transfer tree of 2026, expanded, the
// grid showing the item selected.

#include "Nfotos.h"
#include "TnArvore.h"
#include "TnFrmPowerParam.h"
#include "VexaDPConsultaTransferencia_U.h"

namespace
{

void ConsultaTransferencias(TnFotos &f)
{
    if (std::unique_ptr<TnFrmPowerParam> form = f.FormProcesso(
            QStringLiteral("TVexaDPConsultaTransCCtb"),
            {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/12/2026"}}, 1000, 600, true)) {
        if (auto *p = qobject_cast<TVexaDPConsultaTransferencia *>(form->DM())) {
            p->FTreeView->ExpandirTodos();
            const QList<TnNoArvore *> raizes = p->FTreeView->Raizes();
            if (!raizes.isEmpty() && !raizes.front()->Filhos.empty())
                p->FTreeView->Selecionar(raizes.front()->Filhos.front());
        }
        form->Atualizar();
        f.Salvar(form.get(), QStringLiteral("consulta-transferencias-itens.png"));
    }
}
VEXA_FOTO(ConsultaTransferencias, 4950);

} // namespace
