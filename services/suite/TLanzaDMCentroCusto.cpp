/*
 * Maintains CENTROCUSTO with a selection on CodigoEmpresa, paired with the lookup
 * CorvoDCCentroCusto, with TIPOCENTROCUSTO defaulting to 2, offered as a choice list on creation
 * and limited to 1 or 2 on validation.
 */
#include "TLanzaDMCentroCusto.h"

#include "TnDefinicaoCampo.h"

TLanzaDMCentroCusto::TLanzaDMCentroCusto(QObject *parent)
    : TnDMTabelaSuite({.Tabela = QStringLiteral("CENTROCUSTO"),
                       .Caption = QStringLiteral("Centro de Custos"),
                       .Selecao = QStringLiteral("CodigoEmpresa"),
                       .Parceiro = QStringLiteral("CorvoDCCentroCusto"),
                       .Acoes = {{.Categoria = QStringLiteral("20 Cadastros\\40 Centro de Custos"),
                                  .Caption = QStringLiteral("Centro de Custos"),
                                  .Ordem = 10}},
                       .Campos = {{.Campo = QStringLiteral("TIPOCENTROCUSTO"), .Padrao = 2}}},
                      parent)
{
}

void TLanzaDMCentroCusto::DataModuleCreate()
{
    TnDMTabelaSuite::DataModuleCreate();
    // Set once the base creation has run; the list shows 1 as Sintético and 2 as Analítico.
    Definir(QStringLiteral("TIPOCENTROCUSTO")).Lista = QStringLiteral("Sintético=1;Analítico=2");
}

void TLanzaDMCentroCusto::ValidarDado()
{
    TnDMTabelaSuite::ValidarDado();
    // Compared as integers, unlike the "0"/"1" string flags of other modules; a value such as 0 or
    // 3 fails with this message.
    ExigirUmDe(QStringLiteral("TIPOCENTROCUSTO"), {1, 2},
               QStringLiteral("Tipo de centro de custo inválido: 1 (sintético) ou 2 (analítico)."));
}

VEXA_REGISTRAR_SUITE(TLanzaDMCentroCusto);
