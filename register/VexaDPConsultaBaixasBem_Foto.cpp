// The asset's write-off and transfer queries opened from their menu entries:
// the asset chosen in the panel (asset 28's write-offs, asset 29's transfers).

#include "Nfotos.h"
#include "TnDMPowerParam.h"
#include "TnFrmMenuOstrane.h"
#include "TnFrmPowerParam.h"
#include "TnPainelParametros.h"
#include "TnPowerParam.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace
{

// Each of the two queries in turn is opened from the menu, given its asset, run, pictured under
// its file name and closed. A query whose window does not open, or whose widget is not a
// TnFrmPowerParam, is counted in Falhas, and the loop goes on to the next one.
void ConsultasBaixasETransferenciasPeloMenu(TnFotos &f)
{
    TnFrmMenuOstrane &menu = *f.Menu;
    struct TConsulta {
        const char *Classe, *Bem, *Arquivo;
    };
    for (const TConsulta &c : {TConsulta{"TVexaDPConsultaBaixasBem", "28", "consulta-baixas-bem-menu.png"},
                               TConsulta{"TVexaDPConsultaTransferenciasBem", "29",
                                         "consulta-transferencias-bem-menu.png"}}) {
        // The opened query is taken to be the active subwindow, and only when AbrirClasse
        // succeeds; otherwise sub stays null and the row counts as a failure below.
        QMdiSubWindow *sub = menu.AbrirClasse(QLatin1String(c.Classe)) ? menu.AreaDocumentos()->activeSubWindow()
                                                                       : nullptr;
        auto *consulta = sub ? qobject_cast<TnFrmPowerParam *>(sub->widget()) : nullptr;
        if (!consulta) {
            f.Saida() << QStringLiteral("falhou: ") << QLatin1String(c.Arquivo) << Qt::endl;
            ++f.Falhas;
            continue;
        }
        // The asset is set on the data module's parameter before the panel is read and the query
        // runs, so the picture shows that asset's rows.
        consulta->DM()->Param(QStringLiteral("pCodigoBem"))->SetAsString(QLatin1String(c.Bem));
        consulta->Parametros()->Ler();
        consulta->Executar();
        f.Salvar(&menu, QLatin1String(c.Arquivo));
        // The windows are closed and pending events handled before the next query opens, so each
        // query's active subwindow is its own.
        menu.FecharJanelas();
        QApplication::processEvents();
    }
}
VEXA_FOTO(ConsultasBaixasETransferenciasPeloMenu, 3100);

} // namespace
