#pragma once
// The users lookup: code, name and whether active (never the password's hash).

#include "TnDMTabelaSuite.h"

class TCorvoDCUsuario : public TnDMTabelaSuite
{
public:
    explicit TCorvoDCUsuario(QObject *parent = nullptr);
};
