#pragma once
// A check asked before every outermost COMMIT of any connection while it is
// installed (TnDMConexao::Commit). It may raise: the transaction is then rolled
// back, as after a failed COMMIT, and the error reaches the committer. The
// runner of processes installs one for each run (Nprocesso), so that a stop
// asked where no progress step of the run looks is not committed. Each thread
// (each session runs on one of its own) installs and asks its own.

#include <functional>

namespace NantesDoCommit {

using TVerificacao = std::function<void()>;
// Installs the check and gives the previous one back (empty: none).
TVerificacao Instalar(TVerificacao verificacao);
// The check installed, empty when none.
const TVerificacao &Atual();

} // namespace NantesDoCommit
