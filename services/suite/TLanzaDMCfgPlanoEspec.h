#pragma once
// The classification masks of the company's chart of accounts.

#include "TnDMTabelaSuite.h"

class TLanzaDMCfgPlanoEspec : public TnDMTabelaSuite
{
public:
    explicit TLanzaDMCfgPlanoEspec(QObject *parent = nullptr);
};
