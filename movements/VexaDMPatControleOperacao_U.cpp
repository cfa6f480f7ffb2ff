/*
 * Declares the table module for PATCONTROLEOPERACAO. It is a grid form ordered by
 * CODIGOCONTROLEOPERACAO, and DATAOPERACAO uses the DICDATA dictionary. Its action sits under
 * Cadastros with no menu entry and no rights check, and the macro registers the class by name.
 */
#include "VexaDMPatControleOperacao_U.h"

TVexaDMPatControleOperacao::TVexaDMPatControleOperacao(QObject *parent)
    : TnDMTabela({.Tabela = QStringLiteral("PATCONTROLEOPERACAO"),
                  .Caption = QStringLiteral("Controle Operação"),
                  .TipoForm = ntfConGrid,
                  .Ordem = QStringLiteral("CODIGOCONTROLEOPERACAO"),
                  .Acoes = {{.Categoria = QStringLiteral("Cadastros"),
                             .Caption = QStringLiteral("Controle Operação"),
                             .Menu = false,
                             .Direito = false}},
                  .Campos = {{.Campo = QStringLiteral("DATAOPERACAO"), .Dicionario = QStringLiteral("DICDATA")}}},
                 parent)
{
}

VEXA_REGISTRAR_CLASSE(TVexaDMPatControleOperacao);
