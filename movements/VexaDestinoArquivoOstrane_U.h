#pragma once
// Destination 1: the journal text file, one line per entry followed by its
// cost-centre lines.

#include "VexaDestinoContabilizacao_U.h"

class TVexaDestinoArquivoOstrane : public TVexaDestinoContabilizacao {
public:
    // Under the job executor the name gets the company, branch (of the last entry)
    // and the time before ".txt".
    void ProcessarGrupoLancamentos(const TGrupoLancamento &grupo, const QString &nomeArquivo) override;
    void ColetarInformacoesAdicionais() override {}
};
