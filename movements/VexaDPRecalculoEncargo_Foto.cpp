// Screenshots of the charge recalculation inside the main window: its progress
// halfway, then the run's messages.

#include "Nfotos.h"
#include "Nutilform.h"
#include "TnDMPowerParam.h"
#include "TnFrmMenuOstrane.h"
#include "TnFrmPowerParam.h"
#include "TnPainelParametros.h"
#include "TnPowerParam.h"
#include "TnSelecao.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace
{

// Opens the recalculation form, fills in company, asset range and start month, runs it, and saves
// a progress shot and a final shot; a form that fails to open counts one failure.
void RecalculoEncargo(TnFotos &f)
{
    TnFrmMenuOstrane &menu = *f.Menu;
    if (!menu.AbrirClasse(QStringLiteral("TVexaDPRecalculoEncargo"))) {
        ++f.Falhas;
        return;
    }
    QMdiSubWindow *sub = menu.AreaDocumentos()->activeSubWindow();
    if (auto *recalculo = sub ? qobject_cast<TnFrmPowerParam *>(sub->widget()) : nullptr) {
        TnPowerParam *p = recalculo->DM()->npqPowerParam;
        p->Param(QStringLiteral("pCodigoEmpresa"))->SetAsString(QString::number(Selecao().CodigoEmpresa()));
        p->Param(QStringLiteral("pCodigoBem"))->SetAsString(QStringLiteral("1..99999"));
        // The month after the last one scripts/run posts, as docs/desktop-month.md runs it.
        p->Param(QStringLiteral("pPeriodoInicial"))->SetAsString(QStringLiteral("02/2026"));
        recalculo->Parametros()->Ler();
        bool tirada = false;
        // While the run lasts, every progress it creates is a photographing one, whose callback
        // saves the shot and marks it taken; installing the empty factory afterwards restores the
        // normal progress.
        TnProgresso::InstalarFabrica([&](QObject *) -> std::unique_ptr<TnProgresso> {
            return std::make_unique<TnProgressoFoto>(&menu, [&](QWidget *janela) {
                tirada = true;
                f.SalvarImagem(f.ComJanelasSobre({janela}), QStringLiteral("progresso-recalculo.png"));
            });
        });
        recalculo->Executar();
        TnProgresso::InstalarFabrica({});
        // A run that never showed its progress adds one failure.
        f.Falhas += !tirada;
        f.Salvar(&menu, QStringLiteral("recalculo-concluido.png"));
    }
    menu.FecharJanelas();
    QApplication::processEvents();
}
VEXA_FOTO(RecalculoEncargo, 300);

} // namespace
