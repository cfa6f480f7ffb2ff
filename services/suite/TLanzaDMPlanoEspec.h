#pragma once
// The company's chart of accounts: synthetic accounts (TIPOCONTA 1) group the
// analytic ones (2), which alone take entries and may be fixed-asset accounts
// with their charge settings.

#include "TnDMTabelaSuite.h"

class TLanzaDMPlanoEspec : public TnDMTabelaSuite
{
public:
    explicit TLanzaDMPlanoEspec(QObject *parent = nullptr);
    void ValidarDado() override;
};
