/*
 * Registers a lookup whose whole declaration comes from VexaTabelaCtb::Declaracao(2).
 */
#include "VexaDCPATTABELACTB_U.h"

#include "Nutilform.h"
#include "VexaTabelaCtb.h"

VEXA_REGISTRAR_CLASSE(TVexaDCPATTABELACTB);

TVexaDCPATTABELACTB::TVexaDCPATTABELACTB(QObject *parent)
    : TnDMTabela(VexaTabelaCtb::Declaracao(2), parent)
{
}
