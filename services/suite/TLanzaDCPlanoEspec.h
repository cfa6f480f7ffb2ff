#pragma once
// The chart-of-accounts lookup of the accounting module: the company's accounts,
// each with DESCRCONTAAUX, the description other modules show for an account.

#include "TnDMTabelaSuite.h"

class TLanzaDCPlanoEspec : public TnDMTabelaSuite
{
public:
    explicit TLanzaDCPlanoEspec(QObject *parent = nullptr);
};
