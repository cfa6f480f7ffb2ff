#include "VexaLancamento.h"

#include <cmath>

TVexaLancamento &TGrupoLancamento::Add(TVexaLancamento lancamento)
{
    if (FQuantidade % Bloco == 0 && size_t(FQuantidade / Bloco) == FBlocos.size()) {
        FBlocos.push_back(std::make_unique<std::vector<TVexaLancamento>>());
        FBlocos.back()->reserve(Bloco);
    }
    std::vector<TVexaLancamento> &bloco = *FBlocos[size_t(FQuantidade / Bloco)];
    bloco.push_back(std::move(lancamento));
    ++FQuantidade;
    return bloco.back();
}

void TGrupoLancamento::Limpar()
{
    FBlocos.clear();
    FQuantidade = 0;
}

bool TGrupoLancamento::PossuiDiferenca() const
{
    qint64 debitos = 0, creditos = 0;
    for (const TVexaLancamento &l : *this) {
        const qint64 centavos = std::llround(l.Valor * 100.0);
        if (l.ContaCtbDeb != 0)
            debitos += centavos;
        if (l.ContaCtbCred != 0)
            creditos += centavos;
    }
    return debitos != creditos;
}
