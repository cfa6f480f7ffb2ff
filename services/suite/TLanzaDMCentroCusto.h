#pragma once
// The company's cost centres: synthetic ones (TIPOCENTROCUSTO 1) group the
// analytic ones (2), which alone take allocations.

#include "TnDMTabelaSuite.h"

class TLanzaDMCentroCusto : public TnDMTabelaSuite
{
public:
    explicit TLanzaDMCentroCusto(QObject *parent = nullptr);
    void DataModuleCreate() override;
    void ValidarDado() override;
};
