#pragma once
// The cost-centre lookup: the company's cost centres.

#include "TnDMTabelaSuite.h"

class TCorvoDCCentroCusto : public TnDMTabelaSuite
{
public:
    explicit TCorvoDCCentroCusto(QObject *parent = nullptr);
};
