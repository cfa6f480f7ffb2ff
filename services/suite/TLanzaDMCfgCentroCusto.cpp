#include "TLanzaDMCfgCentroCusto.h"

TLanzaDMCfgCentroCusto::TLanzaDMCfgCentroCusto(QObject *parent)
    : TnDMTabelaSuite({.Tabela = QStringLiteral("CFGCENTROCUSTO"),
                       .Caption = QStringLiteral("Configuração do Centro de Custos"),
                       .Selecao = QStringLiteral("CodigoEmpresa"),
                       .Categoria = QStringLiteral("20 Cadastros\\40 Centro de Custos"),
                       .Ordem = 20,
                       .Requeridos = {QStringLiteral("CODIGOEMPRESA")}},
                      parent)
{
}

VEXA_REGISTRAR_SUITE(TLanzaDMCfgCentroCusto);
