#pragma once

#include <memory>

class TVexaDestinoContabilizacao;

class TVexaFactoryDestinoContabilizacao {
public:
    // 1: the Vandra journal file in the Vandra edition, else the journal text file;
    // 2: the Siare file; anything else: the suite's journal.
    static std::unique_ptr<TVexaDestinoContabilizacao> CriarDestino(int tipo);
};
