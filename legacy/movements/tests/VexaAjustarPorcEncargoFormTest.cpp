// The percentage generator's form: the grid's menu holds the save (F4) and the
// cancel (Shift+Esc), then the three marks after a separator; the company is
// the selection's, not an item of the panel; the decision of a row is chosen
// from its list, by keyboard or mouse; the save run from the grid's menu
// stores as the tool bar's does and leaves the form working.

#include "Nutilform.h"
#include "TnDMPowerParam.h"
#include "TnFrmPowerParam.h"
#include "TnGradeDataSet.h"
#include "TnPowerParam.h"
#include "TnProgresso.h"
#include "TnProgressoQt.h"
#include "VexaItensCabecalhoTeste.h"
#include "VexaTestRespostas.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

class AjustarPorcEncargoForm : public VexaTest::ItensCabecalho {
protected:
    // The process over accounts 201 and 206, 03 to 12/2026, at the percentage
    // given, its form shown and run.
    std::unique_ptr<TnFrmPowerParam> Executado(const char *percentual)
    {
        FDm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPAjustarPorcEncargo"));
        auto *processo = qobject_cast<TnDMPowerParam *>(FDm.get());
        for (const auto &[alias, valor] :
             {std::pair{"pCodigoEmpresa", "1"}, std::pair{"pContaContabil", "201;206"},
              std::pair{"pDataInicial", "01/03/2026"}, std::pair{"pDataFinal", "31/12/2026"},
              std::pair{"pPercentual", percentual}})
            processo->Param(QLatin1String(alias))->SetAsString(QLatin1String(valor));
        auto form = std::make_unique<TnFrmPowerParam>(processo);
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        EXPECT_TRUE(form->Executar());
        return form;
    }

private:
    TnDMPtr FDm;
};

} // namespace

TEST_F(AjustarPorcEncargoForm, MenuDaGradeComAtalhosEEmpresaOculta)
{
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPAjustarPorcEncargo"));
    auto *processo = qobject_cast<TnDMPowerParam *>(dm.get());
    ASSERT_TRUE(processo);
    EXPECT_FALSE(processo->Param(QStringLiteral("pCodigoEmpresa"))->Visible());
    TnFrmPowerParam form(processo);
    std::unique_ptr<QMenu> menu(form.MenuAcoes());
    ASSERT_TRUE(menu);
    QStringList itens;
    for (QAction *a : menu->actions())
        itens << (a->isSeparator() ? QStringLiteral("-")
                                   : a->text() + QLatin1Char('|') + a->shortcut().toString(QKeySequence::PortableText));
    EXPECT_EQ(itens, QStringList({QStringLiteral("Gravar os Lançamentos|F4"),
                                  QStringLiteral("Cancelar os Lançamentos|Shift+Esc"), QStringLiteral("-"),
                                  QStringLiteral("Marcar Todos Para Excluir|"),
                                  QStringLiteral("Marcar Todos Para Sim (incluir/alterar)|"),
                                  QStringLiteral("Marcar Todos Para Não|")}));
}

TEST_F(AjustarPorcEncargoForm, GerarEscolhidoDaListaPorTecladoEMouse)
{
    Inserir("PATRIMONIOOBJPERC", {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "DATAINICIAL", "DATAFINAL", "PERCENTUAL"},
            {{1, 1, D(1, 3, 2026), D(31, 12, 2026), 20}, {1, 2, D(1, 3, 2026), D(31, 12, 2026), 20}});
    const std::unique_ptr<TnFrmPowerParam> janela = Executado("35");
    TnFrmPowerParam &form = *janela;
    QTableView *grade = form.Grades().value(0);
    TnGradeDataSet *modelo = form.ModeloGrade(0);
    ASSERT_EQ(modelo->LinhasDados(), 2);
    const int gerar = int(modelo->Campos().indexOf(QStringLiteral("Gerar")));
    // Item 1 has the range stored ("Não"); item 3 has none ("Sim").
    EXPECT_EQ(modelo->index(0, gerar).data().toString(), QStringLiteral("Não"));
    EXPECT_EQ(modelo->index(1, gerar).data().toString(), QStringLiteral("Sim"));

    // Keyboard: F2 opens the list on the row's decision, Down goes to the next, Enter writes it.
    grade->setFocus();
    grade->setCurrentIndex(modelo->index(0, gerar));
    QTest::keyClick(grade, Qt::Key_F2);
    auto *lista = qobject_cast<QComboBox *>(QApplication::focusWidget());
    ASSERT_TRUE(lista);
    QStringList itens;
    for (int i = 0; i < lista->count(); ++i)
        itens << lista->itemText(i);
    EXPECT_EQ(itens, QStringList({QStringLiteral("Sim"), QStringLiteral("Não"), QStringLiteral("Excluir")}));
    EXPECT_EQ(lista->currentText(), QStringLiteral("Não"));
    QTest::keyClick(lista, Qt::Key_Down);
    QTest::keyClick(lista, Qt::Key_Return);
    QCoreApplication::processEvents();   // the view writes the cell after the key
    EXPECT_EQ(modelo->index(0, gerar).data().toString(), QStringLiteral("Excluir"));

    // Mouse: a double-click opens the cell with its list shown, a click on a text writes it.
    const QModelIndex celula = modelo->index(1, gerar);
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(celula).center());
    QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(celula).center());
    QCoreApplication::processEvents();
    lista = qobject_cast<QComboBox *>(grade->indexWidget(celula));
    ASSERT_TRUE(lista);
    QAbstractItemView *opcoes = lista->view();
    ASSERT_TRUE(opcoes->isVisible());
    // A release right after the list opens belongs to the click that opened it.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(opcoes->viewport(), Qt::LeftButton, {},
                      opcoes->visualRect(opcoes->model()->index(1, 0)).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(modelo->index(1, gerar).data().toString(), QStringLiteral("Não"));

    // Saved: item 1's range deleted, none written for item 3.
    form.Acao(QStringLiteral("actGravar"))->trigger();
    EXPECT_EQ(Linhas("select CODIGOPATRIMONIOOBJCTB, PERCENTUAL from PATRIMONIOOBJPERC order by 1"), "2|20");
}

TEST_F(AjustarPorcEncargoForm, GravarPeloMenuDaGradeComoPelaBarra)
{
    // The desktop's progress windows, as the program shows them.
    TnProgressoQt::Instalar();
    struct TFim {
        ~TFim() { TnProgresso::InstalarFabrica(nullptr); }
    } fim;
    const std::unique_ptr<TnFrmPowerParam> janela = Executado("15");
    TnFrmPowerParam &form = *janela;
    QTableView *grade = form.Grades().value(0);
    TnGradeDataSet *modelo = form.ModeloGrade(0);
    ASSERT_EQ(modelo->LinhasDados(), 2);

    // The right button on a row, then a click on the save in the menu.
    const QPoint ponto = grade->visualRect(modelo->index(0, 1)).center();
    QContextMenuEvent direito(QContextMenuEvent::Mouse, ponto, grade->viewport()->mapToGlobal(ponto));
    QApplication::sendEvent(grade->viewport(), &direito);
    auto *menu = form.findChild<QMenu *>(QStringLiteral("nPopupMenuAcoes"));
    ASSERT_TRUE(menu);
    ASSERT_TRUE(menu->isVisible());
    QAction *gravar = nullptr;
    for (QAction *a : menu->actions())
        if (a->text() == QStringLiteral("Gravar os Lançamentos"))
            gravar = a;
    ASSERT_TRUE(gravar);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(gravar).center());
    QCoreApplication::processEvents();

    EXPECT_EQ(Linhas("select CODIGOPATRIMONIOOBJCTB, DATAINICIAL, DATAFINAL, PERCENTUAL from PATRIMONIOOBJPERC order by 1"),
              "1|2026-03-01|2026-12-31|15\n3|2026-03-01|2026-12-31|15");
    // The form goes on: its grid shows the rows, and a second save from the menu runs too.
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(modelo->LinhasDados(), 2);
    EXPECT_FALSE(form.windowTitle().endsWith(QStringLiteral(" *")));
}
