/*
 * Registers the cost-centre ledger and builds it on the allocation ledger, keyed by
 * CODIGOCENTROCUSTO. It offers the ledger-account breakdown and uses the base list of line types.
 */
#include "VexaDPGerarRazaoCentroCusto_U.h"

#include "TnDeclaracaoProcesso.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPGerarRazaoCentroCusto);

// Parametro "CentroCusto" gives the selection parameter the alias pCentroCusto, and Dicionario is
// its lookup field. Ordem 80 and Separador go to the action declared under the Relatórios
// category.
TVexaDPGerarRazaoCentroCusto::TVexaDPGerarRazaoCentroCusto(QObject *parent)
    : TVexaDPGerarRazaoAlocacao({.Caption = QStringLiteral("Razão por Centro de Custo"),
                                 .Parametro = QStringLiteral("CentroCusto"),
                                 .Dicionario = QStringLiteral("CODIGOCENTROCUSTO"),
                                 .RelacConta = true,
                                 .ListaTipos = ListaTiposBase,
                                 .Acao = {.Categoria = QStringLiteral("Relatórios"),
                                          .Caption = QStringLiteral("Razão por Centro de Custo"),
                                          .Ordem = 80,
                                          .Separador = true}},
                                parent)
{
}
