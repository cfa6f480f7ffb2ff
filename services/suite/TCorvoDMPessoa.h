#pragma once
// The people of the suite: suppliers and others, with their CNPJ or CPF.

#include "TnDMTabelaSuite.h"

class TCorvoDMPessoa : public TnDMTabelaSuite
{
public:
    explicit TCorvoDMPessoa(QObject *parent = nullptr);
};
