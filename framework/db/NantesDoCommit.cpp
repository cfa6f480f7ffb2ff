#include "NantesDoCommit.h"

namespace NantesDoCommit {

namespace {
TVerificacao &Verificacao()
{
    thread_local TVerificacao verificacao;
    return verificacao;
}
} // namespace

TVerificacao Instalar(TVerificacao verificacao)
{
    TVerificacao anterior = std::move(Verificacao());
    Verificacao() = std::move(verificacao);
    return anterior;
}

const TVerificacao &Atual()
{
    return Verificacao();
}

} // namespace NantesDoCommit
