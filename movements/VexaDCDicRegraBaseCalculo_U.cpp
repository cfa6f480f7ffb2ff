#include "VexaDCDicRegraBaseCalculo_U.h"

#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnDMRegraBaseCalculo.h"
#include "TnField.h"

VEXA_REGISTRAR_CLASSE(TVexaDCDicRegraBaseCalculo);

void TVexaDCDicRegraBaseCalculo::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                                  const TnConjuntoModulos &modulos) const
{
    TVexaDCDicionario::GerarPrincAction(lista, onExecute, modulos);
    GerarAcao(lista, onExecute, modulos, QStringLiteral("Regras para Base de Cálculo Patrimonial"));
}

void TVexaDCDicRegraBaseCalculo::DataModuleCreate()
{
    TVexaDCDicionario::DataModuleCreate();
    Caption = QStringLiteral("Regra para Base de Cálculo Patrimonial");
    AdicionarCampo(QStringLiteral("DICIONARIO"), 100, QStringLiteral("Dicionário"));
}

void TVexaDCDicRegraBaseCalculo::ProcessarLista()
{
    TnClientDataSet *ds = nClientDataSet();
    ds->DisableControls();
    struct THabilitar {
        TnClientDataSet *ds;
        ~THabilitar() { ds->EnableControls(); }
    } habilitar{ds};
    const TnDMRegraBaseCalculo regras;
    ds->IniciarCarga();
    for (int i = 0; i < regras.cdsVarPat()->FieldCount(); ++i)
        ds->CarregarLinha({regras.cdsVarPat()->Fields(i)->FieldName()});
    ds->FinalizarCarga();
}
