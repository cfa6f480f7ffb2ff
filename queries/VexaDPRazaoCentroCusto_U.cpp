/*
 * Registers the ledger grouped by cost centre: the constructor hands the shared ledger its panel
 * texts and menu order, and ValidarDado decides after the base checks whether account detail lines
 * are added.
 */
#include "VexaDPRazaoCentroCusto_U.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPRazaoCentroCusto);

TVexaDPRazaoCentroCusto::TVexaDPRazaoCentroCusto(QObject *parent)
    : TVexaDPRazao({.Caption = QStringLiteral("Gerar Razão por Centro de Custo"),
                    .DicionarioTabela = QStringLiteral("CODIGOCENTROCUSTO"),
                    .DicaTipoEncargo = QStringLiteral("Selecione o tipo do encargo a ser exibido"),
                    .Ordem = 20},
                   parent)
{
    FDetalharConta = true;
}

void TVexaDPRazaoCentroCusto::ValidarDado()
{
    TVexaDPRazao::ValidarDado();
    // Only "1" keeps the detail lines; any other value, empty included, turns them off.
    FDetalharConta = FParams.pRelacionarConta == QLatin1String("1");
}
