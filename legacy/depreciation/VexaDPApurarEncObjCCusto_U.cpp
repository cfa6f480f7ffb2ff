/*
 * Registers the cost-centre calculator so it can be created by name.
 */
#include "VexaDPApurarEncObjCCusto_U.h"
#include "TnDeclaracaoProcesso.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPApurarEncObjCCusto);
