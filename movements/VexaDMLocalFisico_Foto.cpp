// Screenshots of the location chart on a location of the demo's first group,
// and of its masks.

#include "Nfotos.h"
#include "TnClientDataSet.h"
#include "TnFormModelo.h"

namespace
{

void PlanoLocalFisico(TnFotos &f)
{
    if (std::unique_ptr<QWidget> janela = f.JanelaModulo(QStringLiteral("TVexaDMLocalFisico"), 900, 560)) {
        if (auto *modelo = janela->findChild<TnFormModelo *>()) {
            modelo->DataSet()->Locate(QStringLiteral("CLASSIFLOCALFISICO"), QStringLiteral("1.01.003"));
            modelo->Ler();
        }
        f.Salvar(janela.get(), QStringLiteral("local-fisico.png"));
    }
    if (std::unique_ptr<QWidget> janela = f.JanelaModulo(QStringLiteral("TVexaDMCfgLocalFisico"), 700, 520))
        f.Salvar(janela.get(), QStringLiteral("local-fisico-mascaras.png"));
}
VEXA_FOTO(PlanoLocalFisico, 3300);

} // namespace
