#include "TLanzaDMCfgPlanoEspec.h"

TLanzaDMCfgPlanoEspec::TLanzaDMCfgPlanoEspec(QObject *parent)
    : TnDMTabelaSuite({.Tabela = QStringLiteral("CFGPLANOESPEC"),
                       .Caption = QStringLiteral("Configuração do Plano de Contas"),
                       .Selecao = QStringLiteral("CodigoEmpresa"),
                       .Categoria = QStringLiteral("20 Cadastros\\92 Contabilidade"),
                       .Ordem = 20,
                       .Requeridos = {QStringLiteral("CODIGOEMPRESA")}},
                      parent)
{
}

VEXA_REGISTRAR_SUITE(TLanzaDMCfgPlanoEspec);
