#pragma once
// The accounting histories, the standard texts of journal entries.

#include "TnDMTabelaSuite.h"

class TCorvoDMHistoricoCtb : public TnDMTabelaSuite
{
public:
    explicit TCorvoDMHistoricoCtb(QObject *parent = nullptr);
};
