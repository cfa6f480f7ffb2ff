// The form's part of the depreciation configuration: its caption and the
// "Reavaliar" tool button; in the web-server executable the web revaluation's.

#include "Nmodos.h"
#include "TnFormModelo.h"
#include "VexaDMPATCFGBEM_U.h"

namespace {

struct TRegistroExtensaoCfgBem {
    TRegistroExtensaoCfgBem()
    {
        TVexaDMPATCFGBEM::SetExtensaoForm([](TVexaDMPATCFGBEM &dm, QObject *form) {
            auto *f = qobject_cast<TnFormModelo *>(form);
            if (!f)
                return;
            f->Titulo = QStringLiteral("Configuração do Bem");
            if (Nmodos::EhHttpExe()) {
                TnActAbrirProcesso *web = dm.nActReavaliarCloud;
                if (!f->Acao(web->Name))
                    f->CriarToolButton(web->Caption, web->Hint, web->ImageIndex, [web] { web->Execute(); }).Nome =
                        web->Name;
                return;
            }
            if (!f->Acao(QStringLiteral("actReavaliar")))
                f->CriarToolButton(QStringLiteral("Reavaliar"),
                                   QStringLiteral("Cadastrar uma reavaliação mais atual para o bem"), 10,
                                   [&dm] { dm.Reavaliar(); }, QStringLiteral("Ctrl+R"))
                    .Nome = QStringLiteral("actReavaliar");
        });
    }
    ~TRegistroExtensaoCfgBem() { TVexaDMPATCFGBEM::SetExtensaoForm(nullptr); }
} RegistroExtensaoCfgBem;

} // namespace
