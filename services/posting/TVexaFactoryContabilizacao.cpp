/*
 * Gives a new posting service that the caller owns: the Vandra variant when
 * Vexasfuncoes_u::EhVandra() holds, otherwise the base service.
 */
#include "TVexaFactoryContabilizacao.h"

#include "Nmodos.h"
#include "TVexaServicoContabilizacaoVandra.h"

std::unique_ptr<TVexaServicoContabilizacao> TVexaFactoryContabilizacao::NovoServicoContabilizacao()
{
    if (Vexasfuncoes_u::EhVandra())
        return std::make_unique<TVexaServicoContabilizacaoVandra>();
    return std::make_unique<TVexaServicoContabilizacao>();
}
