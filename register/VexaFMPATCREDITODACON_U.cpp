// The desktop's part of the credit instalment grid: the "Recalcular Créditos"
// tool button.

#include "TnFormModelo.h"
#include "VexaDMPATCREDITODACON_U.h"

namespace {

struct TRegistroExtensaoCreditoDacon {
    TRegistroExtensaoCreditoDacon()
    {
        TVexaDMPATCREDITODACON::SetExtensaoForm([](TVexaDMPATCREDITODACON &dm, QObject *form) {
            auto *f = qobject_cast<TnFormModelo *>(form);
            if (!f || f->Acao(QStringLiteral("actRecalcularCreditos")))
                return;
            f->CriarToolButton(QStringLiteral("Recalcular Créditos"),
                               QStringLiteral("Recalcular os créditos a partir de uma data"), 126,
                               [&dm] { dm.RecalcularCreditos(); }, QStringLiteral("Ctrl+R"))
                .Nome = QStringLiteral("actRecalcularCreditos");
        });
    }
    ~TRegistroExtensaoCreditoDacon() { TVexaDMPATCREDITODACON::SetExtensaoForm(nullptr); }
} RegistroExtensaoCreditoDacon;

} // namespace
