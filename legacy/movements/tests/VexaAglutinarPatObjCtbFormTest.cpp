// The item merge on its form: two items typed into the empty list by keyboard
// and Gravar confirmed; the user is told which item the merge stored.

#include "DigitarGrade.h"
#include "Nutilform.h"
#include "TnDMPowerParam.h"
#include "TnFrmPowerParam.h"
#include "TnGradeDataSet.h"
#include "TnPowerParam.h"
#include "VexaItensCabecalhoTeste.h"
#include "VexaTestRespostas.h"

#include <QAction>
#include <QApplication>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

using namespace VexaTest;

class AglutinarItemForm : public ItensCabecalho {};

} // namespace

TEST_F(AglutinarItemForm, GravarDizQualItemFoiCriado)
{
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPAglutinarPatObjCtb"));
    auto *processo = qobject_cast<TnDMPowerParam *>(dm.get());
    ASSERT_TRUE(processo);
    for (const auto &[alias, valor] : {std::pair{"pCodigoEmpresa", "1"}, std::pair{"pCodigoEstab", "1"},
                                       std::pair{"pDataLctoPat", "20/02/2026"}, std::pair{"pContaCtb", "201"},
                                       std::pair{"pDataGarantia", "20/02/2027"}, std::pair{"pDescricao", "Conjunto"}})
        processo->Param(QLatin1String(alias))->SetAsString(QLatin1String(valor));
    TnFrmPowerParam form(processo);
    form.show();
    ASSERT_TRUE(form.Executar());
    QTableView *v = form.Grades().value(0);
    TnGradeDataSet *m = form.ModeloGrade(0);
    ASSERT_EQ(m->rowCount(), 0);
    v->setFocus();
    QTest::keyClick(v, Qt::Key_Insert);
    DigitarNaGrade(v, QStringLiteral("1"));
    QTest::keyClick(v, Qt::Key_Insert);
    DigitarNaGrade(v, QStringLiteral("3"));
    ASSERT_EQ(m->rowCount(), 2);

    {
        Respostas r;
        r.Esperar(QStringLiteral("Deseja realmente aglutinar estes patrimonios? Todos os patrimonios listados serão "
                                 "baixados completamente!"),
                  0);
        r.Esperar(QStringLiteral("Aglutinação realizada com Sucesso!\nItem número lançamento: 4"), 0);
        form.Acao(QStringLiteral("actGravar"))->trigger();
    }
    EXPECT_EQ(Linhas("select CODIGOPATRIMONIOOBJCTB, CONTACTB, VALORPATRIMONIO from PATRIMONIOOBJCTB where "
                     "CODIGOPATRIMONIOOBJCTB = 4"),
              "4|201|1300");
    EXPECT_EQ(Linhas("select CODIGOPATRIMONIOOBJCTBORI from PATRIMONIOOBJGRUPO order by 1"), "1\n3");
    EXPECT_EQ(m->rowCount(), 0);
}

// "Deletar" on the tool bar takes away the row the user highlighted, however
// they got there, and the merge stores the others.
namespace {

class AglutinarItemExcluirDestacado : public AglutinarItemForm, public ::testing::WithParamInterface<TDestaque> {};

} // namespace

TEST_P(AglutinarItemExcluirDestacado, DeletarNaBarraTiraALinhaDestacada)
{
    TItemTeste(4, {{"DATALCTOPAT", D(15, 1, 2026)}, {"QUANTIDADE", 1}, {"VALORPATRIMONIO", 200},
                   {"DESCRPATRIMONIO", "Furadeira"}})
        .Alocacao(4, {{"CODIGOESTAB", 1}, {"CONTACTB", 206}, {"NUMEROITEM", 2}, {"DATALCTOPAT", D(15, 1, 2026)},
                      {"QUANTIDADE", 1}, {"VALORPATRIMONIO", 200}, {"BAIXADO", "0"}, {"CONTACTBENCARGO", NuloInteiro}});
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPAglutinarPatObjCtb"));
    auto *processo = qobject_cast<TnDMPowerParam *>(dm.get());
    ASSERT_TRUE(processo);
    for (const auto &[alias, valor] : {std::pair{"pCodigoEmpresa", "1"}, std::pair{"pCodigoEstab", "1"},
                                       std::pair{"pDataLctoPat", "20/02/2026"}, std::pair{"pContaCtb", "201"},
                                       std::pair{"pDataGarantia", "20/02/2027"}, std::pair{"pDescricao", "Conjunto"}})
        processo->Param(QLatin1String(alias))->SetAsString(QLatin1String(valor));
    TnFrmPowerParam form(processo);
    form.show();
    ASSERT_TRUE(form.Executar());
    QTableView *v = form.Grades().value(0);
    TnGradeDataSet *m = form.ModeloGrade(0);
    v->setFocus();
    // Items 1, 3 and 4, each on a row added by Insert, and one more row left empty.
    for (const char *item : {"1", "3", "4"}) {
        QTest::keyClick(v, Qt::Key_Insert);
        DigitarNaGrade(v, QLatin1String(item));
    }
    QTest::keyClick(v, Qt::Key_Insert);
    ASSERT_EQ(m->rowCount(), 4);
    ASSERT_EQ(m->LinhaPendente(), 3);

    Destacar(v, GetParam(), 0);
    QWidget *deletar = form.findChild<QToolBar *>()->widgetForAction(form.Acao(QStringLiteral("actDeletarObjeto")));
    ASSERT_NE(deletar, nullptr);
    QTest::mouseClick(deletar, Qt::LeftButton);
    QApplication::processEvents();
    QStringList ficam = {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4")};
    ficam.removeAt(GetParam().Linha);
    QStringList vistos;
    for (int r = 0; r < m->rowCount(); ++r)
        vistos << m->index(r, 0).data().toString();
    ASSERT_EQ(vistos.join(QLatin1Char(';')).toStdString(), ficam.join(QLatin1Char(';')).toStdString());

    {
        Respostas r;
        r.Esperar(QStringLiteral("Deseja realmente aglutinar estes patrimonios? Todos os patrimonios listados serão "
                                 "baixados completamente!"),
                  0);
        r.EsperarContendo(QStringLiteral("Aglutinação realizada com Sucesso!"), 0);
        form.Acao(QStringLiteral("actGravar"))->trigger();
    }
    EXPECT_EQ(Linhas("select CODIGOPATRIMONIOOBJCTBORI from PATRIMONIOOBJGRUPO order by 1"),
              ficam.join(QLatin1Char('\n')));
}

INSTANTIATE_TEST_SUITE_P(Linhas, AglutinarItemExcluirDestacado, ::testing::ValuesIn(Destaques()), NomeDestaque);
