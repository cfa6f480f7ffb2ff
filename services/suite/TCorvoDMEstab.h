#pragma once
// The company's branches and their settings: whether the branch is active and
// whether it posts to the accounting module (USACONTABILIDADE).

#include "TnDMTabelaSuite.h"

class TCorvoDMEstab : public TnDMTabelaSuite
{
public:
    explicit TCorvoDMEstab(QObject *parent = nullptr);
    void ValidarDado() override;
};
