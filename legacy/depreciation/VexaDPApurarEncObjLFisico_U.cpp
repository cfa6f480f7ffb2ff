/*
 * Registers the physical-location calculator so it can be created by name.
 */
#include "VexaDPApurarEncObjLFisico_U.h"
#include "TnDeclaracaoProcesso.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPApurarEncObjLFisico);
