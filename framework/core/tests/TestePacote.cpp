// A package with one class, registered while the library is loaded.
#include "Nutilform.h"
#include "TnDM.h"

namespace {
class TVexaDMDoPacote : public TnDM {
};
} // namespace

VEXA_REGISTRAR_CLASSE(TVexaDMDoPacote);
