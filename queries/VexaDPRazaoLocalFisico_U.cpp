/*
 * Registers the ledger grouped by physical location: the constructor hands the shared ledger its
 * panel texts and menu order, and ValidarDado decides after the base checks whether account detail
 * lines follow each group line.
 */
#include "VexaDPRazaoLocalFisico_U.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPRazaoLocalFisico);

TVexaDPRazaoLocalFisico::TVexaDPRazaoLocalFisico(QObject *parent)
    : TVexaDPRazao({.Caption = QStringLiteral("Gerar Razão por Local Físico"),
                    .DicionarioTabela = QStringLiteral("CODIGOLOCALFISICO"),
                    .DicaDataFinal = QStringLiteral("Informe a data final do filtro"),
                    .DicaTipoEncargo = QStringLiteral("Selecione o tipo de encargo a ser exibido"),
                    .Ordem = 30},
                   parent)
{
    // Detail lines stay on until ValidarDado replaces this with the user's choice.
    FDetalharConta = true;
}

void TVexaDPRazaoLocalFisico::ValidarDado()
{
    TVexaDPRazao::ValidarDado();
    FDetalharConta = FParams.pRelacionarConta == QLatin1String("1");
}
