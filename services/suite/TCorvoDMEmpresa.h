#pragma once
// The companies of the suite.

#include "TnDMTabelaSuite.h"

class TCorvoDMEmpresa : public TnDMTabelaSuite
{
public:
    explicit TCorvoDMEmpresa(QObject *parent = nullptr);
};
