/*
 * Declares the cost-centre lookup over CENTROCUSTO, with a selection on CodigoEmpresa, paired with
 * LanzaDMCentroCusto, the name under which TLanzaDMCentroCusto is also registered.
 */
#include "TCorvoDCCentroCusto.h"

TCorvoDCCentroCusto::TCorvoDCCentroCusto(QObject *parent)
    : TnDMTabelaSuite({.Tabela = QStringLiteral("CENTROCUSTO"),
                       .Caption = QStringLiteral("Centros de Custo"),
                       .TipoObjeto = 2,
                       .Selecao = QStringLiteral("CodigoEmpresa"),
                       .Parceiro = QStringLiteral("LanzaDMCentroCusto")},
                      parent)
{
}

VEXA_REGISTRAR_SUITE(TCorvoDCCentroCusto);
