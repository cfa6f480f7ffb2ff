// The item merge on its form: two items typed into the empty list by keyboard
// and Gravar confirmed; the user is told which item the merge stored. A list
// with no item, or a row with a value and no item, is refused before the
// question; a row whose item has charges leaves the list with the reason
// shown, and kept in the form's messages.

#include "DigitarGrade.h"
#include "Nutilform.h"
#include "TnPainelMensagens.h"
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

const QString PERGUNTA = QStringLiteral(
    "Deseja realmente aglutinar estes patrimonios? Todos os patrimonios listados serão baixados completamente!");

// A key pressed in the grid, or a text typed into its current cell and
// confirmed with Enter (Texto set), or Gravar clicked on the tool bar.
struct Passo {
    Qt::Key Tecla = Qt::Key_unknown;
    const char *Texto = nullptr;
    bool Gravar = false;
};
const Passo Ins{Qt::Key_Insert}, Baixo{Qt::Key_Down}, Enter{Qt::Key_Return}, Gravar{.Gravar = true};
Passo Digitar(const char *texto) { return {.Texto = texto}; }

// The merge's form with its panel filled and run: an empty list, the grid in focus.
struct FormAglutinacao {
    TnDMPtr Dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPAglutinarPatObjCtb"));
    std::unique_ptr<TnFrmPowerParam> Form;
    QTableView *V = nullptr;
    TnGradeDataSet *M = nullptr;

    FormAglutinacao()
    {
        auto *processo = qobject_cast<TnDMPowerParam *>(Dm.get());
        for (const auto &[alias, valor] :
             {std::pair{"pCodigoEmpresa", "1"}, std::pair{"pCodigoEstab", "1"}, std::pair{"pDataLctoPat", "20/02/2026"},
              std::pair{"pContaCtb", "201"}, std::pair{"pDataGarantia", "20/02/2027"}, std::pair{"pDescricao", "Conjunto"}})
            processo->Param(QLatin1String(alias))->SetAsString(QLatin1String(valor));
        Form = std::make_unique<TnFrmPowerParam>(processo);
        Form->show();
        EXPECT_TRUE(Form->Executar());
        V = Form->Grades().value(0);
        M = Form->ModeloGrade(0);
        V->setFocus();
    }
    void Fazer(const std::vector<Passo> &passos)
    {
        for (const Passo &p : passos) {
            if (p.Gravar)
                Form->Acao(QStringLiteral("actGravar"))->trigger();
            else if (p.Texto)
                DigitarNaGrade(V, QLatin1String(p.Texto));
            else
                QTest::keyClick(V, p.Tecla);
            QApplication::processEvents();
        }
    }
    // The items and values shown, a row a line.
    QString Grade() const
    {
        QStringList linhas;
        for (int r = 0; r < M->rowCount(); ++r)
            linhas << M->index(r, 0).data().toString() + "|" + M->index(r, 1).data().toString();
        return linhas.join(QLatin1Char('\n'));
    }
};

} // namespace

TEST_F(AglutinarItemForm, GravarDizQualItemFoiCriado)
{
    FormAglutinacao f;
    TnFrmPowerParam &form = *f.Form;
    QTableView *v = f.V;
    TnGradeDataSet *m = f.M;
    ASSERT_EQ(m->rowCount(), 0);
    QTest::keyClick(v, Qt::Key_Insert);
    DigitarNaGrade(v, QStringLiteral("1"));
    QTest::keyClick(v, Qt::Key_Insert);
    DigitarNaGrade(v, QStringLiteral("3"));
    ASSERT_EQ(m->rowCount(), 2);

    {
        Respostas r;
        r.Esperar(PERGUNTA, 0);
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
    FormAglutinacao f;
    TnFrmPowerParam &form = *f.Form;
    QTableView *v = f.V;
    TnGradeDataSet *m = f.M;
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
        r.Esperar(PERGUNTA, 0);
        r.EsperarContendo(QStringLiteral("Aglutinação realizada com Sucesso!"), 0);
        form.Acao(QStringLiteral("actGravar"))->trigger();
    }
    EXPECT_EQ(Linhas("select CODIGOPATRIMONIOOBJCTBORI from PATRIMONIOOBJGRUPO order by 1"),
              ficam.join(QLatin1Char('\n')));
}

INSTANTIATE_TEST_SUITE_P(Linhas, AglutinarItemExcluirDestacado, ::testing::ValuesIn(Destaques()), NomeDestaque);

TEST_F(AglutinarItemForm, UmaLinhaSemItemNaoEhTomadaPorUmItem)
{
    const struct Caso {
        const char *Nome;
        std::vector<Passo> Passos;
        // The refusal shown, before any question (empty: merged).
        const char *Recusa;
        const char *Fontes;
    } casos[] = {
        {"nothing listed", {}, "Nenhum item foi selecionado para a aglutinação!", ""},
        {"a row added by Down and left empty", {Baixo}, "Nenhum item foi selecionado para a aglutinação!", ""},
        {"a value typed with no item", {Ins, Digitar("1"), Ins, Enter, Digitar("55")}, "Campo 'Item' deve ter um valor",
         ""},
        // Last: it stores the merge.
        {"an item, then a row added by Down and left empty", {Ins, Digitar("1"), Baixo}, "", "1"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Nome);
        FormAglutinacao f;
        f.Fazer(c.Passos);
        {
            Respostas r;
            if (*c.Recusa) {
                r.Esperar(QString::fromUtf8(c.Recusa), 0);
            } else {
                r.Esperar(PERGUNTA, 0);
                r.Esperar(QStringLiteral("Aglutinação realizada com Sucesso!\nItem número lançamento: 4"), 0);
            }
            f.Fazer({Gravar});
        }
        EXPECT_EQ(Linhas("select CODIGOPATRIMONIOOBJCTBORI from PATRIMONIOOBJGRUPO order by 1"), c.Fontes);
        EXPECT_EQ(Linhas("select count(*) from PATRIMONIOOBJCTB"), *c.Recusa ? "3" : "4");
    }
}

TEST_F(AglutinarItemForm, ItemComEncargosSaiDaListaComAMensagemNaTela)
{
    Inserir("PATRIMONIOENCCTB", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", 3}, {"CONTACTB", 206},
                                 {"DATAINICIAL", D(1, 2, 2026)}, {"DATAFINAL", D(28, 2, 2026)}, {"VALORENCARGO", 8.33}});
    const QString recusa = QStringLiteral("Item possui encargos, portanto não pode ser aglutinado! Excluido da lista.");
    // The row of item 3 left by each way a user leaves it.
    const std::pair<const char *, Passo> saidas[] = {{"Down", Baixo}, {"Insert", Ins}, {"Gravar", Gravar}};
    for (const auto &[nome, saida] : saidas) {
        SCOPED_TRACE(nome);
        FormAglutinacao f;
        f.Fazer({Ins, Digitar("1"), Ins, Digitar("3")});
        {
            Respostas r;
            r.Esperar(recusa, 0);
            f.Fazer({saida});
        }
        EXPECT_EQ(f.Grade(), "1|1.000,00");
        // The reason stays on the form once its box is closed.
        auto *mensagens = f.Form->findChild<TnPainelMensagens *>();
        ASSERT_NE(mensagens, nullptr);
        EXPECT_EQ(mensagens->findItems(recusa, Qt::MatchExactly | Qt::MatchRecursive).size(), 1);
        EXPECT_EQ(Linhas("select count(*) from PATRIMONIOOBJGRUPO"), "0");
    }
}
