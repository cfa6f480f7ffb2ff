#include "VexaDireitoUsuario_U.h"

#include "Nmenu.h"
#include "TMurzaPermissoes.h"

namespace VexaDireitoUsuario_U {

namespace {
int &Carregamentos()
{
    static int n = 0;
    return n;
}
} // namespace

void VexaDoGerarPrincAction(TnActionList &lista)
{
    TMurzaPermissoes::MurzaDoGerarPrincAction(lista);
}

void Inicializar()
{
    if (Carregamentos()++ == 0)
        Nmenu::SetOnGerarPrincActionMod(12, VexaDoGerarPrincAction);
}

void Finalizar()
{
    // The hook is code of this library: once the library is gone it must not be
    // called, so the last unload takes it away (unless another took its place).
    if (--Carregamentos() > 0)
        return;
    const auto gancho = Nmenu::OnGerarPrincActionMod(12);
    if (const auto *f = gancho.target<void (*)(TnActionList &)>(); f && *f == &VexaDoGerarPrincAction)
        Nmenu::SetOnGerarPrincActionMod(12, {});
}

namespace {
const struct TUnidade {
    TUnidade() { Inicializar(); }
    ~TUnidade() { Finalizar(); }
} unidade;
} // namespace

} // namespace VexaDireitoUsuario_U
