/*
 * Makes each level tab closable; closing one marks the tab's view as not visible and removes the
 * tab.
 */
#include "TnFrmPowerParamcxGridCloseTab.h"

#include "TnGerentecxGrid.h"

#include <QTabWidget>

TnFrmPowerParamcxGridCloseTab::TnFrmPowerParamcxGridCloseTab(TnDMPowerParamcxGrid *dm, QWidget *pai)
    : TnFrmPowerParamCxGrid(dm, pai)
{
    Niveis()->setTabsClosable(true);
    connect(Niveis(), &QTabWidget::tabCloseRequested, this, &TnFrmPowerParamcxGridCloseTab::FecharNivel);
}

void TnFrmPowerParamcxGridCloseTab::FecharNivel(int indice)
{
    TnDetalhecxGrid *view = ViewDoNivel(indice);
    // An index with no view (nullptr from ViewDoNivel) leaves the tab open.
    if (!view)
        return;
    view->SetNivelVisivel(false);
    // The page stays, for when the level is shown again.
    Niveis()->removeTab(indice);
}
