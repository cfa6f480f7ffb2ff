// Screenshots of the item write-off: its panel set for a partial write-off by
// quantity of item 3, and the split of a remainder over two locations.

#include "Nfotos.h"
#include "Nutilform.h"
#include "Nutilformqt.h"
#include "TVexaDMTransfMult.h"

#include <QApplication>

namespace {

// Runs the write-off panel filled as a partial sale by quantity: four units of item 3 of company
// 1. The panel is saved at 1000 by 600.
void BaixarItem(TnFotos &f)
{
    f.Processo("TVexaDPBaixarPatObjCtb",
               {{"pCodigoEmpresa", "1"}, {"pCodigoPatrimonioObjCtb", "3"}, {"pTipoBaixa", "1"}, {"pBaixa", "2"},
                {"pQuantidade", "4"}, {"pDataBaixa", "16/02/2026"}, {"pSumariaBaixa", "Venda de quatro estantes"}},
               "baixar-item.png", 1000, 600, false);
}
VEXA_FOTO(BaixarItem, 3710);

void DistribuicaoItem(TnFotos &f)
{
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMTransfMult"));
    auto *divisao = qobject_cast<TVexaDMTransfMult *>(dm.get());
    // A class that is not a TVexaDMTransfMult, or a window that is not created, counts as one
    // failure and skips the picture.
    if (!divisao) {
        ++f.Falhas;
        return;
    }
    divisao->SetCodigoEmpresa(1);
    divisao->SetTipoLocal(TVexaDMTransfMult::Local);
    // The header and lines agree: 4 + 2 units make the item's 6, and 17000 + 8500 make its 25500.
    divisao->AdicionarCabecalho(6, 6, 25500);
    divisao->AdicionarLinha(16, 4, 17000);
    divisao->AdicionarLinha(17, 2, 8500);
    divisao->CriarForm();
    std::unique_ptr<QWidget> janela(Nutilformqt::CriarJanelaDM(divisao));
    if (!janela) {
        ++f.Falhas;
        return;
    }
    janela->resize(900, 520);
    // Lets pending events run so the resized window is laid out before it is saved.
    QApplication::processEvents();
    f.Salvar(janela.get(), QStringLiteral("distribuicao-item.png"));
}
VEXA_FOTO(DistribuicaoItem, 3720);

} // namespace
