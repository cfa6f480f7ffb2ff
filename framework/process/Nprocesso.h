#pragma once
// The runner of processes: ValidarDado, then Executar inside the framework's
// transaction rule. A process without NaoCriarTrans has its Executar wrapped in
// StartTransaction(1)/Commit(1), rolled back when it raises; inside a driver's
// bracket the wrap is a savepoint, so a failure undoes only the driven work.
// The message sink is bound to the process's tree during the run.

class TnDMPowerParam;

namespace Nprocesso {

// A run from the menu, a form or the job executor. False when validation left
// error messages (Executar did not run; the tree holds them). Errors raise. A
// run from the form saves the user's values of the panel.
bool ExecutarProcesso(TnDMPowerParam &dm);

// A run driven by another process: validation errors raise EnErro with the first
// message, like the inherited Executar.
void ExecutarConduzido(TnDMPowerParam &dm);

} // namespace Nprocesso
