#pragma once
// A check asked before every outermost COMMIT of any connection while it is
// installed (TnDMConexao::Commit). It may raise: the transaction is then rolled
// back, as after a failed COMMIT, and the error reaches the committer. The
// runner of processes installs one for each run (Nprocesso), so that a stop
// asked where no progress step of the run looks is not committed. A check may
// also be installed for the release of a savepoint (a nested Commit): raising
// there fails the release, which rolls the savepoint back as a failed RELEASE
// does (tests give a release failure so). Each thread (each session runs on one
// of its own) installs and asks its own.

#include <functional>

namespace NantesDoCommit {

using TVerificacao = std::function<void()>;
// Where a check is asked: the outermost COMMIT, or a savepoint's RELEASE.
enum class TMomento { Commit, Liberacao };
// Installs the check and gives the previous one back (empty: none).
TVerificacao Instalar(TVerificacao verificacao, TMomento momento = TMomento::Commit);
// The check installed, empty when none.
const TVerificacao &Atual(TMomento momento = TMomento::Commit);

} // namespace NantesDoCommit
