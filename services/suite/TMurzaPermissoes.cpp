/*
 * The hook is an empty function, so calling it leaves the list unchanged.
 */
#include "TMurzaPermissoes.h"

void TMurzaPermissoes::MurzaDoGerarPrincAction(TnActionList &) {}
