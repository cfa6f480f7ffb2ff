#pragma once
// The banded-grid process form whose tabs the user may close: closing a tab
// hides its level until the process shows it again.

#include "TnFrmPowerParamCxGrid.h"

class TnFrmPowerParamcxGridCloseTab : public TnFrmPowerParamCxGrid {
    Q_OBJECT
public:
    explicit TnFrmPowerParamcxGridCloseTab(TnDMPowerParamcxGrid *dm, QWidget *pai = nullptr);

    // Hides the level of the tab at that index.
    void FecharNivel(int indice);
};
