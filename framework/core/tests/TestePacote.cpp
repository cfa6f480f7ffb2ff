// A package with two classes, registered while the library is loaded.
#include "Nutilform.h"
#include "TnDM.h"

namespace {
class TVexaDMDoPacote : public TnDM {
};

class TVexaDPAbstratoDoPacote : public TnDM {
public:
    virtual void Gerar() = 0;
};
} // namespace

VEXA_REGISTRAR_CLASSE(TVexaDMDoPacote);
VEXA_REGISTRAR_CLASSE_ABSTRATA(TVexaDPAbstratoDoPacote);
