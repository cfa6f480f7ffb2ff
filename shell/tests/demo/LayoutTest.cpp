// Form layouts modules build in DepoisConfigurar (pages, detail pages, group
// separators, fixed fields, help), the chart consult form and its search, the
// field frames and the visual numbers.

#include "FormatarNomeDataCadastro.h"
#include "Ndialogs.h"
#include "NesquemaAdministrador.h"
#include "Nutildb.h"
#include "Nutildicionario.h"
#include "Nutilform.h"
#include "Nutilformqt.h"
#include "Nutilframe.h"
#include "Nutilvisual.h"
#include "TnClientDataSet.h"
#include "TnControleFixarField.h"
#include "TnDMClientDataSet.h"
#include "TnDefinicaoCampo.h"
#include "TnField.h"
#include "TnFormModelo.h"
#include "TnFraCtrlDBHistorio.h"
#include "TnFraGrupoSeparador.h"
#include "TnFrmConGridPlanos.h"
#include "TnFrmVisDataSet.h"
#include "TnSelecao.h"
#include "VexaTestEsquema.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSet>
#include <QTabWidget>
#include <QToolButton>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The accounts of a location, shown on a page of the location's form.
class TAmostraDMLocalConta : public TnDMClientDataSet {
public:
    // The base setup runs first; the module then points at the area accounts' table, which SetUp
    // empties and the first test fills with two rows.
    void DataModuleCreate() override
    {
        TnDMClientDataSet::DataModuleCreate();
        Tabela = QStringLiteral("PATINFOCTBADICVANDRA");
    }
};
// Registered under its class name, so the location form can build its detail page from the string
// "TAmostraDMLocalConta".
VEXA_REGISTRAR_CLASSE(TAmostraDMLocalConta);

// The location chart's consult form, as a module's form class declares it.
class TAmostraFCLocal : public TnFrmConGridPlanos {
public:
    using TnFrmConGridPlanos::TnFrmConGridPlanos;
    // The base form is set up first, then told which fields hold the classification and the kind;
    // MontarPlano, tested below, nests rows by the classification and counts a row of kind 1 as a
    // heading (Sintetica).
    void FormCreate() override
    {
        TnFrmConGridPlanos::FormCreate();
        SetCampoClassif(QStringLiteral("CLASSIFLOCALFISICO"));
        SetCampoTipo(QStringLiteral("TIPOLOCALFISICO"));
    }
};

// The location register: its form puts the description under a group, the
// kind and classification on a page, the company above the pages, the
// accounts on a detail page, and a help text.
class TAmostraDMLocal : public TnDMClientDataSet {
public:
    // The window's first tab shows the text "Local Físico".
    void DataModuleCreate() override
    {
        TnDMClientDataSet::DataModuleCreate();
        Tabela = QStringLiteral("LOCALFISICO");
        Caption = QStringLiteral("Local Físico");
    }
    // As a lookup the module reports kind 2 and opens the chart form registered in SetUp; as a
    // register it reports kind 1 and an empty form class.
    int PegarTipoObjeto() const override { return Lookup ? 2 : 1; }
    QString GetFormClass() const override { return Lookup ? QStringLiteral("TAmostraFCLocal") : QString(); }
    // The layout is built only for the register. The company field is pinned first because
    // FixarField returns the area everything else attaches to. The two plan fields move to the
    // page before the "Plano" group is anchored on TIPOLOCALFISICO, and the rendered window finds
    // that group on the page's tab.
    void DepoisConfigurar(QObject *form) override
    {
        TnDMClientDataSet::DepoisConfigurar(form);
        // The lookup keeps the chart form's layout untouched, and Contas stays null.
        if (Lookup)
            return;
        // The pinned company field is rendered in pnlCamposFixos and not among the main area's
        // editors.
        TnControleFixarField fixos(form, nClientDataSet());
        fixos.AddField(QStringLiteral("CODIGOEMPRESA"));
        QObject *area = fixos.FixarField();
        // The "Descricao" group is anchored on DESCRLOCALFISICO, which stays in the main area:
        // PaginaDoCampo returns null for it.
        TnFraGrupoSeparador::Criar(area, QStringLiteral("Descricao"), QStringLiteral("Identificação"),
                                   QStringLiteral("DESCRLOCALFISICO"));
        // The tab text keeps the "&" mnemonic marker, while PaginaPorTitulo finds a page by its
        // title without the "&", as in "Contas (2)".
        TnPaginaModelo *plano = Nutilform::CriarTabSheet(area, QStringLiteral("Plano (&1)"));
        auto *m = static_cast<TnFormModelo *>(area);
        m->MoverCampo(QStringLiteral("TIPOLOCALFISICO"), plano);
        m->MoverCampo(QStringLiteral("CLASSIFLOCALFISICO"), plano);
        TnFraGrupoSeparador::Criar(area, QStringLiteral("Plano"), QStringLiteral("Posição no Plano"),
                                   QStringLiteral("TIPOLOCALFISICO"));
        // Kept in Contas so the test can compare it with the page's Detalhe and read the rows the
        // page shows.
        Contas = m->CriarDetalheEmPage(QStringLiteral("TAmostraDMLocalConta"), QStringLiteral("Contas (&2)"));
        // The window's lblAjuda joins these three values: the text, then a link to the page whose
        // text is the title.
        m->TextoAjuda = QStringLiteral("Para maiores informações veja ");
        m->PaginaAjuda = QStringLiteral("VexaDMLocal.htm");
        m->TituloAjuda = QStringLiteral("Local Físico");
    }
    // Read by PegarTipoObjeto, GetFormClass and DepoisConfigurar. LookupDeLocais sets it before
    // Abrir.
    bool Lookup = false;
    // Stays null until DepoisConfigurar runs with Lookup false.
    TnFormModelo *Contas = nullptr;
};
VEXA_REGISTRAR_CLASSE(TAmostraDMLocal);

// Each test gets the demo schema, company 1 selected, an empty accounts table and the chart form
// registered under the name GetFormClass returns.
class Layout : public VexaTest::TesteEsquemaDemo {
protected:
    // Company 1 is the one whose rows the tests insert and whose chart they read.
    void SetUp() override
    {
        TesteEsquemaDemo::SetUp();
        // The sample modules keep their own rows in the area accounts' table.
        Nutildb::ExecutarSQLDireto(QStringLiteral("DELETE FROM PATINFOCTBADICVANDRA"));
        Selecao().SetCodigoEmpresa(1);
        // The form class is registered here so GetFormClass can name it. TearDown removes it
        // again.
        Nutilformqt::RegistrarClasseForm<TAmostraFCLocal>(QStringLiteral("TAmostraFCLocal"));
    }
    // The locations' lookup, open; its window is its chart form.
    static TnDMPtr LookupDeLocais()
    {
        // Lookup is set before Abrir so the module opens as the chart lookup and skips the
        // register layout.
        TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TAmostraDMLocal"));
        static_cast<TAmostraDMLocal *>(dm.get())->Lookup = true;
        static_cast<TAmostraDMLocal *>(dm.get())->Abrir();
        return dm;
    }
    // Undoes SetUp in reverse order: the form class, then every module the test created, then the
    // company, then the schema.
    void TearDown() override
    {
        Nutilformqt::RemoverClasseForm(QStringLiteral("TAmostraFCLocal"));
        Nutilform::DestruirTodosDM();
        Selecao().LimparEmpresa();
        TesteEsquemaDemo::TearDown();
    }
};

TEST_F(Layout, PagesGroupsFixedFieldsAndADetailPageFollowingTheMaster)
{
    // Locations 3 and 4 get one account row each, with fiscal accounts 11 and 21, so the detail
    // page shows a single row per location.
    Nutildb::ExecutarSQLDireto(QStringLiteral(
        "INSERT INTO PATINFOCTBADICVANDRA (CODIGOEMPRESA, CODIGOLOCALFISICO, CONTACTBENCFISCAL, CONTACTBENCSOCIETARIO, "
        "CONTACTBENCJUSTO) VALUES (1, 3, 11, 12, 13), (1, 4, 21, 22, 23)"));
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TAmostraDMLocal"));
    auto *local = static_cast<TAmostraDMLocal *>(dm.get());
    // Building the form runs DepoisConfigurar; m owns the form.
    std::unique_ptr<TnFormModelo> m = Nutilformqt::CriarFormModulo(local);

    EXPECT_EQ(m->CamposFixos, QStringList({"CODIGOEMPRESA"}));
    // Paginas holds only the "Plano" page and the "Contas" detail page. The main area is not
    // counted here; it becomes tab 0 only in the window.
    ASSERT_EQ(m->Paginas().size(), 2u);
    EXPECT_EQ(m->Paginas()[0]->Campos, QStringList({"TIPOLOCALFISICO", "CLASSIFLOCALFISICO"}));
    EXPECT_EQ(m->PaginaPorTitulo(QStringLiteral("Contas (2)"))->Detalhe, local->Contas);
    // Field names are matched regardless of case.
    EXPECT_EQ(m->PaginaDoCampo(QStringLiteral("classiflocalfisico")), m->Paginas()[0].get());
    EXPECT_EQ(m->PaginaDoCampo(QStringLiteral("DESCRLOCALFISICO")), nullptr);

    // The detail page shows the accounts of the master's current location.
    auto contas = [&] {
        QStringList r;
        for (int i = 0; i < local->Contas->LinhaCount(); ++i)
            r << local->Contas->Celula(i, int(local->Contas->Colunas().indexOf(QStringLiteral("CONTACTBENCFISCAL"))));
        return r.join(QLatin1Char(','));
    };
    TnClientDataSet *ds = local->nClientDataSet();
    // Locate moves the master to location 3, and Ler refreshes the form so the detail follows.
    ASSERT_TRUE(ds->Locate(QStringLiteral("CODIGOLOCALFISICO"), 3));
    m->Ler();
    EXPECT_EQ(contas(), QStringLiteral("11"));
    // Moving one row down lands on location 4 in the dataset's order.
    ASSERT_TRUE(m->IrParaLinha(m->LinhaAtual() + 1));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("CODIGOLOCALFISICO"))->AsInteger(), 4);
    EXPECT_EQ(contas(), QStringLiteral("21"));
    // The location after 4 has no account rows, so the detail page ends up empty.
    m->Proximo();
    EXPECT_EQ(contas(), QString());

    // Next and previous page wrap around, skip hidden pages and focus the
    // page's first enabled field.
    m->Paginas()[1]->Visivel = false;
    // Each pair holds the direction (true for next) and the page index expected afterwards.
    const QList<QPair<bool, int>> passos = {{true, 0}, {true, 0}, {false, 0}};
    for (const auto &[proxima, esperada] : passos) {
        proxima ? m->ProximaPagina() : m->PaginaAnterior();
        EXPECT_EQ(m->PaginaAtual(), esperada);
    }
    // Focus goes to the page's first enabled field, TIPOLOCALFISICO, which was moved there before
    // CLASSIFLOCALFISICO.
    EXPECT_EQ(m->FocoCampo(), QStringLiteral("TIPOLOCALFISICO"));
    m->Paginas()[1]->Visivel = true;
    // With the detail page visible again, next from page 0 reaches page 1.
    m->ProximaPagina();
    EXPECT_EQ(m->PaginaAtual(), 1);

    // The window renders the layout.
    TnFrmCadScrollBox w(m.get());
    ASSERT_NE(w.Paginas(), nullptr);
    ASSERT_EQ(w.Paginas()->count(), 3);
    EXPECT_EQ(w.Paginas()->tabText(0), QStringLiteral("Local Físico"));
    EXPECT_EQ(w.Paginas()->tabText(1), QStringLiteral("Plano (&1)"));
    EXPECT_EQ(w.Paginas()->tabText(2), QStringLiteral("Contas (&2)"));
    EXPECT_EQ(w.Paginas()->currentIndex(), 2);
    // The pinned company editor lives only in pnlCamposFixos. CLASSIFLOCALFISICO is also missing
    // from the main area because it moved to the plan page.
    auto *fixos = w.findChild<TnPainelCampos *>(QStringLiteral("pnlCamposFixos"));
    ASSERT_NE(fixos, nullptr);
    EXPECT_NE(fixos->Editor(QStringLiteral("CODIGOEMPRESA")), nullptr);
    EXPECT_EQ(w.Campos()->Editor(QStringLiteral("CODIGOEMPRESA")), nullptr);
    EXPECT_EQ(w.Campos()->Editor(QStringLiteral("CLASSIFLOCALFISICO")), nullptr);
    EXPECT_EQ(w.Campos()->findChild<TnFraGrupoSeparador *>(QStringLiteral("Descricao"))->Titulo(),
              QStringLiteral("Identificação"));
    // The group anchored on a moved field is rendered inside that field's page, tab 1.
    auto *plano = w.Paginas()->widget(1)->findChild<TnFraGrupoSeparador *>(QStringLiteral("Plano"));
    ASSERT_NE(plano, nullptr);
    EXPECT_EQ(plano->Titulo(), QStringLiteral("Posição no Plano"));
    // The detail page's tab hosts a dataset view of the accounts module.
    EXPECT_NE(w.Paginas()->widget(2)->findChild<TnFrmVisDataSet *>(), nullptr);
    EXPECT_TRUE(w.findChild<QLabel *>(QStringLiteral("lblAjuda"))->text().contains(
        QStringLiteral("<a href=\"VexaDMLocal.htm\">Local Físico</a>")));
    // Selecting the main-area tab sets the model's page to -1, the tab index minus one.
    w.Paginas()->setCurrentIndex(0);
    EXPECT_EQ(m->PaginaAtual(), -1);
}

TEST(PlanoContas, RowsHangUnderTheRowThatBeginsTheirClassification)
{
    // The rows are appended in the listed order, which in the first case is not the classification
    // order.
    struct Caso {
        const char *Nome;
        QList<QPair<QString, int>> Linhas;   // classification, kind
        QStringList Esperado;                // "classification<parent:level" in order
    };
    // Output is sorted by classification, and each level is its parent's level plus one. "1.10" is
    // not placed under "1.1" because the prefix must end at a dot, while "1.1.01" is. Without
    // dots, a plain prefix is enough, so "12" goes under "1". "3.01" has no "3" row, so it stays
    // top-level at level 0.
    const QList<Caso> casos = {
        {"pontos", {{"1.01.001", 2}, {"1", 1}, {"1.01", 1}, {"2", 1}, {"1.02", 1}},
         {"1<-:0", "1.01<1:1", "1.01.001<1.01:2", "1.02<1:1", "2<-:0"}},
        {"nível de dois dígitos", {{"1.1", 1}, {"1.10", 2}, {"1.1.01", 2}}, {"1.1<-:0", "1.1.01<1.1:1", "1.10<-:0"}},
        {"sem separadores", {{"1", 1}, {"11", 1}, {"111", 2}, {"12", 2}}, {"1<-:0", "11<1:1", "111<11:2", "12<1:1"}},
        {"órfão", {{"3.01", 2}}, {"3.01<-:0"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Nome);
        TnClientDataSet ds;
        ds.AddField(QStringLiteral("CLASSIF"), ftString, 20);
        ds.AddField(QStringLiteral("TIPO"), ftInteger);
        ds.CreateDataSet();
        for (const auto &[classif, tipo] : c.Linhas) {
            ds.Append();
            ds.FieldByName(QStringLiteral("CLASSIF"))->SetAsString(classif);
            ds.FieldByName(QStringLiteral("TIPO"))->SetAsInteger(tipo);
            ds.Post();
        }
        // The field names are given in lower case and still match CLASSIF and TIPO. Pai indexes
        // into the same vector, or is negative for a top-level row.
        const std::vector<TnNoPlano> nos = TnFrmConGridPlanos::MontarPlano(&ds, QStringLiteral("classif"), QStringLiteral("tipo"));
        QStringList r;
        for (const TnNoPlano &n : nos)
            r << QStringLiteral("%1<%2:%3").arg(n.Classif, n.Pai < 0 ? QStringLiteral("-") : nos[size_t(n.Pai)].Classif).arg(n.Nivel);
        EXPECT_EQ(r, c.Esperado);
        // Sintetica must be true exactly when the input row with the same classification has kind
        // 1.
        for (const TnNoPlano &n : nos)
            EXPECT_EQ(n.Sintetica, c.Linhas[int(std::find_if(c.Linhas.begin(), c.Linhas.end(), [&](const auto &l) {
                                                   return l.first == n.Classif;
                                               }) - c.Linhas.begin())].second == 1);
    }
}

TEST_F(Layout, ChartConsultShowsEachColumnWholeWithHeadingsThatCannotBeSelected)
{
    // The sample lists every company's locations: company 1's chart alone (the demo copies it to company 2).
    Nutildb::ExecutarSQLDireto(QStringLiteral("DELETE FROM LOCALFISICO WHERE CODIGOEMPRESA <> 1"));
    // The lookup's window is the chart consult form, so the cast below must succeed.
    TnDMPtr dm = LookupDeLocais();
    auto *lookup = static_cast<TAmostraDMLocal *>(dm.get());
    std::unique_ptr<QWidget> janela(Nutilformqt::CriarJanelaModulo(lookup));
    auto *plano = qobject_cast<TnFrmConGridPlanos *>(janela.get());
    ASSERT_NE(plano, nullptr);
    janela->show();
    QTreeWidget *arvore = plano->Arvore();
    // Company 1's chart has two top-level rows.
    EXPECT_EQ(arvore->topLevelItemCount(), 2);
    // One column for each visible field but the kind, each caption once.
    QStringList titulos;
    for (int c = 0; c < arvore->columnCount(); ++c)
        titulos << arvore->headerItem()->text(c);
    QStringList campos;
    for (int i = 0; i < lookup->nClientDataSet()->FieldCount(); ++i)
        if (const TnField *f = lookup->nClientDataSet()->Fields(i);
            f->Visible && f->FieldName() != QLatin1String("TIPOLOCALFISICO"))
            campos << f->DisplayLabel();
    EXPECT_EQ(titulos.size(), campos.size()) << titulos.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(QSet<QString>(titulos.begin(), titulos.end()).size(), titulos.size())
        << titulos.join(QLatin1Char('|')).toStdString();
    // Each column is as wide as its texts.
    QApplication::processEvents();
    // From column 1 on, each cell's text must fit its column. Column 0 is checked only against the
    // size hint in the next loop.
    for (QTreeWidgetItemIterator it(arvore); *it; ++it)
        for (int c = 1; c < arvore->columnCount(); ++c)
            EXPECT_LE(QFontMetrics((*it)->font(c)).horizontalAdvance((*it)->text(c)), arvore->header()->sectionSize(c))
                << (*it)->text(c).toStdString() << " em " << janela->width() << " px";
    for (int c = 0; c < arvore->columnCount(); ++c)
        EXPECT_GE(arvore->header()->sectionSize(c), static_cast<QAbstractItemView *>(arvore)->sizeHintForColumn(c))
            << c << " em " << janela->width() << " px";
    // "1" > "1.02" > "1.02.001"; the headings cannot be selected.
    QTreeWidgetItem *matriz = arvore->topLevelItem(0);
    EXPECT_FALSE(matriz->flags() & Qt::ItemIsSelectable);
    QTreeWidgetItem *linha = matriz->child(1)->child(0);
    EXPECT_EQ(linha->text(0), QStringLiteral("1.02.001"));
    EXPECT_TRUE(linha->flags() & Qt::ItemIsSelectable);
}

// The chart's search box keeps the rows holding the text, under their headings.
TEST_F(Layout, ChartConsultSearchesUnderTheHeadings)
{
    // The sample lists every company's locations: company 1's chart alone (the demo copies it to company 2).
    Nutildb::ExecutarSQLDireto(QStringLiteral("DELETE FROM LOCALFISICO WHERE CODIGOEMPRESA <> 1"));
    TnDMPtr dm = LookupDeLocais();
    std::unique_ptr<QWidget> janela(Nutilformqt::CriarJanelaModulo(static_cast<TAmostraDMLocal *>(dm.get())));
    auto *plano = qobject_cast<TnFrmConGridPlanos *>(janela.get());
    ASSERT_NE(plano, nullptr);
    janela->show();
    // Typing the search text filters the tree as keys are clicked.
    QTest::keyClicks(plano->Pesquisa(), QStringLiteral("USINAGEM"));
    QStringList visiveis;
    // Walks the tree depth-first and skips the whole subtree under any hidden item, so only rows
    // shown on screen are collected.
    std::function<void(QTreeWidgetItem *)> ler = [&](QTreeWidgetItem *item) {
        if (item->isHidden())
            return;
        visiveis << item->text(0);
        for (int i = 0; i < item->childCount(); ++i)
            ler(item->child(i));
    };
    for (int i = 0; i < plano->Arvore()->topLevelItemCount(); ++i)
        ler(plano->Arvore()->topLevelItem(i));
    // Only the matching row and its two headings stay visible, and the current item moves to the
    // match.
    EXPECT_EQ(visiveis.join(QLatin1Char(',')), QStringLiteral("1,1.02,1.02.001"));
    EXPECT_EQ(plano->Arvore()->currentItem()->text(0), QStringLiteral("1.02.001"));
}

TEST(FraFields, EditorsOfADatasetInAnyContainerWithAlignedLabels)
{
    TnClientDataSet ds;
    ds.AddField(QStringLiteral("NUMERO"), ftInteger)->SetDisplayLabel(QStringLiteral("Nº"));
    ds.AddField(QStringLiteral("DESCRICAO"), ftString, 40)->SetDisplayLabel(QStringLiteral("Descrição do item informado"));
    ds.CreateDataSet();
    QWidget janela;
    auto *rolagem = new QScrollArea(&janela);
    auto *painel = new QWidget(&janela);
    // In a QScrollArea the panel becomes the area's scrolled widget; in a plain widget it becomes
    // a child of that widget.
    TnPainelCampos *a = Nutilframe::CriarControlsFraFields(&ds, rolagem);
    TnPainelCampos *b = Nutilframe::CriarControlsFraFields(&ds, painel);
    EXPECT_EQ(rolagem->widget(), a);
    EXPECT_EQ(b->parentWidget(), painel);
    EXPECT_NE(a->Editor(QStringLiteral("NUMERO")), nullptr);
    // Aligning over the whole window gives every label in both panels the same minimum width, no
    // narrower than the longest label, "Descrição do item informado".
    Nutilframe::AlinharControlsFraFields(&janela);
    EXPECT_EQ(a->Rotulo(QStringLiteral("NUMERO"))->minimumWidth(), b->Rotulo(QStringLiteral("DESCRICAO"))->minimumWidth());
    EXPECT_GE(a->Rotulo(QStringLiteral("NUMERO"))->minimumWidth(), b->Rotulo(QStringLiteral("DESCRICAO"))->sizeHint().width());
    // Typing goes to the dataset.
    auto *ed = qobject_cast<QLineEdit *>(a->Editor(QStringLiteral("DESCRICAO")));
    // QLineEdit::setText clears the modified flag, so the flag is set again, as it would be after
    // typing, before editingFinished is emitted.
    ed->setText(QStringLiteral("Torno"));
    ed->setModified(true);
    Q_EMIT ed->editingFinished();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DESCRICAO"))->AsString(), QStringLiteral("Torno"));
}

// Each label is taken from the field definition's Rotulo if it has one, otherwise from the
// dictionary entry the definition names (matched regardless of case), otherwise from the field
// name with only its first letter in upper case.
TEST_F(Layout, DisplayLabelIsRecomputedFromDefinitionDictionaryOrName)
{
    TnEntradaDicionario e;
    e.Nome = QStringLiteral("DICTESTEQUANT");
    e.Rotulo = QStringLiteral("Quantidade do Item");
    Nutildicionario::Registrar(e);
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TAmostraDMLocal"));
    auto *local = static_cast<TAmostraDMLocal *>(dm.get());
    local->Definir(QStringLiteral("DESCRLOCALFISICO")).Rotulo = QStringLiteral("Descrição");
    local->Definir(QStringLiteral("CLASSIFLOCALFISICO")).Dicionario = QStringLiteral("dictestequant");
    local->Abrir();
    struct Caso {
        const char *Campo;
        const char *Rotulo;
    };
    const Caso casos[] = {
        {"DESCRLOCALFISICO", "Descrição"},
        {"CLASSIFLOCALFISICO", "Quantidade do Item"},
        {"TIPOLOCALFISICO", "Tipolocalfisico"},
    };
    for (const Caso &c : casos) {
        TnField *f = local->nClientDataSet()->FieldByName(QLatin1String(c.Campo));
        // The label is overwritten first, so a match proves it was recomputed and not just left in
        // place.
        f->SetDisplayLabel(QStringLiteral("trocado"));
        Nutilframe::CorrigirDisplayLabel(f);
        EXPECT_EQ(f->DisplayLabel(), QString::fromUtf8(c.Rotulo)) << c.Campo;
    }
}

TEST(Visual, ShortcutCodesImagesAndHelpPages)
{
    const QList<QPair<int, QString>> atalhos = {
        {16397, "Ctrl+Return"}, {16453, "Ctrl+E"}, {0x2000 | 0x4000 | 0x7B, "Ctrl+Shift+F12"},
        {0x2000 | 0x4000 | 0x75, "Ctrl+Shift+F6"}, {0x73, "F4"}, {0x2000 | 27, "Shift+Esc"},
        {0x4000 | 46, "Ctrl+Del"}, {0x4000 | 37, "Ctrl+Left"}, {0, ""}, {0x4000 | 0xE5, ""},
    };
    // Each code maps to its shortcut text; zero and an unmapped code give an empty string.
    for (const auto &[codigo, texto] : atalhos)
        EXPECT_EQ(Nutilvisual::TextoAtalho(codigo), texto) << codigo;
    // An unknown icon number gives an empty name and a null icon.
    EXPECT_EQ(Nutilvisual::NomeIcone(101), QStringLiteral("preferences-system"));
    EXPECT_TRUE(Nutilvisual::NomeIcone(9999).isEmpty());
    EXPECT_TRUE(Nutilvisual::Icone(9999).isNull());

    // VEXA_AJUDA sets the folder that help pages are resolved against.
    qputenv("VEXA_AJUDA", "/ajuda/vexa");
    EXPECT_EQ(Nutilvisual::ArquivoAjuda(QStringLiteral("VexaDPDefLctoUsu.htm")), QStringLiteral("/ajuda/vexa/VexaDPDefLctoUsu.htm"));
    // Only the file name of a page is taken.
    EXPECT_EQ(Nutilvisual::ArquivoAjuda(QStringLiteral("..\\..\\etc\\passwd")), QStringLiteral("/ajuda/vexa/passwd"));
    // A path with no file name after its last separator gives an empty result.
    EXPECT_TRUE(Nutilvisual::ArquivoAjuda(QStringLiteral("../")).isEmpty());
    // Opening a page that does not exist reports failure.
    EXPECT_FALSE(Nutilvisual::AbrirAjuda(QStringLiteral("NaoExiste.htm")));
    // The variable is cleared so later tests do not see this folder.
    qunsetenv("VEXA_AJUDA");
}

} // namespace

namespace {

TEST_F(Layout, CreationStampNamesTheUserAndTheTime)
{
    // Creates a user so the stamp can show a login name instead of a code.
    NesquemaAdministrador::CriarAdministrador(Conexao(), QStringLiteral("admin"), QStringLiteral("s3nha-Adm"));
    // The admin's code is read from the first row of USUARIO.
    const qint64 admin = Nutildb::ConsultarSQL(QStringLiteral("SELECT CODIGOUSUARIO FROM USUARIO")).Linhas.value(0).value(0).toLongLong();
    TnClientDataSet ds;
    ds.AddField(QStringLiteral("CODIGOUSUARIO"), ftLargeint);
    ds.AddField(QStringLiteral("DATAHORAUSUARIO"), ftDateTime);
    ds.CreateDataSet();
    TnFormModelo form(&ds);
    struct Caso {
        QVariant Usuario;
        QVariant Quando;
        QString Texto;
    };
    // The seconds are not shown in the stamp: 10:30:59 appears as 10:30.
    const QDateTime quando(QDate(2024, 5, 17), QTime(10, 30, 59));
    // A known user code shows the login name, and an unknown code (987) shows the number. A
    // missing user or a missing time gives empty text.
    const QList<Caso> casos = {
        {admin, quando, QStringLiteral("Cadastrado por admin em 17/05/2024 10:30")},
        {987, quando, QStringLiteral("Cadastrado por 987 em 17/05/2024 10:30")},
        {admin, QVariant(), QString()},
        {QVariant(), quando, QString()},
    };
    for (const Caso &c : casos) {
        ds.Append();
        ds.FieldByName(QStringLiteral("CODIGOUSUARIO"))->SetValue(c.Usuario);
        ds.FieldByName(QStringLiteral("DATAHORAUSUARIO"))->SetValue(c.Quando);
        EXPECT_EQ(FormatarNomeDataCadastro(ds.FieldByName(QStringLiteral("CODIGOUSUARIO")),
                                           ds.FieldByName(QStringLiteral("DATAHORAUSUARIO")), &form),
                  c.Texto);
        // The returned text is also stored in the form's TextoCadastro.
        EXPECT_EQ(form.TextoCadastro, c.Texto);
        // Cancel drops the appended row, so each case starts from an empty dataset.
        ds.Cancel();
    }
    TnFrmCadScrollBox w(&form);
    // With no fields the text is empty, and the window hides lblCadastro.
    FormatarNomeDataCadastro(nullptr, nullptr, &form);
    EXPECT_FALSE(w.findChild<QLabel *>(QStringLiteral("lblCadastro"))->isVisibleTo(&w));
}

} // namespace

namespace {

TEST(Historico, HistoryTextAndPlaceholdersAtTheCursor)
{
    TnClientDataSet ds;
    ds.AddField(QStringLiteral("CODIGOHISTCTB"), ftInteger);
    ds.AddField(QStringLiteral("COMPLHISTCTB"), ftString, 60);
    ds.CreateDataSet();
    TnFormModelo form(&ds);
    // The control is found by field name regardless of case, and the same instance is returned
    // each time.
    TnFraCtrlDBHistorio *h = TnFraCtrlDBHistorio::Controle(&form, QStringLiteral("complhistctb"));
    EXPECT_EQ(TnFraCtrlDBHistorio::Controle(&form, QStringLiteral("COMPLHISTCTB")), h);
    int pedidos = 0;
    // The callback counts its calls, so each AtualizarHistorio must ask for the text exactly once.
    h->SetOnGetHistorico([&] { return QStringLiteral("Depreciação %1").arg(++pedidos); });
    h->AtualizarHistorio();
    EXPECT_EQ(h->Historio(), QStringLiteral("Depreciação 1"));

    struct Caso {
        const char *Marcador;
        int Posicao;
        const char *Texto;
        int Depois;
    };
    // Position 99 is clamped to the end of the text and -3 to its start. The return value is the
    // cursor position after the insertion: for "[COMPET]" at 6, that is 6 + 8 = 14.
    const Caso casos[] = {
        {"[DATA]", 0, "[DATA]", 6},
        {"[DESCRBEM]", 99, "[DATA][DESCRBEM]", 16},
        {"[COMPET]", 6, "[DATA][COMPET][DESCRBEM]", 14},
        {"[DESCRCONTACTB]", -3, "[DESCRCONTACTB][DATA][COMPET][DESCRBEM]", 15},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(h->InserirMarcador(QLatin1String(c.Marcador), c.Posicao), c.Depois) << c.Marcador;
        EXPECT_EQ(ds.FieldByName(QStringLiteral("COMPLHISTCTB"))->AsString(), QLatin1String(c.Texto)) << c.Marcador;
    }

    // The window shows the text and inserts from the placeholder menu.
    TnFrmCadScrollBox w(&form);
    auto *texto = w.findChild<QLabel *>(QStringLiteral("lblHistCOMPLHISTCTB"));
    ASSERT_NE(texto, nullptr);
    EXPECT_EQ(texto->text(), QStringLiteral("Depreciação 1"));
    h->AtualizarHistorio();
    EXPECT_EQ(texto->text(), QStringLiteral("Depreciação 2"));
    auto *ed = w.findChild<QLineEdit *>(QStringLiteral("edCOMPLHISTCTB"));
    ed->setCursorPosition(0);
    auto *botao = w.findChild<QToolButton *>(QStringLiteral("btnMarcadoresCOMPLHISTCTB"));
    ASSERT_NE(botao, nullptr);
    // With the cursor at 0, the menu's action at index 1 inserts "[COMPET]" there, leaving the
    // cursor at 8, the length of that marker.
    botao->menu()->actions().at(1)->trigger();
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("COMPLHISTCTB"))->AsString().startsWith(QLatin1String("[COMPET][DESCRCONTACTB]")));
    EXPECT_EQ(ed->cursorPosition(), 8);
}

} // namespace
