#include "TVexaFactoryContabilizacao.h"

#include "TVexaServicoContabilizacao.h"

std::unique_ptr<TVexaServicoContabilizacao> TVexaFactoryContabilizacao::NovoServicoContabilizacao()
{
    return std::make_unique<TVexaServicoContabilizacao>();
}
