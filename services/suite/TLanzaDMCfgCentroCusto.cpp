/*
 * Declares the cost-centre configuration over CFGCENTROCUSTO, with a selection on CodigoEmpresa
 * and no partner; TnDMTabelaSuite captions its MASCGRUPO1 to MASCGRUPO9 columns as "Máscara do
 * Grupo 1" to 9.
 */
#include "TLanzaDMCfgCentroCusto.h"

TLanzaDMCfgCentroCusto::TLanzaDMCfgCentroCusto(QObject *parent)
    : TnDMTabelaSuite({.Tabela = QStringLiteral("CFGCENTROCUSTO"),
                       .Caption = QStringLiteral("Configuração do Centro de Custos"),
                       .Selecao = QStringLiteral("CodigoEmpresa"),
                       .Acoes = {{.Categoria = QStringLiteral("20 Cadastros\\40 Centro de Custos"),
                                  .Caption = QStringLiteral("Configuração do Centro de Custos"),
                                  .Ordem = 20}}},
                      parent)
{
}

VEXA_REGISTRAR_SUITE(TLanzaDMCfgCentroCusto);
