#pragma once
// The branch lookup: the company's branches.

#include "TnDMTabelaSuite.h"

class TCorvoDCEstab : public TnDMTabelaSuite
{
public:
    explicit TCorvoDCEstab(QObject *parent = nullptr);
};
