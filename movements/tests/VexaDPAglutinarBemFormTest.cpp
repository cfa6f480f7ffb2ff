// The asset merge on its form, as a user drives it: the panel run, the source
// list filled by keyboard from an empty grid (Insert, the codes typed, Down),
// each code showing its asset's description, and Gravar storing the new asset
// with its allocation, configuration, credit rule and charges, the sources
// merged into it.

#include "DigitarGrade.h"
#include "Nutilform.h"
#include "Nutilformprocesso.h"
#include "TnDMPowerParamGrid.h"
#include "TnFrmPowerParam.h"
#include "TnGradeDataSet.h"
#include "TnPowerParam.h"
#include "VexaMovimentoNoDesktop.h"
#include "VexaTestRespostas.h"

#include <QAction>
#include <QApplication>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

class AglutinarNoDesktop : public MovimentoNoDesktop {};

} // namespace

TEST_F(AglutinarNoDesktop, TwoSourcesTypedIntoTheEmptyListAreMergedIntoTheNewAsset)
{
    auto *dm = qobject_cast<TnDMPowerParamGrid *>(Nutilform::CriarDM(QStringLiteral("TVexaDPAglutinarBem")));
    ASSERT_NE(dm, nullptr);
    std::unique_ptr<TnFrmPowerParam> form(Nutilformprocesso::CriarFormProcesso(dm));
    form->show();
    for (const auto &[alias, valor] : {std::pair{"pCodigoEmpresa", "1"}, std::pair{"pDataAglutinacao", "15/03/2026"},
                                       std::pair{"pCodigoEstab", "1"}, std::pair{"pContaContabil", "202"},
                                       std::pair{"pCentroCusto", "11"}, std::pair{"pLocalFisico", "3"},
                                       std::pair{"pTipoDaconCredito", "2"}, std::pair{"pDataGarantia", "15/03/2027"},
                                       std::pair{"pDescrisao", "Instalações do escritório"}})
        dm->npqPowerParam->Param(QLatin1String(alias))->SetAsString(QString::fromUtf8(valor));
    ASSERT_TRUE(form->Executar());
    QTableView *v = form->Grades().value(0);
    ASSERT_NE(v, nullptr);
    TnGradeDataSet *m = form->ModeloGrade(0);
    EXPECT_EQ(m->rowCount(), 0);
    v->setFocus();

    QTest::keyClick(v, Qt::Key_Insert);
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->headerData(v->currentIndex().column(), Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Chave do Lançamento"));
    DigitarNaGrade(v, QStringLiteral("321"));
    QTest::keyClick(v, Qt::Key_Down);
    DigitarNaGrade(v, QStringLiteral("322"));
    ASSERT_EQ(m->rowCount(), 2);
    for (int linha : {0, 1})
        EXPECT_EQ(m->index(linha, 1).data().toString().toStdString(),
                  Tabela("select DESCRISAO from PATBEM where CODIGOBEM = :b", {321 + linha}))
            << linha;

    {
        Respostas r;
        r.Esperar(QStringLiteral("Tem certeza que deseja aglutinar os bens Selecionados?"), 0);
        r.EsperarContendo(QStringLiteral("Aglutinação realizada com Sucesso!"), 0);
        form->Acao(QStringLiteral("actGravar"))->trigger();
    }
    const qint64 novo =
        Valor("select CODIGOBEM from PATBEM where BEMAGLUTINADO = '1' and CODIGOBEM <> 32").toLongLong();
    ASSERT_NE(novo, 0);
    EXPECT_EQ(Tabela("select QUANTIDADE, VALOR, DESCRISAO, DATAAQUISICAO from PATBEM where CODIGOBEM = :b", {novo}),
              "1|24500|Instalações do escritório|2026-03-15");
    EXPECT_EQ(Tabela("select CODIGOBEM, DATAAGLUTINACAO from PATAGLUTINACAO where CODIGOBEMAGLUTINADO = :b "
                     "order by CODIGOBEM",
                     {novo}),
              "321|2026-03-15\n322|2026-03-15");
    EXPECT_EQ(Tabela("select CODIGOBEM, SITUACAO, DATASITUACAO from PATBEM where CODIGOBEM in (321, 322) order by 1"),
              "321|3|2026-03-15\n322|3|2026-03-15");
    EXPECT_EQ(Tabela("select CODIGOESTAB, CONTACTB, CODIGOCENTROCUSTO, CODIGOLOCALFISICO, QUANTIDADE, VALOR, "
                     "DATAINICIAL, DATAFINAL from PATBEMCONTACONTABIL where CODIGOBEM = :b",
                     {novo}),
              "1|202|11|3|1|24500|2026-03-15|null");
    EXPECT_EQ(Tabela("select TIPODEPRECIACAO, TIPOCONFIGURACAO, PERCENTUALENCARGO, DATAINICIAL from PATCFGBEM "
                     "where CODIGOBEM = :b",
                     {novo}),
              "1|1|10|2026-03-15");
    EXPECT_EQ(Tabela("select SEQ, TIPODACONCREDITO, DATAINICIAL, DATAFINAL from PATCFGDACON where CODIGOBEM = :b",
                     {novo}),
              "1|2|2026-03-15|2027-02-28");
    // The charges of the account's rate, 10% a year, from the day after the merge.
    EXPECT_EQ(Tabela("select TIPODEPRECIACAO, TIPOENCARGO, count(*), min(DATAINICIAL), max(DATAFINAL), "
                                "sum(VALOR) from PATENCCONTACONTABIL where CODIGOBEM = :b group by TIPODEPRECIACAO, "
                                "TIPOENCARGO order by 1, 2",
                                {novo}),
              "1|1|121|2026-03-16|2036-03-15|24500");
    // The list is empty again and nothing waits to be saved.
    EXPECT_EQ(m->rowCount(), 0);
    EXPECT_FALSE(form->windowTitle().endsWith(QStringLiteral(" *")));
}
