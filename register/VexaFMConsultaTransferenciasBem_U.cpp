/*
 * Reuses the single-tab per-asset query form for transfers. It feeds the form the module's account
 * dataset and a predicate, so the tab shows only while the module reports transfers. The static
 * registration lets the form be built by name together with its module.
 */
#include "VexaFMConsultaTransferenciasBem_U.h"

#include "Nutilformprocesso.h"
#include "VexaDPConsultaTransferenciasBem_U.h"

TVexaFMConsultaTransferenciasBem::TVexaFMConsultaTransferenciasBem(TVexaDPConsultaTransferenciasBem *dm, QWidget *pai)
    : TVexaFMConsultaPorBem(
          dm, dm->cdsContaContabil, QStringLiteral("Transferências"), [dm] { return dm->TemTransferencias(); }, pai)
{
}

namespace
{

struct TRegistroFormTransferencias {
    TRegistroFormTransferencias()
    {
        Nutilformprocesso::RegistrarClasseFormProcesso<TVexaFMConsultaTransferenciasBem,
                                                       TVexaDPConsultaTransferenciasBem>(
            QStringLiteral("TVexaFMConsultaTransferenciasBem"));
    }
    ~TRegistroFormTransferencias()
    {
        Nutilformprocesso::RemoverClasseFormProcesso(QStringLiteral("TVexaFMConsultaTransferenciasBem"));
    }
} RegistroFormTransferencias;

} // namespace
