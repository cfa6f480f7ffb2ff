// Screenshots of the accounting table of the first fixed-asset account with its
// templates, and of the two copy panels: between companies, and of templates
// within one.

#include "Nfotos.h"
#include "TnFormModelo.h"

namespace
{

void TabelaContabil(TnFotos &f)
{
    std::unique_ptr<QWidget> janela = f.JanelaModulo(QStringLiteral("TVexaDMPATTABELACTB"), 1100, 700);
    if (!janela)
        return;
    // On the page of its templates.
    if (auto *modelo = janela->findChild<TnFormModelo *>())
        modelo->SetPaginaAtual(0);
    f.Salvar(janela.get(), QStringLiteral("tabela-contabil.png"));
    f.Processo("TVexaDPDuplicarTabelaContabil", {{"pCodigoEmpresaOri", "1"}, {"pCodigoEmpresaDest", "3"}},
               "duplicar-tabela-contabil.png", 900, 500, false);
    f.Processo("TVexaDPPatTabelaCtb",
               {{"pCodigoEmpresa", "1"}, {"pCodigoContaCtb", "206"}, {"pCodigoTabelaOrigem", "201"}},
               "duplicar-configuracoes.png", 900, 500, false);
}
VEXA_FOTO(TabelaContabil, 500);

} // namespace
