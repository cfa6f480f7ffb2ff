#pragma once
// Units produced by an asset under one depreciation configuration in one month
// (PATCFGBEMUNIDADEPRODUZIDA), one row per configuration and month.

#include "TnDMTabela.h"

class TVexaDMPATCFGBEMUNIDADEPRODUZIDA : public TnDMTabela {
    Q_OBJECT
public:
    explicit TVexaDMPATCFGBEMUNIDADEPRODUZIDA(QObject *parent = nullptr);
};
