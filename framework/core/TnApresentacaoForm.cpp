/*
 * Centres a form over the main window, and flags a module's form to be placed there when it is
 * shown.
 */
#include "TnApresentacaoForm.h"

#include "TnDM.h"

#include <QtGlobal>

QRect TnApresentacaoForm::PosicaoSobre(const QRect &mainForm, const QSize &tamanho)
{
    if (!mainForm.isValid() || tamanho.isEmpty())
        return QRect();
    const int x = mainForm.left() + (mainForm.width() - tamanho.width()) / 2;
    const int y = mainForm.top() + (mainForm.height() - tamanho.height()) / 2;
    // A 900-wide form over an 800-wide window at left 100 gets x 50, which is clamped back to 100.
    return QRect(QPoint(qMax(x, mainForm.left()), qMax(y, mainForm.top())), tamanho);
}

namespace Nutilform {

void ConfigurarPosicaoMainForm(TnDM *dm)
{
    if (dm)
        dm->Apresentacao().SobreMainForm = true;
}

} // namespace Nutilform
