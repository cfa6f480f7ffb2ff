// Screenshot of the users' rights: the grid of the rights held, user by user,
// with the user and action choosers of the row being edited.

#include "Nfotos.h"

namespace
{

void DireitosUsuarios(TnFotos &f)
{
    if (std::unique_ptr<QWidget> janela = f.JanelaModulo(QStringLiteral("TCorvoDMUsuarioDireito"), 1000, 620))
        f.Salvar(janela.get(), QStringLiteral("direitos-usuarios.png"));
    else
        ++f.Falhas;
}
VEXA_FOTO(DireitosUsuarios, 1950);

} // namespace
