#pragma once
// The classification masks of the company's cost centres.

#include "TnDMTabelaSuite.h"

class TLanzaDMCfgCentroCusto : public TnDMTabelaSuite
{
public:
    explicit TLanzaDMCfgCentroCusto(QObject *parent = nullptr);
};
