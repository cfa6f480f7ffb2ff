// Screenshot of the users' posting windows of every company (in the Vandra
// edition, as the area posting accounts pictured after it).

#include "Nfotos.h"
#include "Nmodos.h"

namespace
{

void LimitesLancamentosUsuarios(TnFotos &f)
{
    Nmodos::TnGuardaModos guarda;
    Nmodos::DefinirFlag(TnFlagModo::Vandra, true);
    if (std::unique_ptr<QWidget> janela = f.JanelaModulo(QStringLiteral("TVexaDCRelacaoLimiteUsuario"), 1000, 620))
        f.Salvar(janela.get(), QStringLiteral("limites-lancamentos-usuarios.png"));
}
VEXA_FOTO(LimitesLancamentosUsuarios, 1900);

} // namespace
