// Screenshots of the group chart on "Veículos Leves", on the page of its detail
// fields, and of the group masks.

#include "Nfotos.h"
#include "TnClientDataSet.h"
#include "TnFormModelo.h"

namespace
{

void FotosGrupos(TnFotos &f)
{
    if (std::unique_ptr<QWidget> janela = f.JanelaModulo(QStringLiteral("TVexaDMPatGrupo"), 900, 560)) {
        if (auto *modelo = janela->findChild<TnFormModelo *>()) {
            modelo->DataSet()->Locate(QStringLiteral("CLASSIFICACAO"), QStringLiteral("3.01"));
            modelo->Ler();
            if (TnPaginaModelo *detalhes = modelo->PaginaPorTitulo(QStringLiteral("Grupo/Família - Detalhes Adicionais")))
                for (size_t i = 0; i < modelo->Paginas().size(); ++i)
                    if (modelo->Paginas()[i].get() == detalhes)
                        modelo->SetPaginaAtual(int(i));
        }
        f.Salvar(janela.get(), QStringLiteral("grupos.png"));
    }
    if (std::unique_ptr<QWidget> janela = f.JanelaModulo(QStringLiteral("TVexaDMPatCfgGrupo"), 700, 520))
        f.Salvar(janela.get(), QStringLiteral("grupos-mascaras.png"));
}
VEXA_FOTO(FotosGrupos, 3301);

} // namespace
