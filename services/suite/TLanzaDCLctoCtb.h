#pragma once
// The lookup of the company's journal entries.

#include "TnDMTabelaSuite.h"

class TLanzaDCLctoCtb : public TnDMTabelaSuite
{
public:
    explicit TLanzaDCLctoCtb(QObject *parent = nullptr);
};
