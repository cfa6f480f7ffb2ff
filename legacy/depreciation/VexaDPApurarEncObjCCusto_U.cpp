#include "VexaDPApurarEncObjCCusto_U.h"
#include "Nutilform.h"

VEXA_REGISTRAR_CLASSE(TVexaDPApurarEncObjCCusto);
