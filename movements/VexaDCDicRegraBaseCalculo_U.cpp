/*
 * Loads one row per field name of the variable set that a fresh TnDMRegraBaseCalculo exposes
 * through cdsVarPat, keeping that set's field order.
 */
#include "VexaDCDicRegraBaseCalculo_U.h"

#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnDMRegraBaseCalculo.h"
#include "TnField.h"

VEXA_REGISTRAR_CLASSE(TVexaDCDicRegraBaseCalculo);

TVexaDCDicRegraBaseCalculo::TVexaDCDicRegraBaseCalculo(QObject *parent)
    : TVexaDCDicionario(QStringLiteral("Regra para Base de Cálculo Patrimonial"),
                        QStringLiteral("Regras para Base de Cálculo Patrimonial"),
                        {{.Nome = QStringLiteral("DICIONARIO"), .Tamanho = 100, .Rotulo = QStringLiteral("Dicionário")}},
                        parent)
{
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
