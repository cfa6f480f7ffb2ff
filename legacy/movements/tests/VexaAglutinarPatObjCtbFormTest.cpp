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
#include <QTableView>
#include <QTest>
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
