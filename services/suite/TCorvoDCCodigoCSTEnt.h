#pragma once
// The lookup of the PIS and COFINS tax situation codes of entries (CODIGOIMPOSTO 15
// PIS, 16 COFINS).

#include "TnDMTabelaSuite.h"

class TCorvoDCCodigoCSTEnt : public TnDMTabelaSuite
{
public:
    explicit TCorvoDCCodigoCSTEnt(QObject *parent = nullptr);
};
