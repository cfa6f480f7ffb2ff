/*
 * Declares the chart configuration over CFGPLANOESPEC, with a selection on CodigoEmpresa and no
 * partner; TnDMTabelaSuite captions its MASCGRUPO1 to MASCGRUPO9 columns as "Máscara do Grupo 1"
 * to 9.
 */
#include "TLanzaDMCfgPlanoEspec.h"

TLanzaDMCfgPlanoEspec::TLanzaDMCfgPlanoEspec(QObject *parent)
    : TnDMTabelaSuite({.Tabela = QStringLiteral("CFGPLANOESPEC"),
                       .Caption = QStringLiteral("Configuração do Plano de Contas"),
                       .Selecao = QStringLiteral("CodigoEmpresa"),
                       .Acoes = {{.Categoria = QStringLiteral("20 Cadastros\\92 Contabilidade"),
                                  .Caption = QStringLiteral("Configuração do Plano de Contas"),
                                  .Ordem = 20}}},
                      parent)
{
}

VEXA_REGISTRAR_SUITE(TLanzaDMCfgPlanoEspec);
