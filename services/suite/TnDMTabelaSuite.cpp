#include "TnDMTabelaSuite.h"

#include "TnClientDataSet.h"

void TnDMTabelaSuite::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                       const TnConjuntoModulos &modulos) const
{
    if (NomeClasse().startsWith(QLatin1Char('T')))
        TnDMTabela::GerarPrincAction(lista, onExecute, modulos);
}

void TnDMTabelaSuite::CriarForm()
{
    TnDMTabela::CriarForm();
    if (!nClientDataSet()->Active())
        Abrir();
}
