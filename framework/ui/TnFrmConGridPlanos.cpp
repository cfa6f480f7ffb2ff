/*
 * Shows a chart of accounts as a tree. MontarPlano reads the rows through a cloned cursor, sorts
 * them by classification and links each row to its parent level. Ler builds one item per row,
 * drawing synthetic rows in bold and making them unselectable. The search box filters the tree as
 * the user types, keeping the headings above any matching row. Setting the classification or kind
 * field rebuilds the tree.
 */
#include "TnFrmConGridPlanos.h"

#include "TnClientDataSet.h"
#include "TnFiltroGrade.h"
#include "TnField.h"
#include "TnFormModelo.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace {

// Any character that is not a letter or digit counts as a level separator, such as '.', '-' or a
// space.
bool EhSeparador(QChar c)
{
    return !c.isLetterOrNumber();
}

// Whether `pai` begins `filho` as a whole level: "1.1" begins "1.1.01" but not
// "1.10"; in a chart without separators ("1", "11") a plain prefix is a level.
bool Inicia(const QString &pai, const QString &filho, bool comSeparadores)
{
    // Equal codes are never parent and child: the child must be strictly longer.
    if (pai.isEmpty() || filho.size() <= pai.size() || !filho.startsWith(pai))
        return false;
    // "1.1" begins "1.1.01" because the next character is '.'. It does not begin "1.10", because
    // the next character is '0' and "1.1" ends in '1'. A parent ending in a separator, such as
    // "1.", begins any longer code that starts with it.
    return !comSeparadores || EhSeparador(filho.at(pai.size())) || EhSeparador(pai.back());
}

} // namespace

TnFrmConGridPlanos::TnFrmConGridPlanos(TnFormModelo *modelo, QWidget *pai)
    : TnFrmVisual(modelo, pai), FArvore(new QTreeWidget(this)), FPesquisa(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frmConGridPlanos"));
    FArvore->setObjectName(QStringLiteral("nTree"));
    FArvore->setSelectionMode(QAbstractItemView::SingleSelection);
    FArvore->setUniformRowHeights(true);
    FPesquisa->setObjectName(QStringLiteral("edPesquisa"));
    FPesquisa->setPlaceholderText(QStringLiteral("Pesquisar..."));
    FPesquisa->setClearButtonEnabled(true);
    FPesquisa->installEventFilter(this);
    connect(FPesquisa, &QLineEdit::textChanged, this, &TnFrmConGridPlanos::Filtrar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FBarra);
    layout->addWidget(FPesquisa);
    layout->addWidget(FArvore, 1);
    setFocusProxy(FPesquisa);
    MontarAcoes();
}

bool TnFrmConGridPlanos::eventFilter(QObject *obj, QEvent *ev)
{
    // The arrows and page keys typed in the search box move in the tree.
    if (obj == FPesquisa && TnFiltroGrade::EncaminharNavegacao(ev, FArvore))
        return true;
    return TnFrmVisual::eventFilter(obj, ev);
}

// The rows holding the text typed (any column, accents and case ignored)
// stay, with the headings above them; the first one that may be chosen is
// highlighted when the highlighted row went.
void TnFrmConGridPlanos::Filtrar()
{
    const QString texto = TnFiltroGrade::SemAcento(FPesquisa->text().trimmed());
    QTreeWidgetItem *primeiro = nullptr;
    std::function<bool(QTreeWidgetItem *)> mostrar = [&](QTreeWidgetItem *item) {
        bool casa = texto.isEmpty();
        for (int c = 0; !casa && c < item->columnCount(); ++c)
            casa = TnFiltroGrade::SemAcento(item->text(c)).contains(texto, Qt::CaseInsensitive);
        if (casa && !primeiro && (item->flags() & Qt::ItemIsSelectable))
            primeiro = item;
        bool algumFilho = false;
        for (int i = 0; i < item->childCount(); ++i)
            algumFilho = mostrar(item->child(i)) || algumFilho;
        item->setHidden(!casa && !algumFilho);
        return casa || algumFilho;
    };
    for (int i = 0; i < FArvore->topLevelItemCount(); ++i)
        mostrar(FArvore->topLevelItem(i));
    QTreeWidgetItem *atual = FArvore->currentItem();
    // Only a selectable row becomes current here; a synthetic heading may stay visible because of
    // its children but is never chosen.
    if ((!atual || atual->isHidden() || !(atual->flags() & Qt::ItemIsSelectable)) && primeiro)
        FArvore->setCurrentItem(primeiro);
}

void TnFrmConGridPlanos::SetCampoClassif(const QString &campo)
{
    FCampoClassif = campo;
    Ler();
}

void TnFrmConGridPlanos::SetCampoTipo(const QString &campo)
{
    FCampoTipo = campo;
    Ler();
}

void TnFrmConGridPlanos::FormCreate() {}

std::vector<TnNoPlano> TnFrmConGridPlanos::MontarPlano(TnClientDataSet *ds, const QString &campoClassif,
                                                       const QString &campoTipo)
{
    std::vector<TnNoPlano> nos;
    if (!ds->Active() || campoClassif.isEmpty())
        return nos;
    // Reading through a clone leaves the dataset's own current row where it was.
    TnClientDataSet clone;
    clone.CloneCursor(ds);
    TnField *classif = clone.FieldByName(campoClassif);
    TnField *tipo = campoTipo.isEmpty() ? nullptr : clone.FieldByName(campoTipo);
    bool comSeparadores = false;
    for (clone.First(); !clone.Eof(); clone.Next()) {
        TnNoPlano n;
        n.Marca = clone.GetBookmark();
        n.Classif = classif->AsString().trimmed();
        // A row is synthetic only when the kind field holds 1; a null kind, or no kind field at
        // all, makes it analytic.
        n.Sintetica = tipo && !tipo->IsNull() && tipo->AsInteger() == 1;
        // A single code containing a separator makes Inicia demand whole levels for the whole
        // chart.
        comSeparadores = comSeparadores || std::any_of(n.Classif.begin(), n.Classif.end(), EhSeparador);
        nos.push_back(n);
    }
    // The stable sort keeps rows with equal codes in dataset order; string order puts "1", "1.1",
    // "1.1.01", "1.2" in that sequence.
    std::stable_sort(nos.begin(), nos.end(), [](const TnNoPlano &a, const TnNoPlano &b) { return a.Classif < b.Classif; });
    // In classification order a row's parent is on the chain of rows open
    // above it: the deepest one that begins it.
    std::vector<int> abertos;
    for (int i = 0; i < int(nos.size()); ++i) {
        // Example with "1", "1.1", "1.1.01", "1.2": for "1.2", the stack pops "1.1.01" and "1.1",
        // since neither begins it, and stops at "1". So "1" is its parent and it sits at level 1.
        while (!abertos.empty() && !Inicia(nos[size_t(abertos.back())].Classif, nos[size_t(i)].Classif, comSeparadores))
            abertos.pop_back();
        // Pai indexes the sorted vector, and a parent always comes before its children, which Ler
        // relies on when it creates the items.
        nos[size_t(i)].Pai = abertos.empty() ? -1 : abertos.back();
        nos[size_t(i)].Nivel = int(abertos.size());
        abertos.push_back(i);
    }
    return nos;
}

void TnFrmConGridPlanos::Ler()
{
    FArvore->clear();
    TnClientDataSet *ds = FModelo->DataSet();
    QList<int> colunas;
    QStringList titulos;
    for (int i = 0; i < ds->FieldCount(); ++i)
        if (ds->Fields(i)->Visible && ds->Fields(i)->FieldName().compare(FCampoTipo, Qt::CaseInsensitive) != 0) {
            // The classification first.
            if (ds->Fields(i)->FieldName().compare(FCampoClassif, Qt::CaseInsensitive) == 0) {
                // Prepending makes the classification the first column, the one that shows the
                // tree's indentation.
                colunas.prepend(i);
                titulos.prepend(ds->Fields(i)->DisplayLabel());
            } else {
                colunas << i;
                titulos << ds->Fields(i)->DisplayLabel();
            }
        }
    // Read again (another classification or kind field): the columns of
    // before go, the header lists each column once.
    FArvore->setColumnCount(int(titulos.size()));
    FArvore->setHeaderLabels(titulos);
    const std::vector<TnNoPlano> nos = MontarPlano(ds, FCampoClassif, FCampoTipo);
    if (nos.empty())
        return;
    TnClientDataSet clone;
    clone.CloneCursor(ds);
    std::vector<QTreeWidgetItem *> itens;
    for (const TnNoPlano &n : nos) {
        clone.GotoBookmark(n.Marca);
        QStringList textos;
        for (int c : colunas)
            textos << clone.Fields(c)->DisplayText();
        // itens follows the sorted order of nos, so itens[n.Pai] already exists when its child is
        // created.
        auto *item = n.Pai < 0 ? new QTreeWidgetItem(FArvore, textos) : new QTreeWidgetItem(itens[size_t(n.Pai)], textos);
        item->setData(0, Qt::UserRole, n.Marca);
        if (n.Sintetica) {
            item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
            QFont f = item->font(0);
            f.setBold(true);
            for (int c = 0; c < textos.size(); ++c)
                item->setFont(c, f);
        }
        itens.push_back(item);
    }
    FArvore->expandAll();
    // Each column as wide as its texts; the last one then fills what is left.
    QHeaderView *cabecalho = FArvore->header();
    cabecalho->setStretchLastSection(false);
    cabecalho->resizeSections(QHeaderView::ResizeToContents);
    // The total width of the columns sized to their contents, read before the last column
    // stretches, is what sizeHint uses.
    FLarguraColunas = cabecalho->length();
    cabecalho->setStretchLastSection(true);
    Filtrar();
}

QSize TnFrmConGridPlanos::sizeHint() const
{
    const QSize base = TnFrmVisual::sizeHint();
    const QMargins margens = layout()->contentsMargins();
    const int largura = FLarguraColunas + FArvore->indentation() + 2 * FArvore->frameWidth()
                        + 2 * FArvore->verticalScrollBar()->sizeHint().width() + margens.left() + margens.right();
    return {qMax(base.width(), largura), base.height()};
}
