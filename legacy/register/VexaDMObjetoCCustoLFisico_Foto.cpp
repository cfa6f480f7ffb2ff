// Screenshot of the item allocations: item 1's cost-centre rows, opened for
// that item as its register opens them.

#include "Nfotos.h"
#include "Nutilform.h"
#include "Nutilformqt.h"
#include "VexaDMObjetoCCustoLFisico_U.h"

#include <QApplication>

namespace {

void AlocacaoItem(TnFotos &f)
{
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMPatrimonioObjCCusto"));
    auto *alocacao = qobject_cast<TVexaDMObjetoCCustoLFisico *>(dm.get());
    if (!alocacao) {
        ++f.Falhas;
        return;
    }
    alocacao->SetAcessoMenu(false);
    alocacao->SetCodigoEmpresa(1);
    alocacao->SetCodigoPatrimonioObjCtb(1);
    alocacao->FiltrarDados();
    std::unique_ptr<QWidget> janela(Nutilformqt::CriarJanelaDM(alocacao));
    if (!janela) {
        ++f.Falhas;
        return;
    }
    janela->resize(1000, 560);
    QApplication::processEvents();
    f.Salvar(janela.get(), QStringLiteral("alocacao-item-centro-custo.png"));
}
VEXA_FOTO(AlocacaoItem, 3700);

} // namespace
