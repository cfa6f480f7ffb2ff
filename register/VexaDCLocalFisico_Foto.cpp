// The lookups of asset 10's allocation page, each opened from its field's
// search button inside the main window: the location chart with its search
// box, and the accounts (both offering the analytic rows only).

#include "Nfotos.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnFormModelo.h"
#include "TnFrmMenuOstrane.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

namespace
{

void ConsultasDaAlocacao(TnFotos &f)
{
    TnFrmMenuOstrane &menu = *f.Menu;
    // AbrirClasse opens the asset register, and its window is taken from the active subwindow; if
    // opening fails, sub, cadastro and bem all stay null and the run ends at the page check.
    QMdiSubWindow *sub = menu.AbrirClasse(QStringLiteral("TVexaDMPATBEM")) ? menu.AreaDocumentos()->activeSubWindow()
                                                                          : nullptr;
    QWidget *cadastro = sub ? sub->widget() : nullptr;
    TnFormModelo *bem = cadastro ? cadastro->findChild<TnFormModelo *>() : nullptr;
    int pagina = -1;
    // Every page is scanned, and the last one whose detail module has the allocation class name
    // wins; when bem is null the loop never runs and pagina stays -1.
    for (int i = 0; bem && i < int(bem->Paginas().size()); ++i)
        if (const TnFormModelo *d = bem->Paginas()[size_t(i)]->Detalhe) {
            const auto *dm = qobject_cast<const TnDMClientDataSet *>(d->Modulo);
            if (dm && dm->NomeClasse() == QLatin1String("TVexaDMPATBEMCONTACONTABIL"))
                pagina = i;
        }
    if (pagina < 0) {
        f.Saida() << QStringLiteral("falhou: a página das alocações") << Qt::endl;
        ++f.Falhas;
        menu.FecharJanelas();
        return;
    }
    // Asset 10 is located and read before the page is switched, so the allocation page opens on
    // that asset's rows; processEvents then lets the switch take effect before the buttons are
    // looked up.
    bem->DataSet()->Locate(QStringLiteral("CODIGOBEM"), 10);
    bem->Ler();
    bem->SetPaginaAtual(pagina);
    QApplication::processEvents();
    struct TConsulta {
        const char *Campo, *Arquivo;
    };
    for (const TConsulta &c : {TConsulta{"CODIGOLOCALFISICO", "consulta-local-fisico.png"},
                               TConsulta{"CONTACTB", "consulta-conta-contabil-alocacao.png"}}) {
        // The button's object name is the prefix followed by the field, e.g.
        // btnPesquisarCODIGOLOCALFISICO; a missing button counts as a failure and the next lookup
        // still runs.
        auto *botao = cadastro->findChild<QAbstractButton *>(QStringLiteral("btnPesquisar") + QLatin1String(c.Campo));
        if (!botao) {
            f.Saida() << QStringLiteral("falhou: ") << QLatin1String(c.Arquivo) << Qt::endl;
            ++f.Falhas;
            continue;
        }
        bool mostrou = false;
        // The zero-delay timer runs when events are next processed, so if the click shows the
        // chooser inside click(), it is captured while visible and then rejected to close it;
        // mostrou is captured by reference and stays false when no visible frmEscolha turns up.
        QTimer::singleShot(0, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->objectName() == QLatin1String("frmEscolha")) {
                    QApplication::processEvents();
                    mostrou = f.SalvarImagem(f.ComJanelasSobre({w}), QLatin1String(c.Arquivo));
                    static_cast<QDialog *>(w)->reject();
                }
        });
        // Mostrar is held true only for the span of the click and reset right after it.
        f.Responder->Mostrar = true;
        botao->click();
        f.Responder->Mostrar = false;
        if (!mostrou) {
            f.Saida() << QStringLiteral("falhou: ") << QLatin1String(c.Arquivo) << Qt::endl;
            ++f.Falhas;
        }
    }
    // Open windows are closed here too, as on the early failure return.
    menu.FecharJanelas();
    QApplication::processEvents();
}
VEXA_FOTO(ConsultasDaAlocacao, 3110);

} // namespace
