// The asset split on its form, as a user drives it: the chairs' row edited, a
// save with that row alone storing nothing and keeping the unsaved mark, then
// Enter on the last row's value adding a part that is typed in (the total
// counting its value before the row is stored, and a stored part's new value
// once its cell is confirmed), and Gravar
// storing the new addition with its share of the allocation, configurations
// and charges. In the main window, with the message boxes a user answers: a
// save refused leaves the user on the row they stood on, with the focus, so
// that the next Delete takes that part away. "Excluir Bem" on the tool bar
// takes away the part the user highlighted, however they got there.

#include "DigitarGrade.h"
#include "Nutilform.h"
#include "Nutilformprocesso.h"
#include "RoteiroJanelas.h"
#include "TVexaServicos.h"
#include "TnDMPowerParamGrid.h"
#include "TnFrmMenuOstrane.h"
#include "TnFrmPowerParam.h"
#include "TnGradeDataSet.h"
#include "TnPowerParam.h"
#include "TnResponderQt.h"
#include "VexaMovimentoNoDesktop.h"
#include "VexaTestRespostas.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

class DesmembrarNoDesktop : public MovimentoNoDesktop {};

class DesmembrarExcluirDestacado : public MovimentoNoDesktop, public ::testing::WithParamInterface<TDestaque> {};

// The split's form, shown and run over asset 10 of company 1; null when it did not run.
std::unique_ptr<TnFrmPowerParam> FormExecutado()
{
    auto *dm = qobject_cast<TnDMPowerParamGrid *>(Nutilform::CriarDM(QStringLiteral("TVexaDPDesmembrarBem")));
    if (!dm)
        return nullptr;
    std::unique_ptr<TnFrmPowerParam> form(Nutilformprocesso::CriarFormProcesso(dm));
    form->show();
    dm->npqPowerParam->Param(QStringLiteral("pCodigoEmpresa"))->SetAsString(QStringLiteral("1"));
    dm->npqPowerParam->Param(QStringLiteral("pCodigoBem"))->SetAsString(QStringLiteral("10"));
    if (!form->Executar())
        return nullptr;
    return form;
}

std::string Cabecalho(TnGradeDataSet *m, const QModelIndex &i)
{
    return m->headerData(i.column(), Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
}

std::pair<int, int> Celula(const QModelIndex &i)
{
    return {i.row(), i.column()};
}

} // namespace

TEST_F(DesmembrarNoDesktop, APartAddedByEnterOnTheLastValueIsStoredAsANewAddition)
{
    const QString pergunta = QStringLiteral("Tem certeza que deseja desmembrar o Bem? Lembre-se que o processo é "
                                            "irreversivel sem um Backup da base.");
    const QString bens = QStringLiteral("select ADICAO, QUANTIDADE, VALOR, DESCRISAO from PATBEM where NUMEROBEM = 8 "
                                        "and CODIGOEMPRESA = 1 order by ADICAO");
    const QString antes = Linhas(bens);
    TVexaServicos::RegerarEncargos(std::vector<qint64>{10}, QDate());
    const QString porLivro = QStringLiteral(
        "select TIPODEPRECIACAO, TIPOCONFIGURACAO, TIPOENCARGO, sum(VALOR) from PATENCCONTACONTABIL where CODIGOBEM in "
        "(select CODIGOBEM from PATBEM where NUMEROBEM = 8 and CODIGOEMPRESA = 1) group by TIPODEPRECIACAO, "
        "TIPOCONFIGURACAO, TIPOENCARGO order by 1, 2, 3");
    const QString encargos = Linhas(porLivro);
    const std::unique_ptr<TnFrmPowerParam> form = FormExecutado();
    ASSERT_NE(form, nullptr);
    QTableView *v = form->Grades().value(0);
    ASSERT_NE(v, nullptr);
    TnGradeDataSet *m = form->ModeloGrade(0);
    ASSERT_EQ(m->rowCount(), 1);
    v->setFocus();
    const int quantidade = int(m->Campos().indexOf(QStringLiteral("Quantidade")));
    v->setCurrentIndex(m->index(0, quantidade));

    // Enter moves on to the value.
    DigitarNaGrade(v, QStringLiteral("15"));
    EXPECT_EQ(Cabecalho(m, v->currentIndex()), "Valor");
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral(" *")));
    // With the asset's row alone nothing is stored, and the edit still waits.
    {
        Respostas r;
        r.Esperar(pergunta, 0);
        form->Acao(QStringLiteral("actGravar"))->trigger();
    }
    EXPECT_EQ(Tabela(bens), antes.toStdString());
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral(" *")));

    // Enter on the last row's value adds a part, the cursor on its description.
    DigitarNaGrade(v, QStringLiteral("17850"));
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(v->currentIndex().row(), 1);
    EXPECT_EQ(Cabecalho(m, v->currentIndex()), "Descrição");
    // The part's value typed first and left by a click on its description: the
    // row is not stored yet, and the total already counts it.
    auto *rodape = form->findChild<QTableView *>(QStringLiteral("nDBGridTotal"));
    ASSERT_NE(rodape, nullptr);
    const auto total = [&] { return rodape->model()->index(0, quantidade + 1).data().toString().toStdString(); };
    EXPECT_EQ(total(), "17.850,00");
    const auto clicar = [&](int coluna) {
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(m->index(1, coluna)).center());
        QApplication::processEvents();
    };
    clicar(quantidade + 1);
    QTest::keyClicks(v, QStringLiteral("5"));
    ASSERT_NE(v->indexWidget(v->currentIndex()), nullptr);
    QTest::keyClicks(v->indexWidget(v->currentIndex()), QStringLiteral("950"));
    clicar(quantidade - 1);
    EXPECT_EQ(m->index(1, quantidade + 1).data().toString(), QStringLiteral("5.950,00"));
    EXPECT_EQ(m->LinhaPendente(), 1);
    EXPECT_EQ(total(), "23.800,00");
    DigitarNaGrade(v, QStringLiteral("Cadeiras da sala 2"));
    DigitarNaGrade(v, QStringLiteral("5"));
    DigitarNaGrade(v, QStringLiteral("5950"));
    // The stored part's value changed: the total counts the new value once
    // the cell is confirmed, by leaving it or by Enter.
    clicar(quantidade + 1);
    ASSERT_EQ(m->rowCount(), 2);
    QTest::keyClicks(v, QStringLiteral("6"));
    ASSERT_NE(v->indexWidget(v->currentIndex()), nullptr);
    QTest::keyClicks(v->indexWidget(v->currentIndex()), QStringLiteral("000"));
    clicar(quantidade - 1);
    EXPECT_EQ(m->index(1, quantidade + 1).data().toString(), QStringLiteral("6.000,00"));
    EXPECT_EQ(total(), "23.850,00");
    clicar(quantidade + 1);
    DigitarNaGrade(v, QStringLiteral("5950"));
    EXPECT_EQ(total(), "23.800,00");
    // That Enter added one more, left empty: it is not a part.
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->index(1, quantidade).data().toString() + QLatin1Char('|')
                  + m->index(1, quantidade + 1).data().toString(),
              QStringLiteral("5|5.950,00"));
    {
        Respostas r;
        r.Esperar(pergunta, 0);
        r.EsperarContendo(QStringLiteral("Desmembramento realizado com sucesso!"), 0);
        form->Acao(QStringLiteral("actGravar"))->trigger();
    }
    EXPECT_EQ(Tabela(bens), "0|15|17850|Cadeiras ergonômicas com apoio de braço\n"
                                          "1|5|5950|Cadeiras da sala 2");
    const qint64 nova =
        Valor("select CODIGOBEM from PATBEM where NUMEROBEM = 8 and CODIGOEMPRESA = 1 and ADICAO = 1").toLongLong();
    EXPECT_EQ(Tabela("select sum(QUANTIDADE), sum(VALOR) from PATBEMCONTACONTABIL where CODIGOBEM = :b",
                                   {nova}),
              "5|5950");
    EXPECT_EQ(Tabela("select count(*) from PATCFGBEM where CODIGOBEM = :b", {nova}),
              Tabela("select count(*) from PATCFGBEM where CODIGOBEM = 10"));
    // The new addition has its share of the charges, and the two together what the asset had.
    EXPECT_GT(Valor("select count(*) from PATENCCONTACONTABIL where CODIGOBEM = :b", {nova}).toInt(), 0);
    EXPECT_EQ(Tabela(porLivro), encargos.toStdString());
    EXPECT_FALSE(form->windowTitle().endsWith(QStringLiteral(" *")));
}

TEST_F(DesmembrarNoDesktop, AfterARefusedSaveDeleteTakesAwayThePartTheUserStoodOn)
{
    QTemporaryDir pasta;
    TnFrmMenuOstrane::SetArquivoConfiguracao(pasta.filePath(QStringLiteral("vexa.ini")));
    struct TFim {
        ~TFim() { TnFrmMenuOstrane::SetArquivoConfiguracao(QString()); }
    } fim;
    TnResponderQt caixas;
    TnResponderInstalado instalado(&caixas);
    // The user stood on the part's value, clicked, or on the row the last
    // Enter added (left empty, it goes: the part above it is theirs).
    for (const bool clicou : {true, false}) {
        SCOPED_TRACE(clicou ? "on the part's value" : "on the row Enter added");
        TnFrmMenuOstrane menu;
        menu.Exibir();
        menu.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
        TnDMPtr dono = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPDesmembrarBem"));
        auto *dm = qobject_cast<TnDMPowerParamGrid *>(dono.get());
        ASSERT_NE(dm, nullptr);
        TnFrmPowerParam *form = Nutilformprocesso::CriarFormProcesso(dm);
        menu.AbrirJanela(form);
        dm->npqPowerParam->Param(QStringLiteral("pCodigoEmpresa"))->SetAsString(QStringLiteral("1"));
        dm->npqPowerParam->Param(QStringLiteral("pCodigoBem"))->SetAsString(QStringLiteral("10"));
        ASSERT_TRUE(form->Executar());
        QTableView *v = form->Grades().value(0);
        ASSERT_NE(v, nullptr);
        TnGradeDataSet *m = form->ModeloGrade(0);
        const int quantidade = int(m->Campos().indexOf(QStringLiteral("Quantidade")));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(m->index(0, quantidade)).center());
        ASSERT_EQ(QApplication::focusWidget(), v);
        // A part whose value leaves the total short.
        for (const char *texto : {"15", "17850", "Cadeiras da sala 2", "5", "100"})
            DigitarNaGrade(v, QString::fromUtf8(texto));
        if (clicou) {
            const QModelIndex valor = m->index(1, quantidade + 1);
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(valor).center());
            ASSERT_EQ(m->rowCount(), 2);
        } else {
            ASSERT_EQ(m->rowCount(), 3);
        }
        const std::pair<int, int> celula = Celula(v->currentIndex());

        // Gravar on the tool bar, "Sim" to the question, then the refusal's OK.
        QStringList textos;
        const auto primeiro = [&textos](QWidget *caixa) {
            textos << caixa->findChild<QLabel *>(QStringLiteral("lblTexto"))->text();
            QTest::mouseClick(caixa->findChild<QWidget *>(QStringLiteral("btn0")), Qt::LeftButton);
        };
        {
            RoteiroJanelas roteiro(8000);
            roteiro.Em(QStringLiteral("frmPergunta"), primeiro).Em(QStringLiteral("frmPergunta"), primeiro);
            QWidget *gravar = form->findChild<QToolBar *>()->widgetForAction(form->Acao(QStringLiteral("actGravar")));
            QTest::mouseClick(gravar, Qt::LeftButton);
            EXPECT_FALSE(roteiro.Abandonou());
        }
        EXPECT_EQ(textos, QStringList({QStringLiteral("Tem certeza que deseja desmembrar o Bem? Lembre-se que o "
                                                      "processo é irreversivel sem um Backup da base."),
                                       QStringLiteral("O valor total dos bens deve ser igual ao valor do bem original")}));
        EXPECT_TRUE(QTest::qWaitFor([v] { return QApplication::focusWidget() == v; }));
        EXPECT_EQ(Celula(v->currentIndex()), std::pair(1, celula.second));
        // Delete, as the window system delivers it, to whatever has the focus.
        QTest::keyClick(menu.windowHandle(), Qt::Key_Delete);
        ASSERT_EQ(m->rowCount(), 1);
        EXPECT_EQ(m->index(0, quantidade).data().toString(), QStringLiteral("15"));
    }
}

TEST_P(DesmembrarExcluirDestacado, ExcluirBemNaBarraTiraAParteDestacada)
{
    const std::unique_ptr<TnFrmPowerParam> form = FormExecutado();
    ASSERT_NE(form, nullptr);
    QTableView *v = form->Grades().value(0);
    ASSERT_NE(v, nullptr);
    TnGradeDataSet *m = form->ModeloGrade(0);
    const int valor = int(m->Campos().indexOf(QStringLiteral("Valor")));
    v->setFocus();
    v->setCurrentIndex(m->index(0, valor));
    // Three parts under the asset, each added by Enter on the last value; the
    // last Enter leaves the user on a new empty row.
    DigitarNaGrade(v, QStringLiteral("23200"));
    for (const char *texto : {"Parte A", "1", "100", "Parte B", "1", "200", "Parte C", "1", "300"})
        DigitarNaGrade(v, QString::fromUtf8(texto));
    ASSERT_EQ(m->rowCount(), 5);
    ASSERT_EQ(m->LinhaPendente(), 4);

    Destacar(v, GetParam(), 1);
    QWidget *excluir = form->findChild<QToolBar *>()->widgetForAction(form->Acao(QStringLiteral("miLimparValor")));
    ASSERT_NE(excluir, nullptr);
    QTest::mouseClick(excluir, Qt::LeftButton);
    QApplication::processEvents();
    const QStringList partes = {QStringLiteral("Parte A"), QStringLiteral("Parte B"), QStringLiteral("Parte C")};
    const double valores[] = {100, 200, 300};
    QStringList ficam;
    double restante = 0;
    for (int i = 0; i < 3; ++i)
        if (i != GetParam().Linha) {
            ficam << partes[i];
            restante += valores[i];
        }
    const int descricao = int(m->Campos().indexOf(QStringLiteral("Descricao")));
    QStringList vistas;
    for (int r = 1; r < m->rowCount(); ++r)
        vistas << m->index(r, descricao).data().toString();
    ASSERT_EQ(vistas.join(QLatin1Char(';')).toStdString(), ficam.join(QLatin1Char(';')).toStdString());

    // The asset keeps what the parts left, and the save stores the two parts that stayed.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(m->index(0, valor)).center());
    DigitarNaGrade(v, QString::number(23800 - restante, 'f', 0));
    {
        Respostas r;
        r.Esperar(QStringLiteral("Tem certeza que deseja desmembrar o Bem? Lembre-se que o processo é irreversivel sem "
                                 "um Backup da base."),
                  0);
        r.EsperarContendo(QStringLiteral("Desmembramento realizado com sucesso!"), 0);
        form->Acao(QStringLiteral("actGravar"))->trigger();
    }
    QStringList gravadas;
    for (int i = 0; i < 2; ++i)
        gravadas << QStringLiteral("%1|%2").arg(ficam[i]).arg(valores[partes.indexOf(ficam[i])]);
    EXPECT_EQ(Tabela("select DESCRISAO, VALOR from PATBEM where NUMEROBEM = 8 and CODIGOEMPRESA = 1 and ADICAO > 0 "
                     "order by ADICAO"),
              gravadas.join(QLatin1Char('\n')).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Linhas, DesmembrarExcluirDestacado, ::testing::ValuesIn(Destaques()), NomeDestaque);
