#include "VexaFCLocalFisico_U.h"

#include "Nutilformqt.h"

void TVexaFCLocalFisico::FormCreate()
{
    TnFrmConGridPlanos::FormCreate();
    SetCampoClassif(QStringLiteral("CLASSIFLOCALFISICO"));
    SetCampoTipo(QStringLiteral("TIPOLOCALFISICO"));
}

namespace {

// The location lookup names this form as its consult form; the desktop builds
// it by that name.
struct TRegistroFormLocal {
    TRegistroFormLocal() { Nutilformqt::RegistrarClasseForm<TVexaFCLocalFisico>(QStringLiteral("TVexaFCLocalFisico")); }
    ~TRegistroFormLocal() { Nutilformqt::RemoverClasseForm(QStringLiteral("TVexaFCLocalFisico")); }
} RegistroFormLocal;

} // namespace
