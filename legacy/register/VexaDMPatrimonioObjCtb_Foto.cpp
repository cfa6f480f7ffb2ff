// Screenshots of the item register: the item form on item 5, sold in February
// 2026, with its status beside the code; the item lookup with the written-off
// items shown among the others.

#include "Nfotos.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnFormModelo.h"

#include <QApplication>

namespace {

void CadastroItem(TnFotos &f)
{
    std::unique_ptr<QWidget> janela = f.JanelaModulo(QStringLiteral("TVexaDMPatrimonioObjCtb"), 1000, 640);
    auto *modelo = janela ? janela->findChild<TnFormModelo *>() : nullptr;
    if (!modelo) {
        ++f.Falhas;
        return;
    }
    modelo->DataSet()->Locate(QStringLiteral("CODIGOPATRIMONIOOBJCTB"), 5);
    modelo->Ler();
    QApplication::processEvents();
    f.Salvar(janela.get(), QStringLiteral("cadastro-item.png"));
}
VEXA_FOTO(CadastroItem, 3600);

void ConsultaItens(TnFotos &f)
{
    std::unique_ptr<QWidget> janela = f.JanelaModulo(QStringLiteral("TVexaDCPatrimonioObjCtb"), 1100, 560);
    if (!janela) {
        ++f.Falhas;
        return;
    }
    QApplication::processEvents();
    f.Salvar(janela.get(), QStringLiteral("consulta-itens.png"));
}
VEXA_FOTO(ConsultaItens, 3610);

} // namespace
