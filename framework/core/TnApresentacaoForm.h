#pragma once
// How a module's form is shown: as a child of the main window (the default of
// forms opened from the menu) or as a normal form, hidden, maximised, modal,
// and whether it is placed over the main window (ConfigurarPosicaoMainForm).
// The module keeps these flags; the desktop reads them when it builds the
// form's window.

#include <QRect>

class TnDM;

enum TnEstiloForm { efFilhoMDI, efNormal };

struct TnApresentacaoForm {
    TnEstiloForm Estilo = efFilhoMDI;
    bool Visivel = true;
    bool Maximizado = false;
    bool Modal = false;
    bool SobreMainForm = false;

    // Where a form of that size stands over the main window: centred on it,
    // and moved back so that its top-left corner lies within it. An empty main
    // window leaves the form where it is (an invalid rectangle).
    static QRect PosicaoSobre(const QRect &mainForm, const QSize &tamanho);
};

namespace Nutilform {
// The module's form is placed over the main window when it is shown.
void ConfigurarPosicaoMainForm(TnDM *dm);
} // namespace Nutilform
