// Screenshots of the depreciation configuration: asset 26's, and its
// revaluation dialog.

#include "Nfotos.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnFormModelo.h"
#include "TnSelecao.h"

#include <QAction>

namespace
{

// Opens the depreciation configuration module for asset 26 in a 1000 by 620 window, moves to
// configuration 116 and saves that screenshot. It then triggers the action whose text,
// accelerators removed, is "Reavaliar", with a capture responder installed, so the dialog it opens
// is saved as the second picture.
void ConfiguracaoBem(TnFotos &f)
{
    // The parameter is removed at the end even when no window opens.
    Selecao().GetParams().Add(QStringLiteral("CODIGOBEM"), 26);
    if (std::unique_ptr<QWidget> janela = f.JanelaModulo(QStringLiteral("TVexaDMPATCFGBEM"), 1000, 620)) {
        if (auto *modelo = janela->findChild<TnFormModelo *>())
            if (auto *cfg = qobject_cast<TnDMClientDataSet *>(modelo->Modulo))
                cfg->nClientDataSet()->Locate(QStringLiteral("CODIGOCFGBEM"), 116);
        f.Salvar(janela.get(), QStringLiteral("configuracao-bem.png"));
        TnResponderCaptura captura(f);
        captura.Arquivo = QStringLiteral("reavaliacao-bem.png");
        {
            // The responder is installed only for this block, around the action's trigger.
            TnResponderInstalado instalado(&captura);
            for (QAction *a : janela->findChildren<QAction *>())
                if (a->text().remove(QLatin1Char('&')) == QLatin1String("Reavaliar")) {
                    a->trigger();
                    break;
                }
        }
        // A file name still set after the action counts as one failure.
        f.Falhas += !captura.Arquivo.isEmpty();
    }
    Selecao().GetParams().Remove(QStringLiteral("CODIGOBEM"));
}
VEXA_FOTO(ConfiguracaoBem, 1000);

} // namespace
