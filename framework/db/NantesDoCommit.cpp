/*
 * Keeps one check per moment in thread_local storage, so each thread installs and asks its own;
 * Instalar moves the old check out before storing the new one.
 */
#include "NantesDoCommit.h"

namespace NantesDoCommit {

namespace {
TVerificacao &Verificacao(TMomento momento)
{
    thread_local TVerificacao commit, liberacao;
    return momento == TMomento::Commit ? commit : liberacao;
}
} // namespace

TVerificacao Instalar(TVerificacao verificacao, TMomento momento)
{
    TVerificacao anterior = std::move(Verificacao(momento));
    Verificacao(momento) = std::move(verificacao);
    return anterior;
}

const TVerificacao &Atual(TMomento momento)
{
    return Verificacao(momento);
}

} // namespace NantesDoCommit
