/*
 * Declares the lookup over CSTPISCOFINSENT with only a table, a caption and TipoObjeto: no
 * partner, selection or menu action.
 */
#include "TCorvoDCCodigoCSTEnt.h"

TCorvoDCCodigoCSTEnt::TCorvoDCCodigoCSTEnt(QObject *parent)
    : TnDMTabelaSuite({.Tabela = QStringLiteral("CSTPISCOFINSENT"),
                       .Caption = QStringLiteral("CST PIS/COFINS de Entrada"),
                       .TipoObjeto = 2},
                      parent)
{
}

VEXA_REGISTRAR_SUITE(TCorvoDCCodigoCSTEnt);
