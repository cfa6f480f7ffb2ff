// The form's part of the depreciation configuration: its caption and the
// "Reavaliar" tool button; in the web-server executable the web revaluation's.

#include "NextensaoForm.h"
#include "Nmodos.h"
#include "TnFormModelo.h"
#include "VexaDMPATCFGBEM_U.h"

// Outside the web modes, but in the web-server executable.
VEXA_EXTENSAO_FORM(TVexaDMPATCFGBEM, [](TVexaDMPATCFGBEM &dm, QObject *form) {
    auto *f = qobject_cast<TnFormModelo *>(form);
    if (!f || (TVexaDMPATCFGBEM::ModoWeb() && !Nmodos::EhHttpExe()))
        return;
    f->Titulo = QStringLiteral("Configuração do Bem");
    if (Nmodos::EhHttpExe()) {
        TnActAbrirProcesso *web = dm.nActReavaliarCloud;
        if (!f->Acao(web->Name))
            f->CriarToolButton(web->Caption, web->Hint, web->ImageIndex, [web] { web->Execute(); }).Nome = web->Name;
        return;
    }
    if (!f->Acao(QStringLiteral("actReavaliar")))
        f->CriarToolButton(
             QStringLiteral("Reavaliar"), QStringLiteral("Cadastrar uma reavaliação mais atual para o bem"), 10,
             [&dm] { dm.Reavaliar(); }, QStringLiteral("Ctrl+R"))
            .Nome = QStringLiteral("actReavaliar");
});
