/*
 * Writes one Vandra line per entry, in group order, through the base class's file writing; an
 * empty group writes nothing.
 */
#include "VexaDestinoArquivoVandra_U.h"

#include "VexaArquivoLancamento.h"

void TVexaDestinoArquivoVandra::ProcessarGrupoLancamentos(const TGrupoLancamento &grupo, const QString &nomeArquivo)
{
    if (grupo.Vazio())
        return;
    QStringList linhas;
    for (const TVexaLancamento &l : grupo)
        linhas << NarquivoLancamento::LinhaVandra(l);
    GravarArquivo(linhas, nomeArquivo);
}
