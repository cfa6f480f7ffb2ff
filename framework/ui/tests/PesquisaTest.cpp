// Finding a row as a user does: the search window (its size, the search box
// filtering as one types, sorting by value, Enter choosing), a register's own
// rows searched from its form, and a grid form whose record view follows the
// row highlighted with the keyboard.

#include "Ndialogs.h"
#include "Nutildicionario.h"
#include "Nutilformqt.h"
#include "TnClientDataSet.h"
#include "TnFormModelo.h"
#include "TnFrmVisDataSet.h"
#include "TnResponderQt.h"
#include "RoteiroJanelas.h"

#include <QAction>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// Twelve assets: code, description and plate.
class Bens {
public:
    // Defines three labelled fields, creates the dataset and appends twelve rows. Row i gets code
    // i + 1, the i-th description and plate CH-(9001 + i). For example, i = 4 gives code 5,
    // "Furadeira de bancada" and CH-9005, which is the row the plate search in the second test
    // must land on.
    Bens()
    {
        ds.AddField(QStringLiteral("CODIGO"), ftLargeint)->SetDisplayLabel(QStringLiteral("Código"));
        ds.AddField(QStringLiteral("DESCRICAO"), ftString, 60)->SetDisplayLabel(QStringLiteral("Descrição do Bem"));
        ds.AddField(QStringLiteral("PLACA"), ftString, 10)->SetDisplayLabel(QStringLiteral("Número da Chapeira"));
        ds.CreateDataSet();
        const QStringList descricoes = {
            QStringLiteral("Torno mecânico"),      QStringLiteral("Prensa hidráulica"), QStringLiteral("Compressor de ar"),
            QStringLiteral("Empilhadeira"),        QStringLiteral("Furadeira de bancada"), QStringLiteral("Solda MIG"),
            QStringLiteral("Caminhão baú"),        QStringLiteral("Servidor de arquivos"), QStringLiteral("Mesa de escritório"),
            QStringLiteral("Cadeira giratória"),   QStringLiteral("Ar condicionado"),   QStringLiteral("Balança rodoviária")};
        for (int i = 0; i < descricoes.size(); ++i) {
            ds.Append();
            ds.FieldByName(QStringLiteral("CODIGO"))->SetAsInteger(i + 1);
            ds.FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(descricoes[i]);
            ds.FieldByName(QStringLiteral("PLACA"))->SetAsString(QStringLiteral("CH-%1").arg(9001 + i));
            ds.Post();
        }
        // Returning to the first row puts every test on code 1 at the start; the record-view test
        // counts its two Down presses from here to reach code 3.
        ds.First();
    }
    // Reads the code of the dataset's current row, so a test can tell where a choice or a keyboard
    // move left the cursor.
    qint64 Codigo() const { return ds.FieldByName(QStringLiteral("CODIGO"))->AsLargeInt(); }
    TnClientDataSet ds;
};

// Collects the display text of one column, row by row, from the view's model. The result therefore
// reflects any order or filter that model applies, which is what the sorting and typing checks
// compare.
QStringList Coluna(const QTableView *grade, int coluna)
{
    QStringList r;
    for (int i = 0; i < grade->model()->rowCount(); ++i)
        r << grade->model()->index(i, coluna).data().toString();
    return r;
}

} // namespace

TEST(Pesquisa, TheSearchWindowShowsItsColumnsFiltersAsOneTypesAndEnterChooses)
{
    Bens b;
    int largura = 0, altura = 0;
    bool cabecalhosInteiros = true;
    QStringList ordemCodigo, ordemInversa, achados;
    VexaTest::RoteiroJanelas roteiro;
    // The script runs inside the modal window, and an ASSERT there only returns from the lambda.
    // Its findings are copied into the locals above and checked only after ExibirModalQt returns.
    roteiro.Em(QStringLiteral("frmEscolha"), [&](QWidget *w) {
        largura = w->width();
        altura = w->height();
        auto *grade = w->findChild<QTableView *>(QStringLiteral("nGrid"));
        auto *pesquisa = w->findChild<QLineEdit *>(QStringLiteral("edPesquisa"));
        ASSERT_NE(grade, nullptr);
        ASSERT_NE(pesquisa, nullptr);
        EXPECT_TRUE(pesquisa->hasFocus());
        // The flag turns false as soon as any column is narrower than its title's size hint.
        for (int c = 0; c < grade->model()->columnCount(); ++c)
            cabecalhosInteiros = cabecalhosInteiros
                                 && grade->columnWidth(c) >= grade->horizontalHeader()->sectionSizeHint(c);
        // A click on a title sorts by value: 10 after 9.
        QHeaderView *titulos = grade->horizontalHeader();
        // The first click sorts the code column ascending. If it sorted by text, "10", "11" and
        // "12" would come before "2", so the last four codes being 9,10,11,12 shows value order;
        // the second click reverses it and puts 12 first.
        QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                          QPoint(titulos->sectionViewportPosition(0) + 5, titulos->height() / 2));
        ordemCodigo = Coluna(grade, 0);
        QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                          QPoint(titulos->sectionViewportPosition(0) + 5, titulos->height() / 2));
        ordemInversa = Coluna(grade, 0);
        // Part of a description, accents and case aside, then Down and Enter.
        QTest::keyClicks(pesquisa, QStringLiteral("AR"));
        achados = Coluna(grade, 1);
        // "AR cond" leaves only "Ar condicionado", code 11. Return chooses that row, ends the
        // modal with mrOk and leaves the dataset on code 11.
        QTest::keyClicks(pesquisa, QStringLiteral(" cond"));
        QTest::keyClick(pesquisa, Qt::Key_Return);
    });
    // The request carries the caption and the dataset searched; the choice made in the window
    // moves that dataset's cursor.
    TnPedidoModal pedido(QStringLiteral("Bens"), &b.ds);
    EXPECT_EQ(Nutilformqt::ExibirModalQt(pedido, nullptr), mrOk);
    EXPECT_FALSE(roteiro.Abandonou());
    // The window must open at least 560 by 400.
    EXPECT_GE(largura, 560);
    EXPECT_GE(altura, 400);
    EXPECT_TRUE(cabecalhosInteiros);
    EXPECT_EQ(ordemCodigo.mid(8).join(QLatin1Char(',')), QStringLiteral("9,10,11,12"));
    EXPECT_EQ(ordemInversa.first(), QStringLiteral("12"));
    EXPECT_EQ(achados.size(), 4) << achados.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(b.Codigo(), 11);
}

TEST(Pesquisa, ARegisterFindsItsRowsFromItsOwnForm)
{
    Bens b;
    // The responder and the modal forms are installed before the action is triggered, so the
    // search window opens as a modal the script can drive.
    TnResponderQt responder;
    TnResponderInstalado instalado(&responder);
    Nutilformqt::InstalarFormsModais();
    TnFormModelo modelo(&b.ds);
    TnFrmCadScrollBox form(&modelo);
    form.show();
    VexaTest::RoteiroJanelas roteiro;
    roteiro.Em(QStringLiteral("frmEscolha"), [&](QWidget *w) {
        auto *pesquisa = w->findChild<QLineEdit *>(QStringLiteral("edPesquisa"));
        // The search also matches plates: "CH-9005" is row i = 4, code 5.
        QTest::keyClicks(pesquisa, QStringLiteral("CH-9005"));
        QTest::keyClick(pesquisa, Qt::Key_Return);
    });
    auto *acao = form.findChild<QAction *>(QStringLiteral("nActFPesquisar"));
    ASSERT_NE(acao, nullptr);
    EXPECT_EQ(acao->shortcut(), QKeySequence(QStringLiteral("Ctrl+F")));
    // Triggering the action opens frmEscolha. The script types the plate and presses Return before
    // trigger returns.
    acao->trigger();
    EXPECT_EQ(b.Codigo(), 5);
    // Choosing a row only moves the cursor; the dataset is left browsing, not editing.
    EXPECT_EQ(b.ds.State(), dsBrowse);
    EXPECT_EQ(qobject_cast<QLineEdit *>(form.EditorCampo(QStringLiteral("DESCRICAO")))->text(),
              QStringLiteral("Furadeira de bancada"));
}

// The search over a form's rows puts the module's lookup columns first, in
// the lookup's order, and shows a field with a value list by its texts.
TEST(Pesquisa, TheLookupsColumnsComeFirstAndListsShowTheirTexts)
{
    Bens b;
    // Ties each code to a text ("Um" for 1, up to "Doze" for 12), so the search shows codes by
    // their texts.
    Nutildicionario::LigarLista(b.ds.FieldByName(QStringLiteral("CODIGO")),
                                QStringLiteral("Um=1;Dois=2;Três=3;Quatro=4;Cinco=5;Seis=6;Sete=7;Oito=8;Nove=9;Dez=10;"
                                               "Onze=11;Doze=12"));
    TnResponderQt responder;
    TnResponderInstalado instalado(&responder);
    Nutilformqt::InstalarFormsModais();
    TnLigacaoModulo ligacao;
    // The lookup columns PLACA and DESCRICAO come first, which pushes CODIGO to column 2.
    ligacao.ColunasPesquisa = [] { return QStringList{QStringLiteral("PLACA"), QStringLiteral("DESCRICAO")}; };
    TnFormModelo modelo(&b.ds, ligacao);
    TnFrmCadScrollBox form(&modelo);
    QStringList titulos, codigos;
    VexaTest::RoteiroJanelas roteiro;
    roteiro.Em(QStringLiteral("frmEscolha"), [&](QWidget *w) {
        auto *grade = w->findChild<QTableView *>(QStringLiteral("nGrid"));
        for (int c = 0; c < grade->model()->columnCount(); ++c)
            titulos << grade->model()->headerData(c, Qt::Horizontal).toString();
        // The first three rows follow the dataset's order, codes 1 to 3, which are shown through
        // the value list.
        codigos = Coluna(grade, 2).mid(0, 3);
        // The window is closed without a choice; the test only reads its titles and cells.
        static_cast<QDialog *>(w)->reject();
    });
    form.findChild<QAction *>(QStringLiteral("nActFPesquisar"))->trigger();
    EXPECT_EQ(titulos.join(QLatin1Char('|')), QStringLiteral("Número da Chapeira|Descrição do Bem|Código"));
    EXPECT_EQ(codigos.join(QLatin1Char('|')), QStringLiteral("Um|Dois|Três"));
}

TEST(Pesquisa, TheRecordViewFollowsTheRowHighlightedInTheGrid)
{
    Bens b;
    TnFormModelo modelo(&b.ds);
    TnFrmVisDataSet form(&modelo);
    form.show();
    form.activateWindow();
    // The key clicks below only reach the grid once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto *descricao = qobject_cast<QLineEdit *>(form.EditorCampo(QStringLiteral("DESCRICAO")));
    form.Grade()->setFocus();
    // Two Down presses from code 1, where Bens leaves the cursor, land on code 3.
    QTest::keyClick(form.Grade(), Qt::Key_Down);
    QTest::keyClick(form.Grade(), Qt::Key_Down);
    // Lets pending events run before the record view and the cursor are checked.
    QApplication::processEvents();
    EXPECT_EQ(b.Codigo(), 3);
    EXPECT_EQ(descricao->text(), QStringLiteral("Compressor de ar"));

    // The search box keeps the matching rows, accents aside; the record
    // follows the first.
    QTest::keyClicks(form.Pesquisa(), QStringLiteral("giratoria"));
    QApplication::processEvents();
    EXPECT_EQ(form.Grade()->model()->rowCount(), 1);
    EXPECT_EQ(b.Codigo(), 10);
    EXPECT_EQ(descricao->text(), QStringLiteral("Cadeira giratória"));
}
