/*
 * Shows a grid process's results as one tab per top-level view of its grid manager. Each tab holds
 * that view's grid with the grids of its detail views below, and a detail appears only while its
 * master has a current row and it is expanded. Desenhar builds each view's page once (filter box,
 * band header, table over totals) and keeps it in FPaginas, keyed by view. Atualizar reads columns
 * and models again, rebuilds the tabs in the manager's order, then applies options, the user's
 * widths and the dataset's current row. Moving to another row moves the dataset, focuses that view
 * and reloads its details down the tree, while FDimensionando keeps the form's own resizing out of
 * the stored widths.
 */
#include "TnFrmPowerParamCxGrid.h"

#include "Ndialogs.h"
#include "TnAction.h"
#include "TnCabecalhoBandas.h"
#include "TnClientDataSet.h"
#include "TnConfigGridDataSet.h"
#include "TnDMPowerParamcxGrid.h"
#include "TnField.h"
#include "TnGerentecxGrid.h"
#include "TnGradeDataSet.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Marks the form's own sizing of columns for its duration.
struct TnDimensionando {
    // Nested uses stack: Atualizar holds one and AtualizarDetalhes takes another, so the count
    // goes 1, 2, 1, 0, and widths are recorded only at zero.
    explicit TnDimensionando(int &contador) : FContador(contador) { ++FContador; }
    ~TnDimensionando() { --FContador; }
    int &FContador;
};

// False when the dataset has no grid configuration (Existente gives null).
bool CriarColunasOcultas(TnClientDataSet *ds)
{
    const TnConfigGridDataSet *c = TnConfigGridDataSet::Existente(ds);
    return c && c->GridOptions.Contem(goCriarColunasOcultas);
}

} // namespace

// gradePropria is false, so the base class leaves the results area to this class. The splitter's
// first and second widgets then share its space 1 to 3.
TnFrmPowerParamCxGrid::TnFrmPowerParamCxGrid(TnDMPowerParamcxGrid *dm, QWidget *pai)
    : TnFrmPowerParam(dm, pai, false), FDMcx(dm)
{
    FNiveis = new QTabWidget(AreaResultados());
    FNiveis->setObjectName(QStringLiteral("cxGrid"));
    AreaResultados()->setStretchFactor(0, 1);
    AreaResultados()->setStretchFactor(1, 3);
    // Index -1, seen when the last tab is removed, maps to no view, so nothing is focused.
    connect(FNiveis, &QTabWidget::currentChanged, this, [this](int i) {
        if (TnDetalhecxGrid *v = ViewDoNivel(i))
            GetGerenteGrid()->SetFocusedView(v);
    });
    // One pop-up menu serves every grid. The right-click sets the focused view before showing it,
    // so the export takes that view.
    nPopupMenuExportar = new QMenu(this);
    nPopupMenuExportar->setObjectName(QStringLiteral("nPopupMenuExportar"));
    QAction *exportar = nPopupMenuExportar->addAction(QStringLiteral("Exportar CSV"));
    exportar->setObjectName(QStringLiteral("actExportarView"));
    connect(exportar, &QAction::triggered, this, [this] { ExportarView(); });
}

TnFrmPowerParamCxGrid::~TnFrmPowerParamCxGrid() = default;

// Both getters give null once DM() is null, so every caller below that checks them does nothing on
// a form without a process.
TnDMPowerParamcxGrid *TnFrmPowerParamCxGrid::GetDMPower() const
{
    return DM() ? FDMcx : nullptr;
}

TnGerentecxGrid *TnFrmPowerParamCxGrid::GetGerenteGrid() const
{
    return GetDMPower() ? FDMcx->GetGerenteGrid() : nullptr;
}

void TnFrmPowerParamCxGrid::Configurar()
{
    ConfigurarGerente();
    Atualizar();
}

void TnFrmPowerParamCxGrid::ConfigurarGerente()
{
    TnDMPowerParamcxGrid *dm = GetDMPower();
    if (!dm)
        return;
    // The dataset the process published is the one shown (and exported).
    dm->nDatasource.DataSet = dm->DataSetGrid();
    // Views still without columns here get them in Atualizar once the run gives their dataset
    // fields.
    for (TnDetalhecxGrid *v : GetGerenteGrid()->Views())
        v->ConfigurarGridFields(true, CriarColunasOcultas(v->DataSet()));
    ConfigurarCxGrid();
}

void TnFrmPowerParamCxGrid::ConfigurarCxGrid()
{
    if (TnDMPowerParamcxGrid *dm = GetDMPower())
        dm->ConfigurarCxGrid();
}

// Caption, hint, image, shortcut, visibility and enablement are read from the TnAction once, here.
// A ShortCut of 0 gives an empty string, so no shortcut is set. The lambda keeps the raw pointer,
// so the action must outlive the button, and the int parameter is ignored.
QAction *TnFrmPowerParamCxGrid::CriarToolButton(TnAction *action, int)
{
    if (!action)
        return nullptr;
    QAction *a = CriarToolButton(action->Caption, action->Hint, action->ImageIndex, [action] { action->Execute(); },
                                 action->ShortCut ? QKeySequence(action->ShortCut).toString() : QString());
    a->setVisible(action->Visible);
    a->setEnabled(action->Enabled);
    return a;
}

// For a view not yet drawn, value() returns a default-built TnPaginaView; SelecionarLinha and
// GravarLayout test its Grade before use.
QTableView *TnFrmPowerParamCxGrid::Grade(const TnDetalhecxGrid *view) const
{
    return FPaginas.value(view).Grade;
}

TnGradeDataSet *TnFrmPowerParamCxGrid::Modelo(const TnDetalhecxGrid *view) const
{
    return FPaginas.value(view).Modelo;
}

TnCabecalhoBandas *TnFrmPowerParamCxGrid::Cabecalho(const TnDetalhecxGrid *view) const
{
    return FPaginas.value(view).Cabecalho;
}

QLineEdit *TnFrmPowerParamCxGrid::Filtro(const TnDetalhecxGrid *view) const
{
    return FPaginas.value(view).Filtro;
}

QWidget *TnFrmPowerParamCxGrid::Pagina(const TnDetalhecxGrid *view) const
{
    return FPaginas.value(view).Pagina;
}

// A detail view shares its master's Nivel widget, so the Mestre() test makes the tab map to its
// top-level view only. This is a linear search over every page.
TnDetalhecxGrid *TnFrmPowerParamCxGrid::ViewDoNivel(int indice) const
{
    QWidget *w = indice >= 0 ? FNiveis->widget(indice) : nullptr;
    if (!w)
        return nullptr;
    for (auto it = FPaginas.cbegin(); it != FPaginas.cend(); ++it)
        if (!it.key()->Mestre() && it->Nivel == w)
            return const_cast<TnDetalhecxGrid *>(it.key());
    return nullptr;
}

// Memoised per view. A detail draws its master first so its page goes into the master's tab, below
// it. The code relies on CriarGrade giving a page with a QVBoxLayout and a table named "nDBGrid"
// whose model is a TnGradeDataSet.
TnFrmPowerParamCxGrid::TnPaginaView &TnFrmPowerParamCxGrid::Desenhar(TnDetalhecxGrid *view)
{
    if (auto it = FPaginas.find(view); it != FPaginas.end())
        return *it;
    TnPaginaView p;
    if (view->Mestre()) {
        p.Nivel = Desenhar(view->Mestre()).Nivel;
    } else {
        p.Nivel = new QWidget(FNiveis);
        p.Nivel->setObjectName(QStringLiteral("nivel") + view->Name());
        auto *layout = new QVBoxLayout(p.Nivel);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    p.Pagina = CriarGrade(&view->Grade, p.Nivel);
    p.Pagina->setObjectName(view->Name());
    p.Grade = p.Pagina->findChild<QTableView *>(QStringLiteral("nDBGrid"));
    p.Modelo = qobject_cast<TnGradeDataSet *>(p.Grade->model());
    p.Cabecalho = new TnCabecalhoBandas(p.Grade, p.Modelo, view, p.Pagina);
    p.Filtro = new QLineEdit(p.Pagina);
    p.Filtro->setObjectName(QStringLiteral("nFiltro"));
    p.Filtro->setPlaceholderText(QStringLiteral("Filtrar"));
    p.Filtro->setClearButtonEnabled(true);
    // Positions 0 and 1 put the filter box and the band header above what CriarGrade laid out.
    static_cast<QVBoxLayout *>(p.Pagina->layout())->insertWidget(0, p.Filtro);
    static_cast<QVBoxLayout *>(p.Pagina->layout())->insertWidget(1, p.Cabecalho);
    static_cast<QVBoxLayout *>(p.Nivel->layout())->addWidget(p.Pagina, view->Mestre() ? 2 : 3);
    p.Modelo->FiltroLinhas = [view](TnClientDataSet *linha) { return view->LinhaVisivel(linha); };
    // Counts as the form's own sizing, so a reload that resizes columns does not overwrite the
    // user's widths. The details are reloaded afterwards because the master's rows have changed.
    connect(p.Filtro, &QLineEdit::textChanged, this, [this, view, m = p.Modelo](const QString &texto) {
        const TnDimensionando dimensionando(FDimensionando);
        view->Filtro = texto;
        m->Recarregar();
        AtualizarDetalhes(view);
    });

    QTableView *g = p.Grade;
    TnGradeDataSet *m = p.Modelo;
    connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, view, m](const QModelIndex &atual) {
                // FRestaurando is set while Atualizar puts the dataset's row back, so that restore
                // neither expands details nor refocuses the view.
                if (FRestaurando || !atual.isValid())
                    return;
                m->IrParaLinha(atual.row());
                GetGerenteGrid()->SetFocusedView(view);
                for (TnDetalhecxGrid *d : view->Detalhes())
                    d->Expandido = true;
                AtualizarDetalhes(view);
            });
    // A click on the row already current changes no row, yet still focuses the view.
    connect(g, &QAbstractItemView::pressed, this, [this, view] { GetGerenteGrid()->SetFocusedView(view); });
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(g, &QWidget::customContextMenuRequested, this, [this, view, g](const QPoint &pos) {
        GetGerenteGrid()->SetFocusedView(view);
        nPopupMenuExportar->popup(g->viewport()->mapToGlobal(pos));
    });
    QHeaderView *h = g->horizontalHeader();
    // Only fires when AplicarOpcoes has given the header a custom context menu. A null from
    // MenuColunas shows nothing.
    connect(h, &QWidget::customContextMenuRequested, this, [this, view, h](const QPoint &pos) {
        if (QMenu *menu = MenuColunas(view)) {
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(h->mapToGlobal(pos));
        }
    });
    connect(h, &QHeaderView::sectionMoved, this,
            [this, view](int logica, int de, int para) { ColunaMovida(view, logica, de, para); });
    // A width the user gives a column stays for the rest of the session.
    connect(h, &QHeaderView::sectionResized, this, [this, view, m](int logica, int, int largura) {
        if (FDimensionando > 0)
            return;
        if (TnColunacxGrid *c = view->Coluna(m->Campos().value(logica)))
            c->Largura = largura;
    });
    // Detail pages start hidden; AtualizarDetalhes decides when they show.
    p.Pagina->setVisible(!view->Mestre());
    FPaginas.insert(view, p);
    return FPaginas[view];
}

void TnFrmPowerParamCxGrid::Atualizar()
{
    // Held for the whole refresh, so the base class's and this method's resizing never reach the
    // columns' stored widths.
    const TnDimensionando dimensionando(FDimensionando);
    TnGerentecxGrid *gerente = GetGerenteGrid();
    if (!gerente) {
        TnFrmPowerParam::Atualizar();
        return;
    }
    for (TnDetalhecxGrid *v : gerente->Views()) {
        // A dataset given its fields by the run gets its columns then.
        if (v->Colunas().empty() && v->DataSet() && v->DataSet()->FieldCount() > 0)
            v->ConfigurarGridFields(false, CriarColunasOcultas(v->DataSet()));
        v->AtualizarModelo();
        Desenhar(v);
    }
    {
        // Levels in the manager's order, the current one kept when still shown.
        TnDetalhecxGrid *atual = ViewDoNivel(FNiveis->currentIndex());
        // Blocked so emptying and refilling the tabs fires no currentChanged, which would refocus
        // views on the way. If the former current view is no longer shown, the tab the widget
        // picked itself stays current.
        const QSignalBlocker bloqueio(FNiveis);
        while (FNiveis->count() > 0)
            FNiveis->removeTab(0);
        for (TnDetalhecxGrid *v : gerente->ViewsNivel())
            if (v->NivelVisivel())
                FNiveis->addTab(FPaginas.value(v).Nivel, v->Caption());
        for (int i = 0; i < FNiveis->count(); ++i)
            if (ViewDoNivel(i) == atual)
                FNiveis->setCurrentIndex(i);
    }
    TnFrmPowerParam::Atualizar();
    for (TnDetalhecxGrid *v : gerente->Views()) {
        AplicarOpcoes(v);
        // Widths the user chose stay.
        const TnPaginaView &p = FPaginas[v];
        for (const TnColunacxGrid &c : v->Colunas())
            if (const int i = int(p.Modelo->Campos().indexOf(c.Campo)); i >= 0 && c.Largura > 0)
                p.Grade->setColumnWidth(i, c.Largura);
    }
    for (TnDetalhecxGrid *v : gerente->ViewsNivel()) {
        // The row shown as current is the dataset's; the user's column stays
        // (and with it the columns in view and their totals).
        const TnPaginaView &p = FPaginas[v];
        const int linha = p.Modelo->LinhaAtual();
        // With no current index (column -1), column 0 is used.
        const int coluna = qMax(0, p.Grade->currentIndex().column());
        FRestaurando = true;
        if (linha >= 0)
            p.Grade->setCurrentIndex(p.Modelo->index(linha, coluna));
        FRestaurando = false;
        AtualizarDetalhes(v);
    }
}

void TnFrmPowerParamCxGrid::AplicarOpcoes(TnDetalhecxGrid *view)
{
    const TnPaginaView &p = FPaginas[view];
    const TnGridOptions &o = view->GridOptions;
    p.Grade->setAlternatingRowColors(o.Contem(goZebrar));
    p.Filtro->setVisible(o.Contem(goPermitirFiltro));
    QHeaderView *h = p.Grade->horizontalHeader();
    h->setSectionsMovable(o.Contem(goPermitirMoverColuna));
    // Matches the test in MenuColunas, so the header's menu is offered only when it would have
    // entries.
    h->setContextMenuPolicy(o.Contem(goColumnHidingEnabled) && view->CustomizacaoRapidaColunas ? Qt::CustomContextMenu
                                                                                               : Qt::DefaultContextMenu);
    if (o.Contem(goHeaderAulturaAutomatica) || view->AjustarCelulas)
        h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter | Qt::Alignment(Qt::TextWordWrap));
    const bool alturaAutomatica = o.Contem(goCelulaAlturaAutomatica) || view->AjustarCelulas;
    p.Grade->setWordWrap(alturaAutomatica);
    if (alturaAutomatica)
        p.Grade->resizeRowsToContents();
    p.Cabecalho->Atualizar();
}

// Walks the whole detail tree below mestre. Each detail is reloaded and sized to contents under
// the counter, so the automatic widths are not kept as the user's. A detail shows only when its
// level is visible, the master has a current row, it is expanded, and it has data rows or
// MostrarBotoesExpandirDetalhesVazios is set. For example, a master with LinhaAtual -1 hides each
// of its direct details.
void TnFrmPowerParamCxGrid::AtualizarDetalhes(TnDetalhecxGrid *mestre)
{
    const TnDimensionando dimensionando(FDimensionando);
    const bool temLinha = FPaginas[mestre].Modelo->LinhaAtual() >= 0;
    for (TnDetalhecxGrid *d : mestre->Detalhes()) {
        const TnPaginaView &p = FPaginas[d];
        p.Modelo->Recarregar();
        p.Grade->resizeColumnsToContents();
        const bool mostrar = d->NivelVisivel() && temLinha && d->Expandido &&
                             (d->MostrarBotoesExpandirDetalhesVazios || p.Modelo->LinhasDados() > 0);
        p.Pagina->setVisible(mostrar);
        AtualizarDetalhes(d);
    }
}

void TnFrmPowerParamCxGrid::SelecionarLinha(TnDetalhecxGrid *view, int linha)
{
    const TnPaginaView p = FPaginas.value(view);
    // An undrawn view (null Grade) or a row outside 0..LinhasDados()-1 is ignored.
    if (!p.Grade || linha < 0 || linha >= p.Modelo->LinhasDados())
        return;
    GetGerenteGrid()->SetFocusedView(view);
    // setCurrentIndex on the row already current emits no currentRowChanged, so that handler's
    // steps are repeated here. Any other row goes through the handler.
    if (p.Grade->currentIndex().row() == linha) {
        // The same row again: it is opened all the same.
        p.Modelo->IrParaLinha(linha);
        for (TnDetalhecxGrid *d : view->Detalhes())
            d->Expandido = true;
        AtualizarDetalhes(view);
        return;
    }
    p.Grade->setCurrentIndex(p.Modelo->index(linha, 0));
}

// Null unless column hiding and quick customisation are both on and the view has a dataset. Each
// column gives one checkable entry, labelled by its field's DisplayLabel, or by the field name
// when the field is not found. The menu is parented to the form.
QMenu *TnFrmPowerParamCxGrid::MenuColunas(TnDetalhecxGrid *view)
{
    if (!view->GridOptions.Contem(goColumnHidingEnabled) || !view->CustomizacaoRapidaColunas || !view->DataSet())
        return nullptr;
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("menuColunas"));
    for (const TnColunacxGrid &c : view->Colunas()) {
        TnField *f = view->DataSet()->FindField(c.Campo);
        QAction *a = menu->addAction(f ? f->DisplayLabel() : c.Campo);
        a->setObjectName(c.Campo);
        a->setCheckable(true);
        a->setChecked(c.Visivel);
        const QString campo = c.Campo;
        connect(a, &QAction::toggled, this, [this, view, campo](bool visivel) {
            view->SetColunaVisivel(campo, visivel);
            Atualizar();
        });
    }
    return menu;
}

void TnFrmPowerParamCxGrid::ColunaMovida(TnDetalhecxGrid *view, int logica, int de, int para)
{
    const TnPaginaView p = FPaginas.value(view);
    QHeaderView *h = p.Grade->horizontalHeader();
    const QString campo = p.Modelo->Campos().value(logica);
    // The field at the visual position after the drop is the one the moved column goes before. For
    // example, with A B C and A dragged to the end, para is 2, 3 is not below count 3, so antes is
    // empty and A goes last.
    const QString antes = para + 1 < h->count() ? p.Modelo->Campos().value(h->logicalIndex(para + 1)) : QString();
    {
        // The view's column order decides; the header goes back to it.
        const QSignalBlocker bloqueio(h);
        // The drag is undone with the header's signals blocked, so sectionMoved does not fire
        // again.
        h->moveSection(para, de);
    }
    view->MoverColuna(campo, antes);
    // Deferred to the event loop so the header finishes handling the drag before the grid is
    // rebuilt.
    QTimer::singleShot(0, this, [this] { Atualizar(); });
}

void TnFrmPowerParamCxGrid::ExportarView()
{
    TnDMPowerParamcxGrid *dm = GetDMPower();
    if (!dm)
        return;
    TnDetalhecxGrid *v = GetGerenteGrid()->FocusedView();
    // nDatasource is pointed at the focused view's dataset only for the export. It is put back
    // whether the export succeeds or throws, and the error is shown.
    TnClientDataSet *anterior = dm->nDatasource.DataSet;
    if (v && v->DataSet())
        dm->nDatasource.DataSet = v->DataSet();
    try {
        dm->ExportarGridClick(this);
    } catch (...) {
        dm->nDatasource.DataSet = anterior;
        Ndialogs::TratarExcecao(std::current_exception());
        return;
    }
    dm->nDatasource.DataSet = anterior;
}

void TnFrmPowerParamCxGrid::showEvent(QShowEvent *ev)
{
    TnFrmPowerParam::showEvent(ev);
    // Only on the first show. FLayoutLido is set before loading, so a load that throws is not
    // tried again.
    if (FLayoutLido || !GetGerenteGrid())
        return;
    FLayoutLido = true;
    if (!GetGerenteGrid()->GravarCfgGrid())
        return;
    try {
        // The refresh runs only when CarregarCfgGrid reports true; the configuration is keyed by
        // the process's class name.
        if (GetGerenteGrid()->CarregarCfgGrid(DM()->NomeClasse()))
            Atualizar();
    } catch (...) {
        Ndialogs::TratarExcecao(std::current_exception());
    }
}

void TnFrmPowerParamCxGrid::GravarLayout()
{
    TnGerentecxGrid *gerente = GetGerenteGrid();
    if (!gerente || !gerente->GravarCfgGrid())
        return;
    // The widths as they are on screen.
    for (TnDetalhecxGrid *v : gerente->Views()) {
        const TnPaginaView p = FPaginas.value(v);
        if (!p.Grade)
            continue;
        for (const QString &campo : p.Modelo->Campos())
            if (TnColunacxGrid *c = v->Coluna(campo))
                c->Largura = p.Grade->columnWidth(int(p.Modelo->Campos().indexOf(campo)));
    }
    try {
        gerente->SalvarCfgGrid(DM()->NomeClasse());
    } catch (...) {
        Ndialogs::TratarExcecao(std::current_exception());
    }
}

void TnFrmPowerParamCxGrid::closeEvent(QCloseEvent *ev)
{
    // When OnCloseQuery is set it decides instead of the base class, which is bypassed by calling
    // QWidget::closeEvent directly. A handler that throws counts as a refusal.
    if (!OnCloseQuery) {
        TnFrmPowerParam::closeEvent(ev);
    } else {
        bool podeFechar = true;
        try {
            OnCloseQuery(podeFechar);
        } catch (...) {
            Ndialogs::TratarExcecao(std::current_exception());
            podeFechar = false;
        }
        if (!podeFechar) {
            ev->ignore();
            return;
        }
        QWidget::closeEvent(ev);
    }
    // The layout is saved only when the close was accepted, by either path.
    if (ev->isAccepted())
        GravarLayout();
}
