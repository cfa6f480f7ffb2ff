#pragma once
// The lookup of the accounting histories.

#include "TnDMTabelaSuite.h"

class TCorvoDCHistoricoCtb : public TnDMTabelaSuite
{
public:
    explicit TCorvoDCHistoricoCtb(QObject *parent = nullptr);
};
