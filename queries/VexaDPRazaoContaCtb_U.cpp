/*
 * Registers the ledger grouped by ledger account, whose panel asks for the hidden balances-only
 * switch (SomenteSaldos) in place of the account-detail one; Executar turns that switch into the
 * flag the shared run reads.
 */
#include "VexaDPRazaoContaCtb_U.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPRazaoContaCtb);

TVexaDPRazaoContaCtb::TVexaDPRazaoContaCtb(QObject *parent)
    : TVexaDPRazao({.Caption = QStringLiteral("Gerar Razão por Conta Contábil"),
                    .CaptionEmpresa = QStringLiteral("Empresa"),
                    .DicionarioTabela = QStringLiteral("CONTACTBIMOB"),
                    .DicaDataFinal = QStringLiteral("Informe a data final do filtro"),
                    .DicaTipoEncargo = QStringLiteral("Selecione o tipo de encargo a ser exibido"),
                    .SomenteSaldos = true,
                    .Ordem = 10},
                   parent)
{
}

void TVexaDPRazaoContaCtb::Executar()
{
    // Set before the base run, which skips the movement and charge lines when the flag is on; any
    // value but "1" lists them.
    FGerarSomenteSaldos = FParams.pListarSomenteSaldos == QLatin1String("1");
    TVexaDPRazao::Executar();
}
