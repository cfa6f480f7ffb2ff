#pragma once
// The calculated charge periods of the item model (PERIODOAPURADOPAT), written
// by the charge run through the calculation-period control; this module shows
// and maintains them. No menu entry; opened by class name.

#include "TnDMTabela.h"

class TVexaDMPeriodoApuradoPat : public TnDMTabela {
    Q_OBJECT
public:
    explicit TVexaDMPeriodoApuradoPat(QObject *parent = nullptr);
};
