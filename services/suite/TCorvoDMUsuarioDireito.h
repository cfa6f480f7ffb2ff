#pragma once
// The rights granted to each user (an action's name, "actTVexaDPContabilizarBem",
// or a named right, "DireitoLctoPat"), kept by an administrator.

#include "TnDMTabelaSuite.h"

class TCorvoDMUsuarioDireito : public TnDMTabelaSuite
{
public:
    explicit TCorvoDMUsuarioDireito(QObject *parent = nullptr);
    // Raise EnErro unless the logged-in user is an administrator.
    void DataModuleCreate() override;
    void ValidarDado() override;
};
