/*
 * Fills the lookup of history-complement placeholders from the complement module's variable list.
 * The constructor turns each variable into a calculated column of a private in-memory data set, so
 * its fields carry each variable's name and description. ProcessarLista then walks those fields in
 * order and loads one row per placeholder into the lookup's own table, with the name wrapped in
 * brackets.
 */
#include "VexaDCDicComplementoHistCtb_U.h"

#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "VexaComplementoHistorico.h"

VEXA_REGISTRAR_CLASSE(TVexaDCDicComplementoHistCtb);

TVexaDCDicComplementoHistCtb::TVexaDCDicComplementoHistCtb(QObject *parent)
    : TVexaDCDicionario(QStringLiteral("Complemento Histórico Contábil"), QStringLiteral("Complemento"),
                        {{.Nome = QStringLiteral("DICIONARIO"), .Tamanho = 100, .Rotulo = QStringLiteral("Dicionário")},
                         {.Nome = QStringLiteral("DESCRICAODIC"), .Tamanho = 500, .Rotulo = QStringLiteral("Descrição")}},
                        parent),
      FVarComplemento(std::make_unique<TnClientDataSet>())
{
    FVarComplemento->setObjectName(QStringLiteral("cdsVarComplemento"));
    QList<TnColunaResultado> colunas;
    // One column per variable, in the order VariaveisComplemento gives them, with the variable's
    // description as the column label.
    for (const auto &v : NcomplementoHistorico::VariaveisComplemento())
        colunas.append({.Nome = v.Nome, .Tamanho = 100, .Rotulo = v.Descricao, .Calculo = fkCalculated});
    FVarComplemento->DefinirColunas(colunas);
}

TVexaDCDicComplementoHistCtb::~TVexaDCDicComplementoHistCtb() = default;

void TVexaDCDicComplementoHistCtb::ProcessarLista()
{
    TnClientDataSet *ds = nClientDataSet();
    ds->DisableControls();
    ds->IniciarCarga();
    for (int i = 0; i < FVarComplemento->FieldCount(); ++i) {
        const TnField *f = FVarComplemento->Fields(i);
        // A variable named X becomes the row "[X]", with its description as the second value.
        ds->CarregarLinha(
            {QVariant(QLatin1Char('[') + f->FieldName() + QLatin1Char(']')), QVariant(f->DisplayLabel())});
    }
    ds->FinalizarCarga();
    ds->EnableControls();
}
