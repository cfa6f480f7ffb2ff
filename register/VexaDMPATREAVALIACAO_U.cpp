/*
 * Declares the PATREAVALIACAO table to TnDMTabela as a grid form with a fixed key and one action
 * under "01 Cadastros\Consultas" with Menu and Direito off. Rows are ordered by configuration and
 * then by date. The class adds nothing beyond this declaration.
 */
#include "VexaDMPATREAVALIACAO_U.h"

// The order CODIGOCFGBEM;DATA keeps each configuration's changes together and sorted by DATA, so
// its VALORANTIGO and VALORNOVO values read in sequence.
TVexaDMPATREAVALIACAO::TVexaDMPATREAVALIACAO(QObject *parent)
    : TnDMTabela(
          {.Tabela = QStringLiteral("PATREAVALIACAO"),
           .Caption = QStringLiteral("Alteração Valor Residual"),
           .TipoObjeto = 2,
           .TipoForm = ntfConGrid,
           .Ordem = QStringLiteral("CODIGOCFGBEM;DATA"),
           .PodeAlterarChave = false,
           .Acoes = {{.Categoria = QStringLiteral("01 Cadastros\\Consultas"),
                      .Caption = QStringLiteral("Alteração Valor Residual"),
                      .Menu = false,
                      .Direito = false}},
           .Campos = {{.Campo = QStringLiteral("CODIGOREAVALIACAO"), .Rotulo = QStringLiteral("Código Reavaliação")},
                      {.Campo = QStringLiteral("CODIGOCFGBEM"), .Rotulo = QStringLiteral("Codigo Configuração Bem")},
                      {.Campo = QStringLiteral("DATA"), .Rotulo = QStringLiteral("Data da Reavaliação")},
                      {.Campo = QStringLiteral("VALORANTIGO"), .Rotulo = QStringLiteral("Valor Antigo")},
                      {.Campo = QStringLiteral("VALORNOVO"), .Rotulo = QStringLiteral("Valor Novo")},
                      {.Campo = QStringLiteral("VALORRESIDUALENCARGO"),
                       .Rotulo = QStringLiteral("Valor Residual Encargo")}}},
          parent)
{
}

VEXA_REGISTRAR_CLASSE(TVexaDMPATREAVALIACAO);
