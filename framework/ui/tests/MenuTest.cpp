// The main-menu window: the tree under the declared top entries, switching
// entries by class, the tool bar rule and the status-bar rule.

#include "Nutilform.h"
#include "TnDM.h"
#include "TnFrmMenuOstrane.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class TAmostraMenuBem : public TnDM {};

TnNoMenu Acao(const QString &caption, const QString &classe)
{
    TnNoMenu n;
    n.Caption = caption;
    n.NomeClasse = classe;
    n.NomeAcao = QStringLiteral("act") + classe;
    return n;
}

TnNoMenu Nivel(const QString &caption, const QList<TnNoMenu> &filhos)
{
    TnNoMenu n;
    n.Caption = caption;
    n.Filhos = filhos;
    return n;
}

QStringList Titulos(QMenuBar *barra)
{
    QStringList r;
    for (QAction *a : barra->actions())
        r << a->text();
    return r;
}

} // namespace

TEST(FrmMenu, TreeGoesUnderTheDeclaredTopEntries)
{
    TnFrmMenuOstrane menu;
    menu.ItensTopo = {QStringLiteral("&Cadastros"), QStringLiteral("&Movimentos")};
    menu.Montar({Nivel(QStringLiteral("Movimentos"), {Acao(QStringLiteral("Baixa"), QStringLiteral("TAmostraBaixa"))}),
                 Nivel(QStringLiteral("Cadastros"),
                       {Nivel(QStringLiteral("Centro de Custos"), {Acao(QStringLiteral("Centros"), QStringLiteral("TAmostraCC"))}),
                        Acao(QStringLiteral("Bens"), QStringLiteral("TAmostraMenuBem"))}),
                 Nivel(QStringLiteral("Extras"), {Acao(QStringLiteral("Outro"), QStringLiteral("TAmostraOutro"))})});
    EXPECT_EQ(Titulos(menu.nMainMenu), QStringList({"&Cadastros", "&Movimentos", "Extras"}));
    ASSERT_EQ(menu.Nav->topLevelItemCount(), 3);
    EXPECT_EQ(menu.Nav->topLevelItem(0)->text(0), QStringLiteral("Cadastros"));
    EXPECT_EQ(menu.Nav->topLevelItem(0)->child(1)->text(0), QStringLiteral("Bens"));
    EXPECT_EQ(menu.Nav->topLevelItem(0)->child(0)->child(0)->text(0), QStringLiteral("Centros"));

    // Switching by class ignores case; an absent class changes nothing.
    menu.EdEnabledAction(QStringLiteral("tamostracc"), false);
    menu.EdEnabledAction(QStringLiteral("TNaoExiste"), false);
    menu.EdVisibleAction(QStringLiteral("TAmostraBaixa"), false);
    menu.EdEnabledMenu(QStringLiteral("Centro de Custos"), false, QStringLiteral("Cadastros"));
    EXPECT_FALSE(menu.findChild<QAction *>(QStringLiteral("actTAmostraCC"))->isEnabled());
    EXPECT_FALSE(menu.findChild<QAction *>(QStringLiteral("actTAmostraBaixa"))->isVisible());
    EXPECT_TRUE(menu.findChild<QAction *>(QStringLiteral("actTAmostraMenuBem"))->isEnabled());
    EXPECT_FALSE(menu.FindMenu(QStringLiteral("Centro de Custos"), QStringLiteral("&Cadastros"))->Enabled);
    EXPECT_EQ(menu.FindMenu(QStringLiteral("Centro de Custos"), QStringLiteral("&Movimentos")), nullptr);
}

TEST(FrmMenu, ToolButtonOnlyForRegisteredClasses)
{
    Nutilform::nRegisterClass([] { return new TAmostraMenuBem(); }, QStringLiteral("TAmostraMenuBem"));
    TnFrmMenuOstrane menu;
    EXPECT_TRUE(menu.CriarToolButtonMain(QStringLiteral("TAmostraMenuBem"), QStringLiteral("Cadastro de Bens"), false,
                                         QStringLiteral("Bens"), 0));
    EXPECT_FALSE(menu.CriarToolButtonMain(QStringLiteral("TAmostraNaoRegistrada"), QStringLiteral("Agenda"), true,
                                          QStringLiteral("Agenda"), 0));
    ASSERT_EQ(menu.BotoesMain().size(), 1);
    EXPECT_EQ(menu.nToolBar->actions().size(), 1);
    EXPECT_EQ(menu.nToolBar->actions()[0]->text(), QStringLiteral("Bens"));
    EXPECT_EQ(menu.nToolBar->actions()[0]->toolTip(), QStringLiteral("Cadastro de Bens"));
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
    EXPECT_EQ(menu.PanelWidth(2), menu.nStatusBar->width() - 302);
}
