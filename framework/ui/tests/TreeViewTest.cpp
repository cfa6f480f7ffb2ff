// The tree widget over its model, offscreen: items follow the nodes, the user's
// selection reaches the change event, the pop-up commands act on the model;
// and a tab process's grid tab holding a tree above the grid and details below.

#include "TnArvore.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnDMPowerParamTab.h"
#include "TnFraGrupoSeparador.h"
#include "TnFrmPowerParam.h"
#include "TnGradeDataSet.h"
#include "TnTreeView.h"
#include "VexaTestBanco.h"

#include <QAction>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// Builds two roots, "Item 1" (index 1) and "Item 4" (index 4), with the chain "Item 2" (2) holding
// "Item 3" (3) under the first root. Both tests depend on this shape: there are two top-level
// items, and Item 3 is child(0)->child(0) of the first root.
void Nos(TnArvoreTreeView &a)
{
    TnNoArvore *raiz = a.Adicionar(nullptr, QStringLiteral("Item 1"), 1);
    // The inner Adicionar returns the "Item 2" node, which then becomes the parent of "Item 3".
    a.Adicionar(a.Adicionar(raiz, QStringLiteral("Item 2"), 2), QStringLiteral("Item 3"), 3);
    a.Adicionar(nullptr, QStringLiteral("Item 4"), 4);
}

// A tab process whose grid tab is built from these settings: the tree over the grid of
// nClientDataSet at height 75, and a detail grid over cdsDetalhe under the title "Itens
// Aglutinados".
class TVexaDPTesteArvore : public TnDMPowerParamTab {
public:
    TnArvoreTreeView Arvore;
    TnClientDataSet *cdsDetalhe = new TnClientDataSet(this);
    TVexaDPTesteArvore()
    {
        nClientDataSet->AddField(QStringLiteral("Codigo"), ftInteger);
        nClientDataSet->CreateDataSet();
        cdsDetalhe->AddField(QStringLiteral("Fonte"), ftInteger);
        cdsDetalhe->CreateDataSet();
        CaptionGrid = QStringLiteral("Transferência");
        ArvoreGrid = &Arvore;
        AlturaGrid = 75;
        DetalheGrid.DataSet = cdsDetalhe;
        TituloDetalhe = QStringLiteral("Itens Aglutinados");
        AlturaDetalhe = 250;
        // Each change empties the dataset and appends a single row holding the node's OrdemIndex,
        // or null when there is no node. After any selection the grid therefore has exactly one
        // row.
        Arvore.OnChange = [this](TnNoArvore *no) {
            nClientDataSet->EmptyDataSet();
            nClientDataSet->Append();
            nClientDataSet->Fields(0)->SetValue(no ? QVariant(no->OrdemIndex) : QVariant());
            nClientDataSet->Post();
        };
    }
};

} // namespace

TEST(TreeView, SegueOModeloEAvisaASelecao)
{
    TnArvoreTreeView a;
    Nos(a);
    TnTreeView v(&a);
    ASSERT_EQ(v.topLevelItemCount(), 2);
    EXPECT_TRUE(v.font().bold());
    EXPECT_EQ(v.editTriggers(), QAbstractItemView::NoEditTriggers);
    QStringList menu;
    for (QAction *acao : v.actions())
        menu << (acao->isSeparator() ? QStringLiteral("-") : acao->text());
    EXPECT_EQ(menu.join(QLatin1Char('|')), QStringLiteral("Expandir|Expandir Todos|-|Encolher|Encolher Todos"));

    QList<qint64> mudancas;
    // A null node is recorded as 0. An expected list of {3} therefore means exactly one event
    // fired, and it was for Item 3.
    a.OnChange = [&](TnNoArvore *no) { mudancas << (no ? no->OrdemIndex : 0); };
    QTreeWidgetItem *terceiro = v.topLevelItem(0)->child(0)->child(0);
    EXPECT_EQ(terceiro->text(0), QStringLiteral("Item 3"));
    v.setCurrentItem(terceiro);
    EXPECT_EQ(mudancas, QList<qint64>{3});
    EXPECT_EQ(a.Selected(), v.NoDe(terceiro));

    v.findChild<QAction *>(QStringLiteral("miExpandirTodos"))->trigger();
    EXPECT_TRUE(v.topLevelItem(0)->isExpanded());
    EXPECT_TRUE(v.topLevelItem(0)->child(0)->isExpanded());
    // The test expects collapsing the widget item to be written back into the model node's
    // Expanded flag.
    v.topLevelItem(0)->setExpanded(false);   // the user closes a node
    EXPECT_FALSE(a.Raizes().front()->Expanded);

    a.SetText(a.Raizes().back(), QStringLiteral("Item 4 - Prensa"));
    EXPECT_EQ(v.topLevelItem(1)->text(0), QStringLiteral("Item 4 - Prensa"));
    // Clearing the model must also empty the widget.
    a.Clear();
    EXPECT_EQ(v.topLevelItemCount(), 0);
}

class FormArvore : public VexaTest::TesteBanco {
protected:
    // Registers a database model under its own name, with a setup callback that adds nothing.
    VexaTest::TModeloBanco Modelo() const override { return {QStringLiteral("ui-arvore-1"), [](TnDMConexao &) {}}; }
};

TEST_F(FormArvore, AbaDaGradeComArvoreEDetalhes)
{
    TVexaDPTesteArvore dm;
    Nos(dm.Arvore);
    // The form builds its tabs from the process's settings: one tab, titled with CaptionGrid.
    TnFrmPowerParam form(&dm);
    ASSERT_EQ(form.Abas()->count(), 1);
    EXPECT_EQ(form.Abas()->tabText(0), QStringLiteral("Transferência"));
    QWidget *pagina = form.Abas()->widget(0);
    auto *arvore = pagina->findChild<TnTreeView *>();
    ASSERT_NE(arvore, nullptr);
    ASSERT_NE(pagina->findChild<QTableView *>(QStringLiteral("nDBGridDetalhe")), nullptr);
    ASSERT_NE(pagina->findChild<TnFraGrupoSeparador *>(), nullptr);
    EXPECT_EQ(pagina->findChild<TnFraGrupoSeparador *>()->Titulo(), QStringLiteral("Itens Aglutinados"));
    // The grid shows the row the change event left for the node chosen.
    arvore->setCurrentItem(arvore->topLevelItem(1));
    // Selecting the second root, Item 4 with OrdemIndex 4, leaves one row, so the grid model has
    // one data row that reads "4".
    ASSERT_EQ(form.ModeloGrade(0)->LinhasDados(), 1);
    EXPECT_EQ(form.ModeloGrade(0)->index(0, 0).data().toString(), QStringLiteral("4"));
    // A later refresh must reuse the existing page rather than add another tab.
    form.Atualizar();
    EXPECT_EQ(form.Abas()->count(), 1);   // the page is kept on later reads
}
