#pragma once
// The lookup of the fiscal documents of the suite's fiscal module.

#include "TnDMTabelaSuite.h"

class TCorvoDCDocumentoFiscal : public TnDMTabelaSuite
{
public:
    explicit TCorvoDCDocumentoFiscal(QObject *parent = nullptr);
};
