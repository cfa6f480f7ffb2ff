// The column control: its grid of fields on a form model, and the field panel
// showing those fields in the grid under its field.

#include "EnErro.h"
#include "Nutilframe.h"
#include "TnClientDataSet.h"
#include "TnControleColuna.h"
#include "TnFormModelo.h"
#include "TnFrmVisDataSet.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// An item with its header code and the four figures shown side by side.
struct Item {
    // Four integer fields, two float fields and a 40-character string. The single row sets only
    // NUMEROITEM to 12.
    Item()
    {
        for (const char *c : {"CODIGOESTAB", "CONTACTB", "NUMEROITEM", "NUMEROADICAO"})
            ds.AddField(QLatin1String(c), ftInteger);
        ds.AddField(QStringLiteral("VALORPATRIMONIO"), ftFloat);
        ds.AddField(QStringLiteral("QUANTIDADE"), ftFloat);
        ds.AddField(QStringLiteral("OBS"), ftString, 40);
        ds.CreateDataSet();
        ds.Append();
        ds.FieldByName(QStringLiteral("NUMEROITEM"))->SetAsInteger(12);
        ds.Post();
    }
    TnClientDataSet ds;
};

// Builds a one-row, four-column control whose parent is the form. Every column title is bold
// except column 1 (j != 1). Fields are given in mixed case but Campos() reports them in upper
// case. Spacing 7, title distance 130 and height 21 are later read back as the grid's horizontal
// spacing, column 0 minimum width and minimum height. CONTACTB places the grid on the row after
// that field.
TnControleColuna *Colunas(TnFormModelo &form)
{
    auto *c = new TnControleColuna(1, 4, &form);
    const char *titulos[] = {"Item", "Adição", "Valor", "Quantidade"};
    const char *campos[] = {"NumeroItem", "NumeroAdicao", "ValorPatrimonio", "Quantidade"};
    for (int j = 0; j < 4; ++j) {
        c->SetTituloColuna(j, QString::fromUtf8(titulos[j]), j != 1);
        c->SetCampo(0, j, QLatin1String(campos[j]));
    }
    c->SetTituloLinha(0, QStringLiteral("Item"));
    c->SetEspacoColunas(7);
    c->SetDistanciaTitulo(130);
    c->SetAltura(21);
    c->SetCampoAbaixo(QStringLiteral("CONTACTB"));
    return c;
}

} // namespace

TEST(ControleColuna, CellsHoldFieldsOfTheFormOnce)
{
    Item item;
    TnFormModelo form(&item.ds);
    TnControleColuna *c = Colunas(form);
    // The control is found through the form it was parented to.
    EXPECT_EQ(TnControleColuna::Controles(&form), QList<TnControleColuna *>{c});
    EXPECT_EQ(c->Campos(), QStringList({"NUMEROITEM", "NUMEROADICAO", "VALORPATRIMONIO", "QUANTIDADE"}));
    EXPECT_EQ(c->TituloColuna(1), QStringLiteral("Adição"));
    EXPECT_FALSE(c->TituloColunaNegrito(1));
    EXPECT_TRUE(c->TituloColunaNegrito(2));
    // Field lookup ignores case; OBS was never placed in a cell.
    EXPECT_TRUE(c->Contem(QStringLiteral("quantidade")));
    EXPECT_FALSE(c->Contem(QStringLiteral("OBS")));

    // A field put into another cell leaves its first one.
    c->SetCampo(0, 0, QStringLiteral("QUANTIDADE"));
    // A field holds at most one cell: moving QUANTIDADE to (0,0) empties (0,3) and drops
    // NUMEROITEM from (0,0).
    EXPECT_EQ(c->Campo(0, 0), QStringLiteral("QUANTIDADE"));
    EXPECT_EQ(c->Campo(0, 3), QString());

    // Each of these throws EnErro: column 4 (valid columns are 0..3), row 1 of a one-row control,
    // an unknown field, zero rows, and a parent that is not a form.
    EXPECT_THROW(c->SetCampo(0, 4, QStringLiteral("OBS")), EnErro);
    EXPECT_THROW(c->SetCampo(1, 0, QStringLiteral("OBS")), EnErro);
    EXPECT_THROW(c->SetCampo(0, 0, QStringLiteral("INEXISTENTE")), EnErro);
    EXPECT_THROW(TnControleColuna(0, 4, &form), EnErro);
    QObject outro;
    EXPECT_THROW(TnControleColuna(1, 1, &outro), EnErro);
}

TEST(ControleColuna, PanelShowsTheGridUnderItsFieldAndEditsThroughTheForm)
{
    Item item;
    TnFormModelo form(&item.ds);
    Colunas(form);
    TnPainelCampos painel(&form);

    // The four fields have no row of their own: they sit in the grid, which
    // follows the account's row.
    auto *layout = qobject_cast<QFormLayout *>(painel.layout());
    ASSERT_NE(layout, nullptr);
    // The grid widget is named "ctrlColuna1".
    QWidget *grade = painel.findChild<QWidget *>(QStringLiteral("ctrlColuna1"));
    ASSERT_NE(grade, nullptr);
    int linhaConta = -1, linhaGrade = -1;
    QFormLayout::ItemRole papel;
    // Form-layout row indexes of the account's label and of the grid, compared next.
    layout->getWidgetPosition(painel.Rotulo(QStringLiteral("CONTACTB")), &linhaConta, &papel);
    layout->getWidgetPosition(grade, &linhaGrade, &papel);
    EXPECT_EQ(linhaGrade, linhaConta + 1);
    // Fields placed in the grid get no label row of their own; OBS, outside it, keeps one.
    EXPECT_EQ(painel.Rotulo(QStringLiteral("NUMEROITEM")), nullptr);
    ASSERT_NE(painel.Rotulo(QStringLiteral("OBS")), nullptr);

    auto *g = qobject_cast<QGridLayout *>(grade->layout());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->horizontalSpacing(), 7);
    EXPECT_EQ(g->columnMinimumWidth(0), 130);
    EXPECT_EQ(grade->minimumHeight(), 21);
    // Grid positions are offset by one: row 0 holds column titles and column 0 holds row titles,
    // so control column j sits in grid column j+1. That is why (0,2) is "Adição", not bold, and
    // (1,1) is NUMEROITEM's editor.
    auto celula = [g](int linha, int coluna) { return g->itemAtPosition(linha, coluna)->widget(); };
    EXPECT_EQ(qobject_cast<QLabel *>(celula(0, 2))->text(), QStringLiteral("Adição"));
    EXPECT_FALSE(celula(0, 2)->font().bold());
    EXPECT_TRUE(celula(0, 3)->font().bold());
    EXPECT_EQ(qobject_cast<QLabel *>(celula(1, 0))->text(), QStringLiteral("Item"));
    EXPECT_EQ(celula(1, 1), painel.Editor(QStringLiteral("NUMEROITEM")));
    EXPECT_EQ(celula(1, 4), painel.Editor(QStringLiteral("QUANTIDADE")));

    auto *item12 = qobject_cast<QLineEdit *>(painel.Editor(QStringLiteral("NUMEROITEM")));
    EXPECT_EQ(item12->text(), QStringLiteral("12"));
    auto *valor = qobject_cast<QLineEdit *>(painel.Editor(QStringLiteral("VALORPATRIMONIO")));
    // Setting the text, marking it modified and emitting editingFinished stands for a finished
    // user edit. The comma-decimal text "1500,5" reaches the field as 1500.5.
    valor->setText(QStringLiteral("1500,5"));
    valor->setModified(true);
    Q_EMIT valor->editingFinished();
    EXPECT_DOUBLE_EQ(item.ds.FieldByName(QStringLiteral("VALORPATRIMONIO"))->AsFloat(), 1500.5);

    // Rules still reach the cells.
    item.ds.FieldByName(QStringLiteral("QUANTIDADE"))->ReadOnly = true;
    // Ler reads the field's state again, so the read-only rule disables the editor inside the
    // grid.
    form.Ler();
    EXPECT_FALSE(painel.Editor(QStringLiteral("QUANTIDADE"))->isEnabled());
}

TEST(ControleColuna, AddedToAFieldFrameAlreadyBuilt)
{
    Item item;
    QWidget topo;
    // Builds a panel with one row per field, 7 in all.
    TnPainelCampos *painel = Nutilframe::CriarControlsFraFields(&item.ds, &topo);
    auto *layout = qobject_cast<QFormLayout *>(painel->layout());
    ASSERT_EQ(layout->rowCount(), 7);
    TnControleColuna *c = Colunas(*painel->Modelo());
    // With no field above it, the grid is appended after the rows that remain.
    c->SetCampoAbaixo(QString());
    painel->AddControleColuna(c);

    // The four rows leave; the grid comes after the remaining three.
    EXPECT_EQ(layout->rowCount(), 4);
    EXPECT_EQ(painel->Rotulo(QStringLiteral("QUANTIDADE")), nullptr);
    int linha = -1;
    QFormLayout::ItemRole papel;
    layout->getWidgetPosition(painel->findChild<QWidget *>(QStringLiteral("ctrlColuna1")), &linha, &papel);
    EXPECT_EQ(linha, 3);
    auto *quantidade = qobject_cast<QLineEdit *>(painel->Editor(QStringLiteral("QUANTIDADE")));
    ASSERT_NE(quantidade, nullptr);
    quantidade->setText(QStringLiteral("3"));
    quantidade->setModified(true);
    Q_EMIT quantidade->editingFinished();
    EXPECT_DOUBLE_EQ(item.ds.FieldByName(QStringLiteral("QUANTIDADE"))->AsFloat(), 3);
    // The rebuilt NUMEROITEM editor still shows the row's value.
    EXPECT_EQ(qobject_cast<QLineEdit *>(painel->Editor(QStringLiteral("NUMEROITEM")))->text(), QStringLiteral("12"));
}
