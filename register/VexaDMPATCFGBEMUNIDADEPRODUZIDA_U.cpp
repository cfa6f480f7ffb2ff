/*
 * Declares the register of units produced under one asset configuration per period, kept in table
 * PATCFGBEMUNIDADEPRODUZIDA and ordered by its own code, whose key cannot be changed once saved.
 * The constructor only hands the table's description to TnDMTabela. A generator fills the row
 * code, and the period field uses the date dictionary. Its one action sits under category "Pat
 * 2.0" with Menu and Direito off. The macro at the end registers the class.
 */
#include "VexaDMPATCFGBEMUNIDADEPRODUZIDA_U.h"

TVexaDMPATCFGBEMUNIDADEPRODUZIDA::TVexaDMPATCFGBEMUNIDADEPRODUZIDA(QObject *parent)
    : TnDMTabela({.Tabela = QStringLiteral("PATCFGBEMUNIDADEPRODUZIDA"),
                  .Caption = QStringLiteral("Unidades Produzidas por Bem"),
                  .Parceiro = QStringLiteral("VexaDCPATCFGBEMUNIDADEPRODUZIDA"),
                  .Ordem = QStringLiteral("CODIGOCFGBEMUNIDADEPRODUZIDA"),
                  .PodeAlterarChave = false,
                  .Acoes = {{.Categoria = QStringLiteral("Pat 2.0"),
                             .Caption = QStringLiteral("Unidades Produzidas por Bem"),
                             .Ordem = 3,
                             .Menu = false,
                             .Direito = false}},
                  .Campos = {{.Campo = QStringLiteral("CODIGOCFGBEMUNIDADEPRODUZIDA"),
                              .PadraoGerador = QStringLiteral("GEN_CODIGOCFGUNIDADEPRODUZIDA")},
                             {.Campo = QStringLiteral("CODIGOCFGBEM"), .Rotulo = QStringLiteral("Código Configuração")},
                             {.Campo = QStringLiteral("DATACFG"),
                              .Rotulo = QStringLiteral("Período"),
                              .Dicionario = QStringLiteral("DICDATA")},
                             {.Campo = QStringLiteral("UNIDADESPRODUZIDAS"),
                              .Rotulo = QStringLiteral("Unidades Produzidas")}}},
                 parent)
{
}

VEXA_REGISTRAR_CLASSE(TVexaDMPATCFGBEMUNIDADEPRODUZIDA);
