/*
 * Declares the journal-entry lookup over LCTOCTB, with a selection on CodigoEmpresa and no
 * partner; its thirteen column captions come from TnDMTabelaSuite.
 */
#include "TLanzaDCLctoCtb.h"

TLanzaDCLctoCtb::TLanzaDCLctoCtb(QObject *parent)
    : TnDMTabelaSuite({.Tabela = QStringLiteral("LCTOCTB"),
                       .Caption = QStringLiteral("Lançamentos Contábeis"),
                       .TipoObjeto = 2,
                       .Selecao = QStringLiteral("CodigoEmpresa")},
                      parent)
{
}

VEXA_REGISTRAR_SUITE(TLanzaDCLctoCtb);
