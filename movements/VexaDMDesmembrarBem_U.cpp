/*
 * Declares the PATBEM asset table for the split by quantity. The constructor hands the base table
 * class the table, columns, order and company selection, one action per module (with no menu entry
 * and no right check), and definitions for five fields. The registration line at the end makes the
 * class creatable by its name.
 */
#include "VexaDMDesmembrarBem_U.h"

#include "TnDefinicaoCampo.h"

// Rows are scoped to a company through the CodigoEmpresa selection. NUMEROBEM and ADICAO are
// listed in Colunas but have no entry in Campos.
TVexaDMDesmembrarBem::TVexaDMDesmembrarBem(QObject *parent)
    : TnDMTabela({.Tabela = QStringLiteral("PATBEM"),
                  .Caption = QStringLiteral("Pela Quantidade"),
                  .Selecao = QStringLiteral("CodigoEmpresa"),
                  .Colunas = QStringLiteral("CODIGOBEM;CODIGOEMPRESA;NUMEROBEM;ADICAO;QUANTIDADE;VALOR;DESCRISAO"),
                  .Ordem = QStringLiteral("CODIGOBEM"),
                  .Acoes = Nmenu::UmaPorModulo({.Categoria = QStringLiteral("Utilitários\\108 Desmembramento"),
                                                .Caption = QStringLiteral("Pela Quantidade"),
                                                .Ordem = 10,
                                                .Menu = false,
                                                .Direito = false}),
                  .Campos = {{.Campo = QStringLiteral("CODIGOBEM"), .Rotulo = QStringLiteral("Código Bem")},
                             {.Campo = QStringLiteral("CODIGOEMPRESA"),
                              .Visivel = false,
                              .Ajustar =
                                  [](TnDefinicaoCampo &d) {
                                      // The hidden company code still carries a restriction: a row
                                      // whose CODIGOEMPRESA is not above 0 is refused, with the
                                      // message below.
                                      d.Restricao = QStringLiteral("MAIORQUE(CODIGOEMPRESA, 0)");
                                      d.MensagemRestricao = QStringLiteral("Código da empresa inválido!");
                                  }},
                             {.Campo = QStringLiteral("DESCRISAO"), .Rotulo = QStringLiteral("Descrição")},
                             {.Campo = QStringLiteral("QUANTIDADE"), .Rotulo = QStringLiteral("Quantidade")},
                             {.Campo = QStringLiteral("VALOR"), .Rotulo = QStringLiteral("Valor")}}},
                 parent)
{
}

// The registration is what lets the module be created from the class name that the menu and
// actions use.
VEXA_REGISTRAR_CLASSE(TVexaDMDesmembrarBem);
