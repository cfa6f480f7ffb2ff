/*
 * Hands a non-empty group to the posting repository to store; an empty group stores nothing.
 */
#include "VexaDestinoBancoDados_U.h"

#include "TVexaRespositorioContabilizacao.h"
#include "VexaLancamento.h"

void TVexaDestinoBancoDados::ProcessarGrupoLancamentos(const TGrupoLancamento &grupo, const QString &)
{
    if (!grupo.Vazio())
        TVexaRespositorioContabilizacao::GravarGrupoLancamentos(grupo);
}
