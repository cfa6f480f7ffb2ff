/*
 * Registers the physical-location ledger and builds it on the same allocation ledger as the
 * cost-centre one, keyed by CODIGOLOCALFISICO. It offers the breakdown and uses the base line
 * types.
 */
#include "VexaDPGerarRazaoLocalFisico_U.h"

#include "TnDeclaracaoProcesso.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPGerarRazaoLocalFisico);

// Unlike the cost-centre ledger, its action sets no Separador, and its action caption is shorter
// than the window caption.
TVexaDPGerarRazaoLocalFisico::TVexaDPGerarRazaoLocalFisico(QObject *parent)
    : TVexaDPGerarRazaoAlocacao({.Caption = QStringLiteral("Razão por Local Físico"),
                                 .Parametro = QStringLiteral("LocalFisico"),
                                 .Dicionario = QStringLiteral("CODIGOLOCALFISICO"),
                                 .RelacConta = true,
                                 .ListaTipos = ListaTiposBase,
                                 .Acao = {.Categoria = QStringLiteral("Relatórios"),
                                          .Caption = QStringLiteral("Razão Local Físico"),
                                          .Ordem = 90}},
                                parent)
{
}
