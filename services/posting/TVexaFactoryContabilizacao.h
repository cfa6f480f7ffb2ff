/*
 * A factory with one static method that creates the posting service.
 */
#pragma once

#include <memory>

class TVexaServicoContabilizacao;

class TVexaFactoryContabilizacao {
public:
    static std::unique_ptr<TVexaServicoContabilizacao> NovoServicoContabilizacao();
};
