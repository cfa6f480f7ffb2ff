/*
 * Registers the physical location charge balance. It gives the shared base its caption and a
 * pLFisico code parameter looked up through CODIGOLOCALFISICO; the base then also offers the
 * ledger account detail.
 */
#include "VexaDPGerarSaldoEncargoLFisico_U.h"

#include "TnDeclaracaoProcesso.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPGerarSaldoEncargoLFisico);

TVexaDPGerarSaldoEncargoLFisico::TVexaDPGerarSaldoEncargoLFisico(QObject *parent)
    : TVexaDPGerarSaldoEncargo({.Caption = QStringLiteral("Gerar Saldo Encargo Local Físico"),
                                .ParametroCodigo = QStringLiteral("pLFisico"),
                                .DicionarioCodigo = QStringLiteral("CODIGOLOCALFISICO"),
                                .DicaCodigo = QStringLiteral("Informe o filtro de local físico inclusion, quando o local físico = Sintético são inclusos seus subordinados")},
                               parent)
{
}
