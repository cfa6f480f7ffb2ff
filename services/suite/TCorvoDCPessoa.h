#pragma once
// The person lookup: suppliers and other people of the suite.

#include "TnDMTabelaSuite.h"

class TCorvoDCPessoa : public TnDMTabelaSuite
{
public:
    explicit TCorvoDCPessoa(QObject *parent = nullptr);
};
