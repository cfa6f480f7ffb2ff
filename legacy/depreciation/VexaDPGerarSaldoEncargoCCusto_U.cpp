/*
 * Registers the cost centre charge balance. It gives the shared base its caption and a pCCusto
 * code parameter looked up through CODIGOCENTROCUSTO, and with that alias the base also offers the
 * ledger account detail.
 */
#include "VexaDPGerarSaldoEncargoCCusto_U.h"

#include "TnDeclaracaoProcesso.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPGerarSaldoEncargoCCusto);

TVexaDPGerarSaldoEncargoCCusto::TVexaDPGerarSaldoEncargoCCusto(QObject *parent)
    : TVexaDPGerarSaldoEncargo({.Caption = QStringLiteral("Gerar Saldo Encargo Centro de Custo"),
                                .ParametroCodigo = QStringLiteral("pCCusto"),
                                .DicionarioCodigo = QStringLiteral("CODIGOCENTROCUSTO"),
                                .DicaCodigo = QStringLiteral("Informe o filtro de centro de custo inclusion, quando o centro de custo = Sintético são inclusos seus subordinados")},
                               parent)
{
}
