#include "VexaDCDicComplementoHistCtb_U.h"

#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "VexaComplementoHistorico.h"

VEXA_REGISTRAR_CLASSE(TVexaDCDicComplementoHistCtb);

TVexaDCDicComplementoHistCtb::TVexaDCDicComplementoHistCtb() : FVarComplemento(std::make_unique<TnClientDataSet>())
{
    FVarComplemento->setObjectName(QStringLiteral("cdsVarComplemento"));
    for (const auto &v : NcomplementoHistorico::VariaveisComplemento())
        FVarComplemento->AddField(v.Nome, ftString, 100, fkCalculated)->SetDisplayLabel(v.Descricao);
}

TVexaDCDicComplementoHistCtb::~TVexaDCDicComplementoHistCtb() = default;

void TVexaDCDicComplementoHistCtb::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                                    const TnConjuntoModulos &modulos) const
{
    TVexaDCDicionario::GerarPrincAction(lista, onExecute, modulos);
    GerarAcao(lista, onExecute, modulos, QStringLiteral("Complemento"));
}

void TVexaDCDicComplementoHistCtb::DataModuleCreate()
{
    TVexaDCDicionario::DataModuleCreate();
    Caption = QStringLiteral("Complemento Histórico Contábil");
    AdicionarCampo(QStringLiteral("DICIONARIO"), 100, QStringLiteral("Dicionário"));
    AdicionarCampo(QStringLiteral("DESCRICAODIC"), 500, QStringLiteral("Descrição"));
}

void TVexaDCDicComplementoHistCtb::ProcessarLista()
{
    TnClientDataSet *ds = nClientDataSet();
    ds->DisableControls();
    ds->IniciarCarga();
    for (int i = 0; i < FVarComplemento->FieldCount(); ++i) {
        const TnField *f = FVarComplemento->Fields(i);
        ds->CarregarLinha(
            {QVariant(QLatin1Char('[') + f->FieldName() + QLatin1Char(']')), QVariant(f->DisplayLabel())});
    }
    ds->FinalizarCarga();
    ds->EnableControls();
}
