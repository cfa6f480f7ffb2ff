/*
 * Declares the grid of merge links. Rows are ordered by CODIGOAGLUTINACAO, and keys cannot be
 * changed once stored.
 */
#include "VexaDMPATAGLUTINACAO_U.h"

// The extra index orders rows by CODIGOAGLUTINACAO and is named after the merged asset and the
// merge date. The action is offered under "30 Movimentação" with no menu entry.
TVexaDMPATAGLUTINACAO::TVexaDMPATAGLUTINACAO(QObject *parent)
    : TnDMTabela(
          {.Tabela = QStringLiteral("PATAGLUTINACAO"),
           .Caption = QStringLiteral("Aglutinação"),
           .TipoObjeto = 2,
           .TipoForm = ntfConGrid,
           .Ordem = QStringLiteral("CODIGOAGLUTINACAO"),
           .Indices = {{QStringLiteral("CODIGOBEM,DATAAGLUTINACAO"), QStringLiteral("CODIGOAGLUTINACAO")}},
           .PodeAlterarChave = false,
           .Acoes = {{.Categoria = QStringLiteral("30 Movimentação"),
                      .Caption = QStringLiteral("Aglutinação"),
                      .Ordem = 10,
                      .Menu = false,
                      .Direito = false}},
           .Campos = {{.Campo = QStringLiteral("CODIGOAGLUTINACAO"), .Rotulo = QStringLiteral("Código da Aglutinação")},
                      {.Campo = QStringLiteral("CODIGOBEM"),
                       .Rotulo = QStringLiteral("Chave do Lançamento Aglutinador")},
                      {.Campo = QStringLiteral("CODIGOBEMAGLUTINADO"),
                       .Rotulo = QStringLiteral("Chave do Lançamento Aglutinado")},
                      {.Campo = QStringLiteral("DATAAGLUTINACAO"), .Rotulo = QStringLiteral("Data da Aglutinação")}}},
          parent)
{
}

// Registers the module by class name.
VEXA_REGISTRAR_CLASSE(TVexaDMPATAGLUTINACAO);
