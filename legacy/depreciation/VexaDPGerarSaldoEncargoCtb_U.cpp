/*
 * Registers the ledger account charge balance. It gives the shared base its caption and the
 * pContaCtb code parameter looked up through CONTACTB; with that alias the base declares no
 * account detail.
 */
#include "VexaDPGerarSaldoEncargoCtb_U.h"

#include "TnDeclaracaoProcesso.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPGerarSaldoEncargoCtb);

TVexaDPGerarSaldoEncargoCtb::TVexaDPGerarSaldoEncargoCtb(QObject *parent)
    : TVexaDPGerarSaldoEncargo({.Caption = QStringLiteral("Gerar Saldo Encargo Conta Contábil"),
                                .ParametroCodigo = QStringLiteral("pContaCtb"),
                                .DicionarioCodigo = QStringLiteral("CONTACTB"),
                                .DicaCodigo = QStringLiteral("Informe o filtro de contas inclusion, quando a conta = Sintética são inclusas suas subordinadas")},
                               parent)
{
}
