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
#include "TnUtilCFGPat.h"
#include "VexaTestRespostas.h"
#include "Nutildb.h"
#include <QMap>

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

namespace {

// A place given to the merge: the parameter, the code typed, the refusal
// shown on F9 (empty: the run and the merge go through).
struct LugarDaAglutinacao {
    const char *Alias, *Valor, *Recusa;
};

void PrintTo(const LugarDaAglutinacao &c, std::ostream *os) { *os << c.Alias << "=" << c.Valor; }

class AglutinarLugar : public MovimentoNoDesktop, public ::testing::WithParamInterface<LugarDaAglutinacao> {};

} // namespace

// The new asset's location and cost centre are places of an allocation: only
// an analytic row of the company may be given. A synthetic row or a code of no
// row typed in the panel is refused by the run (F9), naming the parameter, and
// no merge can follow; a place the company does not use may stay empty, and
// the new asset's allocation is stored without it.
TEST_P(AglutinarLugar, OnlyAnAnalyticLocationOrCostCentreIsTakenForTheNewAsset)
{
    const LugarDaAglutinacao &c = GetParam();
    const QString alias = QString::fromLatin1(c.Alias);
    const bool vazio = QString::fromLatin1(c.Valor).isEmpty();
    // The company uses both places, or not the one left empty.
    Nutildb::ExecutarSQLDireto(QStringLiteral("update CFGEMPRESAPAT set UTILCENTROCUSTO = '%1', UTILLOCALFISICO = '%2' "
                                              "where CODIGOEMPRESA = 1")
                                   .arg(vazio && alias == QLatin1String("pCentroCusto") ? 0 : 1)
                                   .arg(vazio && alias == QLatin1String("pLocalFisico") ? 0 : 1));
    ControlePat().Refresh();
    auto *dm = qobject_cast<TnDMPowerParamGrid *>(Nutilform::CriarDM(QStringLiteral("TVexaDPAglutinarBem")));
    ASSERT_NE(dm, nullptr);
    std::unique_ptr<TnFrmPowerParam> form(Nutilformprocesso::CriarFormProcesso(dm));
    form->show();
    QMap<QString, QString> valores{{"pCodigoEmpresa", "1"},    {"pDataAglutinacao", "15/03/2026"},
                                   {"pCodigoEstab", "1"},      {"pContaContabil", "202"},
                                   {"pCentroCusto", "11"},     {"pLocalFisico", "3"},
                                   {"pTipoDaconCredito", "2"}, {"pDataGarantia", "15/03/2027"},
                                   {"pDescrisao", QStringLiteral("Instalações do escritório")}};
    valores[alias] = QString::fromLatin1(c.Valor);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        dm->npqPowerParam->Param(it.key())->SetAsString(it.value());
    const QString estado = QStringLiteral("select (select count(*) from PATBEM), (select count(*) from PATBEMCONTACONTABIL)");
    const QString antes = Linhas(estado);
    if (*c.Recusa) {
        {
            Respostas r;
            r.Esperar(QString::fromUtf8(c.Recusa), 0);
            EXPECT_FALSE(form->Executar());
        }
        EXPECT_EQ(Linhas(estado), antes);
        return;
    }
    ASSERT_TRUE(form->Executar());
    QTableView *v = form->Grades().value(0);
    ASSERT_NE(v, nullptr);
    v->setFocus();
    QTest::keyClick(v, Qt::Key_Insert);
    DigitarNaGrade(v, QStringLiteral("321"));
    QTest::keyClick(v, Qt::Key_Down);
    DigitarNaGrade(v, QStringLiteral("322"));
    {
        Respostas r;
        r.Esperar(QStringLiteral("Tem certeza que deseja aglutinar os bens Selecionados?"), 0);
        r.EsperarContendo(QStringLiteral("Aglutinação realizada com Sucesso!"), 0);
        form->Acao(QStringLiteral("actGravar"))->trigger();
    }
    EXPECT_EQ(Tabela("select A.CONTACTB, A.CODIGOCENTROCUSTO, A.CODIGOLOCALFISICO from PATBEMCONTACONTABIL A join "
                     "PATBEM B on B.CODIGOBEM = A.CODIGOBEM where B.BEMAGLUTINADO = '1' and B.CODIGOBEM <> 32"),
              alias == QLatin1String("pCentroCusto") ? "202|null|3" : "202|11|null");
}

INSTANTIATE_TEST_SUITE_P(
    LocalECentroDeCusto, AglutinarLugar,
    ::testing::Values(
        LugarDaAglutinacao{"pLocalFisico", "1", "O parâmetro \"Local Físico\" não indica um código válido de Local Físico: 1"},
        LugarDaAglutinacao{"pLocalFisico", "99", "O parâmetro \"Local Físico\" não indica um código válido de Local Físico: 99"},
        LugarDaAglutinacao{"pLocalFisico", "", ""},
        LugarDaAglutinacao{"pCentroCusto", "1",
                           "O parâmetro \"Centro de Custo\" não indica um código válido de Centro de Custo: 1"},
        LugarDaAglutinacao{"pCentroCusto", "99",
                           "O parâmetro \"Centro de Custo\" não indica um código válido de Centro de Custo: 99"},
        LugarDaAglutinacao{"pCentroCusto", "", ""}));
