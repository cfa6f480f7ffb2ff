#pragma once
// The lookup of the company's fiscal entry records.

#include "TnDMTabelaSuite.h"

class TCorvoDCLctoFisEnt : public TnDMTabelaSuite
{
public:
    explicit TCorvoDCLctoFisEnt(QObject *parent = nullptr);
};
