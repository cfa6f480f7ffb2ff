#pragma once
// The permission actions of the suite's obligations module, which its hook adds
// to the action list of another module. That module is not part of this
// installation: nothing is added.

class TnActionList;

class TMurzaPermissoes
{
public:
    static void MurzaDoGerarPrincAction(TnActionList &lista);
};
