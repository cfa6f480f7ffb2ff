// The menu tree of the main window from a set of sample actions.

#include "TnAction.h"
#include "TnFrmMenuOstrane.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Appends one action to the list. The object name is "act" plus the class, so the test can find it
// later with findChild; indice stays -1 unless the caller gives one. The two "10 Cadastros"
// actions pass 2 and 1, and they come out as Bens then Grupos, the reverse of the order they were
// added.
void AdicionarAcao(TnActionList &lista, const QString &categoria, const QString &caption, const QString &classe,
               int indice = -1)
{
    TnAction *a = lista.Add();
    a->Category = categoria;
    a->Caption = caption;
    a->Name = QStringLiteral("act") + classe;
    a->MenuIndex = indice;
}

// Collects each action's text in menu order, so a whole menu level can be compared as one list.
QStringList Textos(const QList<QAction *> &acoes)
{
    QStringList r;
    for (QAction *a : acoes)
        r << a->text();
    return r;
}

} // namespace

TEST(ArvoreMenu, ActionsFillTheDeclaredEntriesByCategory)
{
    TnActionList lista;
    // A backslash in the category nests menus: Movimentos gets a Baixas submenu that holds this
    // action. The shown texts drop the leading numbers, e.g. "10 Baixas" becomes "Baixas".
    AdicionarAcao(lista, QStringLiteral("30 Movimentos\\10 Baixas"), QStringLiteral("Baixa de Bens"), QStringLiteral("TAmostraBaixa"));
    AdicionarAcao(lista, QStringLiteral("10 Cadastros"), QStringLiteral("Grupos"), QStringLiteral("TAmostraGrupo"), 2);
    AdicionarAcao(lista, QStringLiteral("10 Cadastros"), QStringLiteral("Bens"), QStringLiteral("TAmostraBem"), 1);
    AdicionarAcao(lista, QStringLiteral("90 Diversos"), QStringLiteral("Sobre"), QStringLiteral("TAmostraSobre"));
    // With an empty category the action gets no menu, and no QAction named actTAmostraOculta is
    // created at all.
    AdicionarAcao(lista, QString(), QStringLiteral("Sem menu"), QStringLiteral("TAmostraOculta"));

    TnFrmMenuOstrane menu;
    // These captions, with their accelerators, take the place of the Cadastros and Movimentos
    // categories. "90 Diversos" is not listed, so it follows them as plain "Diversos".
    menu.ItensTopo = {QStringLiteral("&Cadastros"), QStringLiteral("&Movimentos")};
    menu.Montar(&lista);

    const QList<QAction *> topo = menu.nMainMenu->actions();
    // The program's entries, then the desktop's own window and system menus.
    ASSERT_EQ(Textos(topo), QStringList({"&Cadastros", "&Movimentos", "Diversos", "&Janela", "&Sistema"}));
    EXPECT_EQ(Textos(topo[0]->menu()->actions()), QStringList({"Bens", "Grupos"}));
    const QList<QAction *> movimentos = topo[1]->menu()->actions();
    ASSERT_EQ(Textos(movimentos), QStringList({"Baixas"}));
    EXPECT_EQ(Textos(movimentos[0]->menu()->actions()), QStringList({"Baixa de Bens"}));
    // The action's data holds the class name without the "act" prefix.
    EXPECT_EQ(menu.findChild<QAction *>(QStringLiteral("actTAmostraBem"))->data().toString(), QStringLiteral("TAmostraBem"));
    EXPECT_EQ(menu.findChild<QAction *>(QStringLiteral("actTAmostraOculta")), nullptr);
    // The navigation tree follows the menus: top-level item 1 is Movimentos, its child is Baixas,
    // and under it is the action.
    EXPECT_EQ(menu.Nav->topLevelItem(1)->child(0)->child(0)->text(0), QStringLiteral("Baixa de Bens"));
}
