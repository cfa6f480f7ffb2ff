/*
 * Appends entries and checks the balance: each value, rounded to whole cents, counts as a debit
 * when its debit account is set and as a credit when its credit account is set.
 */
#include "VexaLancamento.h"

#include <cmath>

TVexaLancamento &TGrupoLancamento::Add(TVexaLancamento lancamento)
{
    FLancamentos.push_back(std::move(lancamento));
    return FLancamentos.back();
}

bool TGrupoLancamento::PossuiDiferenca() const
{
    qint64 debitos = 0, creditos = 0;
    for (const TVexaLancamento &l : FLancamentos) {
        const qint64 centavos = std::llround(l.Valor * 100.0);
        if (l.ContaCtbDeb != 0)
            debitos += centavos;
        if (l.ContaCtbCred != 0)
            creditos += centavos;
    }
    return debitos != creditos;
}
