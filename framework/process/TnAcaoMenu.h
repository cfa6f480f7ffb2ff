#pragma once
// Menu actions of a class declared as data, in the declaration of the table
// module or process.
//
//   {.Categoria = QStringLiteral("50 Utilitários\\100 Bem"), .Caption = QStringLiteral("Recálculo de Encargo"),
//    .Ordem = 20, .Separador = true}

#include "TnDM.h"

#include <QList>
#include <QString>

class TnActionList;

// Declarations are designated initialisers that leave the members they do not
// need to their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

struct TnAcaoMenu {
    QString Categoria;
    QString Caption;
    int Ordem = -1;
    // A separator stands before the entry in the menu.
    bool Separador = false;
    // The suite modules whose menus hold it (12 this module, 4 the fiscal one).
    QList<int> Modulos{12};
    // False: the action exists (forms and the tool bar open the class through
    // it) but makes no menu entry.
    bool Menu = true;
    // False: the action checks no right of its own.
    bool Direito = true;
    int Imagem = -1;
    // Qt key combination (QKeyCombination::toCombined()); 0: none.
    int Atalho = 0;
    // Offered to the web client.
    bool Http = false;
    // The action this one is a detail of ("actTVexaDMPATBEM"): the master's form
    // offers it among its details.
    QString Pai;
    // Without a menu entry: the action of another class that opens it, as the
    // user finds it ("\"Recalcular Encargos\" de Pat 2.0 > ..."); kept in the
    // action's options under "AcessoPor" (vexa-job's --list names it).
    QString AcessoPor;
};

namespace Nmenu {
// Adds the class's declared actions whose modules meet the menu's, once each.
void AdicionarAcoes(TnActionList &lista, const TnDM *classe, const TnNotifyAction &onExecute,
                    const TnConjuntoModulos &modulos, const QList<TnAcaoMenu> &acoes);
// The action once per module: a menu holding several of them gets one each.
QList<TnAcaoMenu> UmaPorModulo(const TnAcaoMenu &acao, const QList<int> &modulos = {12, 4});
} // namespace Nmenu
