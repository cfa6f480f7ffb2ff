#pragma once
// Destination 1 in the Vandra edition: the Vandra journal file, one line of
// twenty fields per entry.

#include "VexaDestinoContabilizacao_U.h"

class TVexaDestinoArquivoVandra : public TVexaDestinoContabilizacao {
public:
    void ProcessarGrupoLancamentos(const TGrupoLancamento &grupo, const QString &nomeArquivo) override;
    void ColetarInformacoesAdicionais() override {}
};
