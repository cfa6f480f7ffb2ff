#pragma once
// The company lookup: every company of the suite.

#include "TnDMTabelaSuite.h"

class TCorvoDCEmpresa : public TnDMTabelaSuite
{
public:
    explicit TCorvoDCEmpresa(QObject *parent = nullptr);
};
