#pragma once
// The user-right actions of the suite's obligations module, which a module adds
// to its own action list. That module is not part of this installation: there
// are none to add.

class TnActionList;

class TMurzaPermissoes {
public:
    static void MurzaDoGerarPrincAction(TnActionList &lista);
};
