// The desktop's part of the depreciation configuration form: its caption and
// the "Reavaliar" tool button.

#include "TnFormModelo.h"
#include "VexaDMPATCFGBEM_U.h"

namespace {

struct TRegistroExtensao {
    TRegistroExtensao()
    {
        TVexaDMPATCFGBEM::SetExtensaoForm([](TVexaDMPATCFGBEM &dm, QObject *form) {
            auto *f = qobject_cast<TnFormModelo *>(form);
            if (!f)
                return;
            f->Titulo = QStringLiteral("Configuração do Bem");
            if (!f->Acao(QStringLiteral("actReavaliar")))
                f->CriarToolButton(QStringLiteral("Reavaliar"),
                                   QStringLiteral("Cadastrar uma reavaliação mais atual para o bem"), 10,
                                   [&dm] { dm.Reavaliar(); }, QStringLiteral("Ctrl+R"))
                    .Nome = QStringLiteral("actReavaliar");
        });
    }
    ~TRegistroExtensao() { TVexaDMPATCFGBEM::SetExtensaoForm(nullptr); }
} RegistroExtensao;

} // namespace
