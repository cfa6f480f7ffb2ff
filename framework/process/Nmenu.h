#pragma once
// Building the action list of the program from the registered classes, the
// per-module hooks that add to it, and the menu path of an action.

#include "TnDM.h"

#include <QString>
#include <functional>

namespace Nmenu {

using TnGerarPrincActionMod = std::function<void(TnActionList &)>;

// The hook array FOnGerarPrincActionMods: the hook of a module is called after
// the classes' actions when the list is built for that module.
void SetOnGerarPrincActionMod(int modulo, TnGerarPrincActionMod gancho);
TnGerarPrincActionMod OnGerarPrincActionMod(int modulo);

// Asks every registered class (in name order) for its actions, then calls the
// hooks of the modules of the set.
void GerarAcoes(TnActionList &lista, const TnNotifyAction &onExecute, const TnConjuntoModulos &modulos);

// The actions the classes build have changed (a custom query was saved): the
// program's menu, which listens while its owner lives, builds its entries
// again. One listener; a new one replaces it.
void SetAoMudarAcoes(QObject *dono, std::function<void()> aviso);
void AvisarAcoesMudaram();

// A category level without its numeric prefix and "&": "30 Movimentos" gives
// "Movimentos", "Ant&igo Patrimonial" gives "Antigo Patrimonial".
QString TextoNivel(const QString &nivel);
// The numeric prefix of a level; -1 when it has none.
int PrefixoNivel(const QString &nivel);
// The levels of a category ("\" separated, empty levels dropped).
QStringList NiveisCategoria(const QString &categoria);

} // namespace Nmenu

namespace Nutilform {

// The menu path of an action of the current module: the category levels
// without prefixes and the caption, joined by " > "
// ("Movimentos > Valor Residual > Alterar Valor Residual"); empty when no
// registered class builds an action of that name.
QString GetMenuAction(const QString &nomeAcao);

// Binds an action type (10: saved custom queries) to the class that runs it.
void SetActionPowerInfo(int tipo, const QString &nomeClasse);
QString GetActionPowerInfo(int tipo);

} // namespace Nutilform
