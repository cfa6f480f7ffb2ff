#pragma once
// Menu actions of the package's internal modules and lookups.

#include "TnDM.h"

#include <QString>

class TnAction;
class TnActionList;
class TnClientDataSet;
class TnDMClientDataSet;

namespace VexaPkPbAcoes {

// An action "act" + class name with the handler and the class's selection,
// without a menu entry of its own and without the check of the user's right
// (menuIndex -1: no order).
TnAction *NovaAcaoSemMenu(TnActionList &lista, const TnDM *classe, const TnNotifyAction &onExecute,
                          const QString &categoria, const QString &caption, int menuIndex = -1);

// Chart lookups: captions and value list of the composed description and the
// kind column (synthetic rows show "S"), classification and company hidden.
void ConfigurarColunasPlano(TnDMClientDataSet &dm, const QString &campoDescricao, const QString &campoTipo,
                            const QString &campoClassificacao);
// The lookup's row of the saved maintenance row shows
// classification + "  " + marker + "  " + description.
void CopiarDescricaoPlano(TnDMClientDataSet &dm, TnClientDataSet *origem, const QString &campoDescricao,
                          const QString &campoTipo, const QString &campoClassificacao);

} // namespace VexaPkPbAcoes
