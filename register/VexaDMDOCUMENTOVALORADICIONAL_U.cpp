/*
 * Declares the grid of a fiscal document's additional values, one row per kind. The grid is
 * selected by CODIGODOCUMENTOFISCAL and ordered by document and then kind.
 */
#include "VexaDMDOCUMENTOVALORADICIONAL_U.h"

// The action is a child of actTVexaDMPATBEM, so it opens from the asset form rather than from a
// menu. The document code column is hidden because the selection already fixes it.
TVexaDMDOCUMENTOVALORADICIONAL::TVexaDMDOCUMENTOVALORADICIONAL(QObject *parent)
    : TnDMTabela({.Tabela = QStringLiteral("DOCUMENTOVALORADICIONAL"),
                  .Caption = QStringLiteral("Valores Adicionais"),
                  .TipoForm = ntfConGrid,
                  .Selecao = QStringLiteral("CODIGODOCUMENTOFISCAL"),
                  .Parceiro = QStringLiteral("VexaDCDOCUMENTOVALORADICIONAL"),
                  .Pacote = QStringLiteral("PB"),
                  .Ordem = QStringLiteral("CODIGODOCUMENTOFISCAL;CODIGOVALORADICIONAL"),
                  .Acoes = {{.Categoria = QStringLiteral("01 Cadastros\\50 DocumentoFiscal"),
                             .Caption = QStringLiteral("Valores Adicionais"),
                             .Ordem = 10,
                             .Modulos = {4, 12},
                             .Menu = false,
                             .Pai = QStringLiteral("actTVexaDMPATBEM")}},
                  .Campos = {{.Campo = QStringLiteral("CODIGODOCUMENTOFISCAL"), .Visivel = false},
                             {.Campo = QStringLiteral("VALOR"), .Rotulo = QStringLiteral("Valor ")}}},
                 parent)
{
}

// Registers the module by class name.
VEXA_REGISTRAR_CLASSE(TVexaDMDOCUMENTOVALORADICIONAL);
