#pragma once
// Destination 0: the suite's journal (LCTOCTB, LCTOGER and the template links).

#include "VexaDestinoContabilizacao_U.h"

class TVexaDestinoBancoDados : public TVexaDestinoContabilizacao {
public:
    // Stores the group inside the caller's transaction; the file name is ignored.
    void ProcessarGrupoLancamentos(const TGrupoLancamento &grupo, const QString &nomeArquivo) override;
    void ColetarInformacoesAdicionais() override {}
};
