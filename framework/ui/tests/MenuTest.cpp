// The main-menu window: the tree under the declared top entries, switching
// entries by class, the tool bar rule and the status-bar rule.

#include "Nutilform.h"
#include "TnAction.h"
#include "TnDM.h"
#include "TnMenuModelo.h"
#include "TnFrmMenuOstrane.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// An empty module class; the tool-button test registers a factory for it under its class name.
class TAmostraMenuBem : public TnDM {};

// Adds an action named "act" plus the class; FindClasse and findChild then find it by that class
// and name.
void Adicionar(TnActionList &lista, const QString &categoria, const QString &caption, const QString &classe)
{
    TnAction *a = lista.Add();
    a->Category = categoria;
    a->Caption = caption;
    a->Name = QStringLiteral("act") + classe;
}

// The captions of the menu bar's top entries, in bar order.
QStringList Titulos(QMenuBar *barra)
{
    QStringList r;
    for (QAction *a : barra->actions())
        r << a->text();
    return r;
}

} // namespace

TEST(FrmMenu, SwitchesChangeTheMenuModelAndBothViews)
{
    TnActionList lista;
    Adicionar(lista, QStringLiteral("30 Movimentos"), QStringLiteral("Baixa"), QStringLiteral("TAmostraBaixa"));
    Adicionar(lista, QStringLiteral("10 Cadastros\\10 Centro de Custos"), QStringLiteral("Centros"), QStringLiteral("TAmostraCC"));
    Adicionar(lista, QStringLiteral("10 Cadastros"), QStringLiteral("Bens"), QStringLiteral("TAmostraMenuBem"));
    Adicionar(lista, QStringLiteral("90 Extras"), QStringLiteral("Outro"), QStringLiteral("TAmostraOutro"));
    TnFrmMenuOstrane menu;
    // The declared top entries come first in this order; any other category follows them.
    menu.ItensTopo = {QStringLiteral("&Cadastros"), QStringLiteral("&Movimentos")};
    menu.Montar(&lista);
    // "90 Extras" shows as "Extras", without its number and with no accelerator; "&Janela" and
    // "&Sistema" come last.
    EXPECT_EQ(Titulos(menu.nMainMenu), QStringList({"&Cadastros", "&Movimentos", "Extras", "&Janela", "&Sistema"}));
    // The tree has one top item per category (Cadastros, Movimentos and Extras), not counting the
    // window and system entries.
    ASSERT_EQ(menu.Nav->topLevelItemCount(), 3);
    QTreeWidgetItem *cadastros = menu.Nav->topLevelItem(0);
    // The "10 Centro de Custos" path part becomes a child node named "Centro de Custos", placed
    // before the "Bens" action.
    EXPECT_EQ(cadastros->child(0)->text(0), QStringLiteral("Centro de Custos"));
    EXPECT_EQ(cadastros->child(1)->text(0), QStringLiteral("Bens"));

    // Switching by class ignores case; an absent class changes nothing.
    menu.EdEnabledAction(QStringLiteral("tamostracc"), false);
    menu.EdEnabledAction(QStringLiteral("TNaoExiste"), false);
    menu.EdVisibleAction(QStringLiteral("TAmostraBaixa"), false);
    // The top entry is given without its "&", yet it finds the menu under "&Cadastros".
    menu.EdEnabledMenu(QStringLiteral("Centro de Custos"), false, QStringLiteral("Cadastros"));
    // The model holds the state...
    EXPECT_FALSE(lista.FindClasse(QStringLiteral("TAmostraCC"))->Enabled);
    EXPECT_FALSE(lista.FindClasse(QStringLiteral("TAmostraBaixa"))->Visible);
    EXPECT_FALSE(menu.FindMenu(QStringLiteral("Centro de Custos"), QStringLiteral("&Cadastros"))->Enabled());
    // The same submenu name under another top entry does not match.
    EXPECT_EQ(menu.FindMenu(QStringLiteral("Centro de Custos"), QStringLiteral("&Movimentos")), nullptr);
    // ...and both views show it.
    EXPECT_FALSE(menu.findChild<QAction *>(QStringLiteral("actTAmostraCC"))->isEnabled());
    // Disabling the submenu disables its node as well as the action under it in the tree.
    EXPECT_TRUE(cadastros->child(0)->child(0)->isDisabled());
    EXPECT_TRUE(cadastros->child(0)->isDisabled());
    EXPECT_FALSE(menu.findChild<QAction *>(QStringLiteral("actTAmostraBaixa"))->isVisible());
    // The hidden action's item under Movimentos is hidden in the tree too.
    EXPECT_TRUE(menu.Nav->topLevelItem(1)->child(0)->isHidden());
    EXPECT_TRUE(menu.findChild<QAction *>(QStringLiteral("actTAmostraMenuBem"))->isEnabled());
    EXPECT_FALSE(cadastros->child(1)->isDisabled());

    // Switching back on shows again.
    menu.EdEnabledAction(QStringLiteral("TAmostraCC"), true);
    menu.EdEnabledMenu(QStringLiteral("Centro de Custos"), true, QStringLiteral("Cadastros"));
    EXPECT_TRUE(menu.findChild<QAction *>(QStringLiteral("actTAmostraCC"))->isEnabled());
    EXPECT_FALSE(cadastros->child(0)->child(0)->isDisabled());
}

TEST(FrmMenu, ToolButtonOnlyForRegisteredClasses)
{
    // Only a class with a factory registered under its name gets a tool button.
    Nutilform::nRegisterClass([] { return new TAmostraMenuBem(); }, QStringLiteral("TAmostraMenuBem"));
    TnFrmMenuOstrane menu;
    EXPECT_TRUE(menu.CriarToolButtonMain(QStringLiteral("TAmostraMenuBem"), QStringLiteral("Cadastro de Bens"), false,
                                         QStringLiteral("Bens"), 0));
    // An unregistered class is refused, and no button or tool-bar action is added for it.
    EXPECT_FALSE(menu.CriarToolButtonMain(QStringLiteral("TAmostraNaoRegistrada"), QStringLiteral("Agenda"), true,
                                          QStringLiteral("Agenda"), 0));
    ASSERT_EQ(menu.BotoesMain().size(), 1);
    EXPECT_EQ(menu.nToolBar->actions().size(), 1);
    EXPECT_EQ(menu.nToolBar->actions()[0]->text(), QStringLiteral("Bens"));
    // The hint given with the button becomes the tool tip, and the short caption becomes the text.
    EXPECT_EQ(menu.nToolBar->actions()[0]->toolTip(), QStringLiteral("Cadastro de Bens"));
    // The class is unregistered so that later tests do not see it.
    Nutilform::nUnRegisterClass(QStringLiteral("TAmostraMenuBem"));
}

TEST(FrmMenu, StatusPanelTakesTheRestOfTheBar)
{
    struct Caso {
        int Barra;
        QList<int> Larguras;
        int Painel;
        int Esperado;
    };
    // The result is the bar width less every other panel's width, less 2: 800 − (100 + 150 + 50) −
    // 2 = 498. The panel's own width (0 or 999) does not count, and too small a bar gives a
    // negative result (300 − 300 − 2 = −2).
    const QList<Caso> casos = {
        {800, {100, 150, 0, 50}, 2, 498},
        {800, {100, 150, 999, 50}, 2, 498},
        {300, {100, 150, 10, 50}, 2, -2},
        {640, {200, 0}, 1, 438},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TnFrmMenuOstrane::LarguraRestante(c.Barra, c.Larguras, c.Painel), c.Esperado) << c.Barra;

    TnFrmMenuOstrane menu;
    menu.resize(800, 600);
    menu.show();
    menu.SetPanelWidth(0, 100);
    menu.SetPanelWidth(1, 150);
    menu.SetPanelWidth(3, 50);
    menu.AjustarPainelRestante(2);
    // The same rule on a real bar: the other panels take 100 + 150 + 50 = 300, plus 2.
    EXPECT_EQ(menu.PanelWidth(2), menu.nStatusBar->width() - 302);
}

// The status panel of the company and branch in any width: the branch stays
// whole and the company's name gives way first, never past the width.
TEST(MenuStatus, CompanyNameGivesWayBeforeTheBranch)
{
    const QFontMetrics medida(QApplication::font());
    const QString empresa = QStringLiteral("1 - Metalúrgica Vale do Itajaí Ltda.");
    const QString estab = QStringLiteral(" / Filial 2 - FILIAL JOINVILLE");
    // The full width is what the text needs when nothing is cut.
    const int inteira = medida.horizontalAdvance(empresa + estab);
    EXPECT_EQ(TnFrmMenuOstrane::TextoCabendo(medida, empresa, estab, inteira), empresa + estab);
    // From one pixel under the full width down to the branch's width plus four ellipses, every
    // width is tried.
    for (int largura = inteira - 1; largura > medida.horizontalAdvance(estab) + 4 * medida.horizontalAdvance(QStringLiteral("…"));
         --largura) {
        const QString texto = TnFrmMenuOstrane::TextoCabendo(medida, empresa, estab, largura);
        ASSERT_TRUE(texto.endsWith(estab)) << largura << " " << texto.toStdString();
        ASSERT_TRUE(texto.contains(QStringLiteral("…"))) << largura;
        // The cut text never needs more than the width it was given.
        ASSERT_LE(medida.horizontalAdvance(texto), largura);
    }
    // At 60 pixels the result still fits, even when that is narrower than the branch alone.
    EXPECT_LE(medida.horizontalAdvance(TnFrmMenuOstrane::TextoCabendo(medida, empresa, estab, 60)), 60);
}
