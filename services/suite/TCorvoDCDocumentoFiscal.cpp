/*
 * Declares the lookup over LCTODOCUMENTOFISCAL; its column captions come from the per-table list
 * TnDMTabelaSuite adds to every declaration.
 */
#include "TCorvoDCDocumentoFiscal.h"

TCorvoDCDocumentoFiscal::TCorvoDCDocumentoFiscal(QObject *parent)
    : TnDMTabelaSuite({.Tabela = QStringLiteral("LCTODOCUMENTOFISCAL"),
                       .Caption = QStringLiteral("Documentos Fiscais"),
                       .TipoObjeto = 2},
                      parent)
{
}

VEXA_REGISTRAR_SUITE(TCorvoDCDocumentoFiscal);
