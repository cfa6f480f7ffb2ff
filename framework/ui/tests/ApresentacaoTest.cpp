// How a module's form is presented: the place over the main window, and the
// flags the desktop applies to the form's window.

#include "Nutilformqt.h"
#include "TnApresentacaoForm.h"
#include "TnDM.h"
#include "TnFrmMenuOstrane.h"

#include <QWidget>
#include <gtest/gtest.h>

TEST(Apresentacao, AFormOverTheMainWindowIsCentredAndKeptWithinIt)
{
    const QRect principal(100, 50, 800, 600);
    struct Caso {
        QSize tamanho;
        QRect esperado;
    };
    const QList<Caso> casos = {
        {QSize(400, 300), QRect(300, 200, 400, 300)},
        {QSize(800, 600), QRect(100, 50, 800, 600)},
        // Larger than the main window: its top-left corner stays on it.
        {QSize(1000, 200), QRect(100, 250, 1000, 200)},
        {QSize(1000, 900), QRect(100, 50, 1000, 900)},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TnApresentacaoForm::PosicaoSobre(principal, c.tamanho), c.esperado)
            << c.tamanho.width() << "x" << c.tamanho.height();
    EXPECT_FALSE(TnApresentacaoForm::PosicaoSobre(QRect(), QSize(400, 300)).isValid());
}

TEST(Apresentacao, TheDesktopAppliesTheModulesFlagsToItsWindow)
{
    TnDM dm;
    EXPECT_EQ(dm.Apresentacao().Estilo, efFilhoMDI);
    // What a module does before showing another module's form modally.
    if (dm.Apresentacao().Estilo == efFilhoMDI) {
        dm.Apresentacao().Estilo = efNormal;
        dm.Apresentacao().Visivel = false;
    }
    Nutilform::ConfigurarPosicaoMainForm(&dm);
    EXPECT_TRUE(dm.Apresentacao().SobreMainForm);

    TnFrmMenuOstrane menu;
    menu.setGeometry(100, 50, 800, 600);
    menu.show();
    EXPECT_EQ(Nutilformqt::MainForm(), &menu);
    QWidget janela;
    janela.resize(400, 300);
    // Hidden and not modal: not to be shown.
    EXPECT_FALSE(Nutilformqt::AplicarApresentacao(&janela, &dm));
    EXPECT_EQ(janela.pos(), TnApresentacaoForm::PosicaoSobre(menu.frameGeometry(), QSize(400, 300)).topLeft());
    EXPECT_FALSE(janela.isMaximized());

    dm.Apresentacao().Modal = true;
    dm.Apresentacao().Maximizado = true;
    EXPECT_TRUE(Nutilformqt::AplicarApresentacao(&janela, &dm));
    EXPECT_EQ(janela.windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(janela.windowState() & Qt::WindowMaximized);
}
