/*
 * Registers a lookup whose whole declaration comes from VexaTabelaCtb::DeclaracaoLancamento(2).
 */
#include "VexaDCPATTABELACTBLCTO_U.h"

#include "Nutilform.h"
#include "VexaTabelaCtb.h"

VEXA_REGISTRAR_CLASSE(TVexaDCPATTABELACTBLCTO);

TVexaDCPATTABELACTBLCTO::TVexaDCPATTABELACTBLCTO(QObject *parent)
    : TnDMTabela(VexaTabelaCtb::DeclaracaoLancamento(2), parent)
{
}
