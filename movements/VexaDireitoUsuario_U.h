#pragma once
// The hook of this module (12) in the framework's construction of action lists:
// the suite's permission actions join the module's list. Installed when the
// library loads, once however often it is loaded; taken away when the library
// is unloaded for the last time.

class TnActionList;

namespace VexaDireitoUsuario_U {

void VexaDoGerarPrincAction(TnActionList &lista);

// The unit's initialisation and finalisation, counted: the first load installs
// the hook, the last unload removes it.
void Inicializar();
void Finalizar();

} // namespace VexaDireitoUsuario_U
