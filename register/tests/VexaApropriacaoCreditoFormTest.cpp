// The bulk credit-rule utility on its form: an end of use typed in the grid's
// date cell as digits alone, as every date field takes it, and a save that
// names only the asset whose rule changed and leaves nothing marked unsaved.

#include "TnFrmPowerParam.h"
#include "TnGradeDataSet.h"
#include "VexaApropriacaoCreditoTeste.h"
#include "VexaTestRespostas.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace VexaTest;

TEST_F(ApropriacaoCredito, FormGravaADataDigitadaSemBarrasENomeiaSoOBemAlterado)
{
    FDm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPAlterarRegraAPropriacaoCredito"));
    for (const auto &[alias, valor] : AlteracaoTodos + TParametros{{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")}})
        Dp()->Param(alias)->SetAsString(valor);
    TnFrmPowerParam form(Dp());
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_TRUE(form.Executar());
    QTableView *grade = form.Grades().value(0);
    TnGradeDataSet *modelo = form.ModeloGrade(0);
    ASSERT_EQ(modelo->LinhasDados(), 3);   // the rules of assets 2, 3 and 5

    // Asset 3's end of use, typed as eight digits in its cell.
    const int coluna = int(modelo->Campos().indexOf(QStringLiteral("DataFinalAProveitamento")));
    const int colunaBem = int(modelo->Campos().indexOf(QStringLiteral("CodigoBem")));
    int bem3 = -1;
    for (int r = 0; r < modelo->LinhasDados(); ++r)
        if (modelo->index(r, colunaBem).data().toString() == QLatin1String("3"))
            bem3 = r;
    ASSERT_GE(bem3, 0);
    grade->setFocus();
    grade->setCurrentIndex(modelo->index(bem3, coluna));
    QTest::keyClick(grade, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("31052020"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();   // the view writes the cell after the key
    EXPECT_EQ(modelo->index(bem3, coluna).data().toString(), QStringLiteral("31/05/2020"));
    EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral(" *")));
    // Declined: nothing stored, the change still waits.
    {
        Respostas respostas;
        respostas.Esperar(PerguntaAlteracao, 1);
        form.Acao(QStringLiteral("nActOperacaoDatasetSalvar"))->trigger();
    }
    EXPECT_EQ(Linhas("select CODIGOBEM, DATAFINALAPROVEITAMENTO from PATCFGDACON where SEQ = 1 and CODIGOBEM = 3"),
              "3|null");
    EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral(" *")));

    {
        Respostas respostas;
        respostas.Esperar(PerguntaAlteracao, 0);
        form.Acao(QStringLiteral("nActOperacaoDatasetSalvar"))->trigger();
    }
    EXPECT_EQ(Linhas("select CODIGOBEM, DATAFINALAPROVEITAMENTO from PATCFGDACON where SEQ = 1 order by 1"),
              "2|2020-08-31\n3|2020-05-31\n5|null");
    // Every row came selected; one rule changed.
    EXPECT_EQ(Mensagens(), QStringLiteral("Confirmação: Foram Alterados 1 Bens :\n  Confirmação: 3 - Bem 3\n"));
    // Saved: nothing waits.
    EXPECT_FALSE(form.windowTitle().endsWith(QStringLiteral(" *")));
}
