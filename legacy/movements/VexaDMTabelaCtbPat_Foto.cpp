// Screenshot of the item posting table: the form with its three tabs.

#include "Nfotos.h"

namespace {

void TabelaContabilItens(TnFotos &f)
{
    std::unique_ptr<QWidget> janela = f.JanelaModulo(QStringLiteral("TVexaDMTabelaCtbPat"), 1000, 640);
    if (!janela) {
        ++f.Falhas;
        return;
    }
    f.Salvar(janela.get(), QStringLiteral("tabela-contabil-itens.png"));
}
VEXA_FOTO(TabelaContabilItens, 4600);

} // namespace
