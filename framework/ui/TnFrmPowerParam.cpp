#include "TnFrmPowerParam.h"

#include "NextensaoForm.h"
#include "EnParam.h"
#include "Ndialogs.h"
#include "NdialogoArquivo.h"
#include "Nprocesso.h"
#include "NarquivoRelatorio.h"
#include "Nrelatorio.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnDMPowerParamTab.h"
#include "TnDelegadoGrade.h"
#include "TnEdicaoGrade.h"
#include "TnGradeDataSet.h"
#include "TnLigacoesGrade.h"
#include "TnMsgTreeLista.h"
#include "TnPainelMensagens.h"
#include "TnPainelParametros.h"
#include "TnPowerParam.h"
#include "TnProgresso.h"
#include "TnFraGrupoSeparador.h"
#include "TnTreeView.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

TnFrmPowerParam::EscolhaArquivo &Escolha()
{
    static TnFrmPowerParam::EscolhaArquivo f;
    return f;
}

const char *const PropriedadeGrade = "vexaGrade";

// Keys pressed in a grid go first to the grid's own handler (AoTeclar), the
// dataset's cursor on the view's current row, what is typed in the cell's
// editor already in its row; the rows it changed show at once. A key the
// handler leaves goes on to the view with the editor as it was: closing it
// here would let the view open another for the key, which the editor hands
// back to the view, and so on without end. A key that types nothing (Insert,
// an F-key, Esc: a remote desktop gives them a NUL as text) goes on as the
// same key with no text: the view takes any text for typing and would open
// the cell's editor for it.
class TnTeclasGrade : public QObject {
public:
    TnTeclasGrade(const TnModeloGrid *grid, TnGradeDataSet *modelo, QTableView *visao)
        : QObject(visao), FGrid(grid), FModelo(modelo), FVisao(visao)
    {
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const auto *tecla = static_cast<QKeyEvent *>(e);
        const QString texto = tecla->text();
        if (!texto.isEmpty() && std::none_of(texto.begin(), texto.end(), [](QChar c) { return c.isPrint(); })) {
            QKeyEvent semTexto(tecla->type(), tecla->key(), tecla->modifiers(), tecla->nativeScanCode(),
                               tecla->nativeVirtualKey(), tecla->nativeModifiers(), QString(), tecla->isAutoRepeat(),
                               quint16(tecla->count()), tecla->device());
            QCoreApplication::sendEvent(FVisao, &semTexto);
            e->accept();
            return true;
        }
        if (!FGrid->AoTeclar)
            return false;
        try {
            TnEdicaoGrade::ConfirmarEditor(FVisao, false);
            if (FVisao->currentIndex().isValid())
                FModelo->IrParaLinha(FVisao->currentIndex().row());
            if (!FGrid->AoTeclar(tecla->key(), tecla->modifiers()))
                return false;
        } catch (...) {
            Ndialogs::TratarExcecao(std::current_exception());
        }
        // What the handler added, removed or moved shows at once.
        FecharEditor();
        FModelo->AcompanharDataSet(FVisao);
        return true;
    }

private:
    // The cell's editor goes without writing again what its row already holds.
    void FecharEditor()
    {
        const QModelIndex atual = FVisao->currentIndex();
        if (QWidget *editor = atual.isValid() ? FVisao->indexWidget(atual) : nullptr)
            Q_EMIT FVisao->itemDelegateForIndex(atual)->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }

    const TnModeloGrid *FGrid;
    TnGradeDataSet *FModelo;
    QTableView *FVisao;
};

} // namespace

TnFrmPowerParam::EscolhaArquivo TnFrmPowerParam::SetEscolhaArquivo(EscolhaArquivo escolha)
{
    EscolhaArquivo anterior = std::move(Escolha());
    Escolha() = std::move(escolha);
    return anterior;
}

QString TnFrmPowerParam::EscolherArquivo(const QString &titulo, const QString &sugestao, const QString &filtro)
{
    if (Escolha())
        return Escolha()(titulo, sugestao, filtro);
    return NdialogoArquivo::SalvarArquivo(QApplication::activeWindow(), titulo, sugestao, filtro);
}

TnFrmPowerParam::TnFrmPowerParam(TnDMPowerParam *dm, QWidget *pai) : TnFrmPowerParam(dm, pai, true) {}

TnFrmPowerParam::TnFrmPowerParam(TnDMPowerParam *dm, QWidget *pai, bool gradePropria)
    : QWidget(pai), FDM(dm), FGradePropria(gradePropria)
{
    setObjectName(QStringLiteral("frm") + dm->NomeClasse());
    if (!dm->TemForm())
        dm->CriarForm();
    dm->AntesConfigurar(this);
    Montar();
    dm->DepoisConfigurar(this);
    NextensaoForm::Aplicar(*dm, this);
    MontarAcoes();
    Atualizar();
    // A process freed while its form is open takes the form with it: nothing
    // left on screen reads what no longer exists.
    connect(dm, &QObject::destroyed, this, [this] {
        FDM = nullptr;
        FMensagens->SoltarArvore();
        for (TnGradeDataSet *m : FModelos)
            m->Soltar();
        hide();
        deleteLater();
    });
}

TnFrmPowerParam::~TnFrmPowerParam()
{
    // The tree belongs to the process, which may outlive this form.
    if (FMensagens && FDM)
        FMensagens->SetArvore(nullptr);
}

QString TnFrmPowerParam::Titulo() const
{
    return FDM->npqPowerParam->Caption.isEmpty() ? FDM->NomeClasse() : FDM->npqPowerParam->Caption;
}

void TnFrmPowerParam::Montar()
{
    auto *layout = new QVBoxLayout(this);
    FBarra = new QToolBar(this);
    FBarra->setObjectName(QStringLiteral("nToolBar"));
    FBarra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(FBarra);

    auto *executar = FBarra->addAction(QStringLiteral("Executar"));
    executar->setObjectName(QStringLiteral("actExecutar"));
    executar->setShortcut(QKeySequence(Qt::Key_F9));
    connect(executar, &QAction::triggered, this, [this] { Executar(); });

    auto *vertical = new QSplitter(Qt::Vertical, this);
    auto *topo = new QSplitter(Qt::Horizontal, vertical);
    auto *rolagem = new QScrollArea(topo);
    rolagem->setWidgetResizable(true);
    FParametros = new TnPainelParametros(FDM->npqPowerParam, rolagem);
    rolagem->setWidget(FParametros);
    // The panel shows its items without scrolling, up to about a third of the form.
    rolagem->setMinimumHeight(qMin(FParametros->sizeHint().height() + 2 * rolagem->frameWidth(), 280));
    FMensagens = new TnPainelMensagens(topo);
    FMensagens->SetArvore(FDM->GetMsgTreeLista());
    topo->setStretchFactor(0, 3);
    topo->setStretchFactor(1, 2);
    layout->addWidget(vertical, 1);

    if (auto *tab = qobject_cast<TnDMPowerParamTab *>(FDM)) {
        Q_UNUSED(tab);
        FAbas = new QTabWidget(vertical);
        FAbas->setObjectName(QStringLiteral("nPageControl"));
    } else if (auto *grid = qobject_cast<TnDMPowerParamGrid *>(FDM)) {
        if (FGradePropria)
            CriarGrade(&grid->nDBGrid, vertical);
    } else if (FDM->Relatorio()) {
        FGradeRelatorio = std::make_unique<TnModeloGrid>();
        LerGradeRelatorio();
        CriarGrade(FGradeRelatorio.get(), vertical);
        FModelos.last()->setObjectName(QStringLiteral("nGradeRelatorio"));
    }
    FResultados = vertical;
    vertical->setStretchFactor(0, 1);
    setWindowTitle(Titulo());
    resize(900, 640);
}

void TnFrmPowerParam::LerGradeRelatorio()
{
    std::optional<TnRelatorio> r = FGradeRelatorio && FDM ? FDM->Relatorio() : std::nullopt;
    if (!r)
        return;
    TnModeloGrid &g = *FGradeRelatorio;
    if (TnGradeDataSet *m = findChild<TnGradeDataSet *>(QStringLiteral("nGradeRelatorio")))
        m->Texto = r->Texto;
    g.DataSet = r->DataSet;
    g.Colunas = r->Colunas;
    g.CamposTotal = r->CamposTotal;
    g.EstiloLinha = nullptr;
    if (r->TipoLinha)
        g.EstiloLinha = [tipo = r->TipoLinha](TnClientDataSet *ds) {
            switch (tipo(ds)) {
            case tlrTitulo:
            case tlrSubTitulo:
                return elTitulo;
            case tlrTotal:
                return elTotal;
            case tlrMestre:
                return elTituloDestacado;
            case tlrDetalhe:
                break;
            }
            return elNormal;
        };
}

QWidget *TnFrmPowerParam::CriarGrade(const TnModeloGrid *grid, QWidget *pai)
{
    auto *pagina = new QWidget(pai);
    pagina->setProperty(PropriedadeGrade, QVariant::fromValue(static_cast<void *>(const_cast<TnModeloGrid *>(grid))));
    auto *v = new QTableView(pagina);
    v->setObjectName(QStringLiteral("nDBGrid"));
    auto *m = new TnGradeDataSet(grid, v);
    // Edits wait for saving on a tab process and on a grid process with a save action.
    if (auto *tab = qobject_cast<TnDMPowerParamGrid *>(FDM))
        m->AoEditar = [this, tab] {
            if (!qobject_cast<TnDMPowerParamTab *>(tab) && !tab->ActionsForm().Find(QStringLiteral("actGravar")))
                return;
            tab->SetTemAlteracao(true);
            LerMarca();
        };
    v->setModel(m);
    m->SeguirColunaAtual(v);
    // Rows added and removed where the process allows it; the grid's own
    // handler sees the keys first.
    auto *edicao = new TnEdicaoGrade(grid, m, v, [this](const QString &acao) { ExecutarAcaoForm(acao); });
    v->installEventFilter(edicao);
    v->installEventFilter(new TnTeclasGrade(grid, m, v));
    // The cells' editors; a grid with link columns takes the one that adds their choosers.
    if (!TnLigacoesGrade::Instalar(v, m, grid))
        v->setItemDelegate(new TnDelegadoGrade(m, v));
    v->setAlternatingRowColors(true);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->verticalHeader()->setDefaultSectionSize(v->fontMetrics().height() + 6);
    v->verticalHeader()->hide();
    v->horizontalHeader()->setResizeContentsPrecision(100);
    v->horizontalHeader()->setSectionsClickable(true);
    connect(v->horizontalHeader(), &QHeaderView::sectionClicked, m, [m](int coluna) { m->OrdenarPorColuna(coluna); });
    // A tab process's grid offers the process's own actions in its menu; any
    // other grid its own entries, on the row clicked.
    const bool acoes = qobject_cast<TnDMPowerParamTab *>(FDM) != nullptr;
    if (acoes || !grid->Menu.isEmpty() || grid->PermiteInserir) {
        v->setContextMenuPolicy(Qt::CustomContextMenu);
        // The menu lives until the next one opens: an entry may run the
        // pending events (a progress window does) while the menu is still
        // handling the click that chose it, and a menu deleted on closing
        // would be gone under that click.
        connect(v, &QWidget::customContextMenuRequested, this,
                [this, v, m, grid, acoes, edicao, anterior = QPointer<QMenu>()](const QPoint &pos) mutable {
                    if (!acoes) {
                        const QModelIndex i = v->indexAt(pos);
                        if (i.isValid())
                            m->IrParaLinha(i.row());
                    }
                    delete anterior;
                    anterior = edicao->CompletarMenu(acoes ? MenuAcoes() : MenuGrade(*grid), this);
                    if (anterior)
                        anterior->popup(v->viewport()->mapToGlobal(pos));
                });
    }
    connect(v, &QTableView::doubleClicked, this, [this, m, grid](const QModelIndex &i) {
        if (!m->IrParaLinha(i.row()) || !grid->OnDblClick)
            return;
        try {
            grid->OnDblClick();
        } catch (...) {
            Ndialogs::TratarExcecao(std::current_exception());
        }
    });

    // The totals row stays under the rows, its columns following the grid's.
    auto *rodape = new QTableView(pagina);
    rodape->setObjectName(QStringLiteral("nDBGridTotal"));
    rodape->setModel(new TnGradeTotais(m, rodape));
    rodape->horizontalHeader()->hide();
    rodape->verticalHeader()->hide();
    rodape->verticalHeader()->setDefaultSectionSize(v->verticalHeader()->defaultSectionSize());
    rodape->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rodape->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rodape->setSelectionMode(QAbstractItemView::NoSelection);
    rodape->setFocusPolicy(Qt::NoFocus);
    rodape->setFixedHeight(v->verticalHeader()->defaultSectionSize() + 2 * rodape->frameWidth());
    connect(v->horizontalHeader(), &QHeaderView::sectionResized, rodape,
            [rodape](int coluna, int, int largura) { rodape->setColumnWidth(coluna, largura); });
    connect(v->horizontalScrollBar(), &QScrollBar::valueChanged, rodape->horizontalScrollBar(), &QScrollBar::setValue);

    auto *layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(v, 1);
    layout->addWidget(rodape);
    FGrades << v;
    FRodapes << rodape;
    FModelos << m;
    return pagina;
}

QWidget *TnFrmPowerParam::CriarPaginaGrid(TnDMPowerParamTab *tab, QWidget *pai)
{
    if (!tab->ArvoreGrid && !tab->DetalheGrid.DataSet)
        return CriarGrade(&tab->nDBGrid, pai);
    auto *pagina = new QWidget(pai);
    pagina->setProperty(PropriedadeGrade, QVariant::fromValue(static_cast<void *>(&tab->nDBGrid)));
    auto *layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(0, 0, 0, 0);
    TnTreeView *arvore = tab->ArvoreGrid ? new TnTreeView(tab->ArvoreGrid, pagina) : nullptr;
    if (arvore)
        layout->addWidget(arvore, 1);
    QWidget *grade = CriarGrade(&tab->nDBGrid, pagina);
    TnGradeDataSet *mestre = FModelos.last();
    QTableView *visao = FGrades.last();
    if (arvore) {
        if (tab->AlturaGrid > 0)
            grade->setFixedHeight(tab->AlturaGrid);
        // The grid shows what the process's change event left of its rows.
        connect(arvore, &TnTreeView::Selecionado, mestre, [mestre] { mestre->Recarregar(); });
    }
    layout->addWidget(grade, arvore ? 0 : 1);
    if (tab->DetalheGrid.DataSet) {
        auto *painel = new QWidget(pagina);
        painel->setObjectName(QStringLiteral("nPanelDetalhe"));
        auto *v = new QVBoxLayout(painel);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(new TnFraGrupoSeparador(tab->TituloDetalhe, painel));
        v->addWidget(CriarGrade(&tab->DetalheGrid, painel), 1);
        FGrades.last()->setObjectName(QStringLiteral("nDBGridDetalhe"));
        TnGradeDataSet *detalhe = FModelos.last();
        if (tab->AlturaDetalhe > 0)
            painel->setFixedHeight(tab->AlturaDetalhe);
        layout->addWidget(painel);
        // The details follow the row the user stands on.
        connect(visao->selectionModel(), &QItemSelectionModel::currentRowChanged, detalhe,
                [mestre, detalhe](const QModelIndex &atual) {
                    if (atual.isValid() && mestre->IrParaLinha(atual.row()))
                        detalhe->Recarregar();
                });
    }
    return pagina;
}

void TnFrmPowerParam::MontarAcoes()
{
    // The process's form actions (save and cancel of a tab process, those it added).
    TnActionList &lista = FDM->ActionsForm();
    for (int i = 0; i < lista.Count(); ++i) {
        TnAction *a = lista.Items(i);
        if (!a->Visible || Acao(a->Name))
            continue;
        auto *q = FBarra->addAction(a->Caption.isEmpty() ? a->Name : a->Caption);
        q->setObjectName(a->Name);
        q->setToolTip(a->Hint.isEmpty() ? q->text() : a->Hint);
        if (a->ShortCut != 0)
            q->setShortcut(QKeySequence(a->ShortCut));
        const QString nome = a->Name;
        connect(q, &QAction::triggered, this, [this, nome] { ExecutarAcaoForm(nome); });
    }
    if (qobject_cast<TnDMPowerParamGrid *>(FDM) || FDM->Relatorio()) {
        auto *csv = FBarra->addAction(QStringLiteral("Exportar CSV"));
        csv->setObjectName(QStringLiteral("actExportarCSV"));
        connect(csv, &QAction::triggered, this, [this] { ExportarCSV(); });
        auto *pdf = FBarra->addAction(QStringLiteral("Imprimir PDF"));
        pdf->setObjectName(QStringLiteral("actImprimirPDF"));
        connect(pdf, &QAction::triggered, this, [this] { ImprimirPDF(); });
    }
}

QMenu *TnFrmPowerParam::MenuAcoes()
{
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QStringLiteral("nPopupMenuAcoes"));
    TnActionList &lista = FDM->ActionsForm();
    for (int i = 0; i < lista.Count(); ++i) {
        QAction *q = Acao(lista.Items(i)->Name);
        if (!q || !q->isVisible())
            continue;
        if (lista.Items(i)->MenuSeparador && !menu->isEmpty())
            menu->addSeparator();
        menu->addAction(q);
    }
    return menu->isEmpty() ? nullptr : menu.release();
}

QMenu *TnFrmPowerParam::MenuGrade(const TnModeloGrid &grid)
{
    if (grid.Menu.isEmpty())
        return nullptr;
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("nPopupMenuGrade"));
    for (const TnItemMenuGrid &item : grid.Menu) {
        QAction *q = menu->addAction(item.Caption);
        q->setObjectName(item.Name);
        if (item.ShortCut != 0)
            q->setShortcut(QKeySequence(item.ShortCut));
        connect(q, &QAction::triggered, this, [this, executar = item.Executar] {
            try {
                SeguirLinhasDestacadas();
                if (executar)
                    executar();
            } catch (...) {
                Ndialogs::TratarExcecao(std::current_exception());
            }
        });
    }
    return menu;
}

void TnFrmPowerParam::SeguirLinhasDestacadas()
{
    // A click or an arrow key moves the view alone; the dataset's cursor
    // stays where the last key, edit or action left it. A row already under
    // the cursor is left alone (moving would store a row being edited).
    for (qsizetype i = 0; i < FModelos.size(); ++i) {
        const QModelIndex atual = FGrades[i]->currentIndex();
        if (atual.isValid() && atual.row() != FModelos[i]->LinhaAtual())
            FModelos[i]->IrParaLinha(atual.row());
    }
}

QAction *TnFrmPowerParam::Acao(const QString &nome) const
{
    for (QAction *a : FBarra->actions())
        if (a->objectName().compare(nome, Qt::CaseInsensitive) == 0)
            return a;
    return nullptr;
}

QAction *TnFrmPowerParam::CriarToolButton(const QString &caption, const QString &hint, int, std::function<void()> handler,
                                          const QString &atalho)
{
    auto *a = FBarra->addAction(caption);
    a->setObjectName(QStringLiteral("btn") + QString(caption).remove(QLatin1Char(' ')));
    a->setToolTip(hint.isEmpty() ? caption : hint);
    if (!atalho.isEmpty())
        a->setShortcut(QKeySequence(atalho));
    connect(a, &QAction::triggered, this, [this, handler] {
        // What is typed in the editor still holding the focus counts.
        if (!FParametros->Salvar())
            return;
        TnEdicaoGrade::ConfirmarEditores(this);
        try {
            SeguirLinhasDestacadas();
            if (handler)
                handler();
        } catch (...) {
            Ndialogs::TratarExcecao(std::current_exception());
        }
        Atualizar();
    });
    return a;
}

TnGradeDataSet *TnFrmPowerParam::ModeloGrade(int i) const
{
    return FModelos.value(i);
}

void TnFrmPowerParam::showEvent(QShowEvent *ev)
{
    QWidget::showEvent(ev);
    // First shown: the panel and the message tree take what they need, the
    // results the rest, whether or not a run filled them yet.
    if (FTamanhosIniciais || FResultados->count() < 2 || FResultados->height() <= 0)
        return;
    FTamanhosIniciais = true;
    const int topo = qMax(FResultados->widget(0)->minimumSizeHint().height(), 100);
    QList<int> tamanhos{topo};
    const int resto = qMax(0, FResultados->height() - topo) / (FResultados->count() - 1);
    for (int i = 1; i < FResultados->count(); ++i)
        tamanhos << resto;
    FResultados->setSizes(tamanhos);
}

void TnFrmPowerParam::Atualizar()
{
    FParametros->Ler();
    LerGradeRelatorio();
    FMensagens->Ler();
    // The results take the room below the panel, whoever placed them there.
    for (int i = 1; i < FResultados->count(); ++i)
        FResultados->setStretchFactor(i, 3);
    if (auto *tab = qobject_cast<TnDMPowerParamTab *>(FDM)) {
        // The process's own grid once its dataset has fields, then the tabs it
        // created (each with its grid when it has a dataset).
        int pagina = 0;
        auto garantir = [&](const TnModeloGrid *grid, const QString &caption) {
            QWidget *w = FAbas->widget(pagina);
            if (!w || w->property(PropriedadeGrade).value<void *>() != static_cast<const void *>(grid)) {
                QWidget *novo = nullptr;
                if (grid == &tab->nDBGrid) {
                    novo = CriarPaginaGrid(tab, FAbas);
                } else if (grid->DataSet) {
                    novo = CriarGrade(grid, FAbas);
                } else {
                    novo = new QWidget(FAbas);
                    novo->setProperty(PropriedadeGrade, QVariant::fromValue(static_cast<void *>(const_cast<TnModeloGrid *>(grid))));
                }
                FAbas->insertTab(pagina, novo, caption);
            }
            FAbas->setTabText(pagina, caption);
            ++pagina;
        };
        if (tab->nClientDataSet->FieldCount() > 0)
            garantir(&tab->nDBGrid, tab->CaptionGrid);
        for (int i = 0; i < tab->CountTabs(); ++i)
            garantir(&tab->Tab(i)->FDBGrid, tab->Tab(i)->Caption);
    }
    for (int i = 0; i < FModelos.size(); ++i) {
        QTableView *v = FGrades[i];
        auto *grid = static_cast<const TnModeloGrid *>(v->parentWidget()->property(PropriedadeGrade).value<void *>());
        // In an editable grid the user's cursor stays on the dataset's row.
        FModelos[i]->Recarregar(grid && !grid->ReadOnly ? v : nullptr);
        v->clearSpans();
        // A heading's or a detail's text runs across the empty cells after it.
        for (int r = 0; r < FModelos[i]->LinhasDados(); ++r) {
            if (FModelos[i]->Estilo(r) != elTitulo && FModelos[i]->Estilo(r) != elDetalhe)
                continue;
            for (int c = 0; c < FModelos[i]->columnCount();) {
                int fim = c + 1;
                while (fim < FModelos[i]->columnCount() && FModelos[i]->index(r, fim).data().toString().isEmpty())
                    ++fim;
                if (fim - c > 1)
                    v->setSpan(r, c, 1, fim - c);
                c = fim;
            }
        }
        v->resizeColumnsToContents();
        const int ajustada = grid ? int(FModelos[i]->Campos().indexOf(grid->AutoSizeField)) : -1;
        v->horizontalHeader()->setStretchLastSection(ajustada < 0);
        if (ajustada >= 0)
            v->horizontalHeader()->setSectionResizeMode(ajustada, QHeaderView::Stretch);
        FRodapes[i]->setVisible(FModelos[i]->TemTotais());
        // A total wider than its column's rows widens the column.
        QFont negrito = FRodapes[i]->font();
        negrito.setBold(true);
        const QFontMetrics medida(negrito);
        for (int c = 0; c < FModelos[i]->columnCount(); ++c) {
            const int largura = medida.horizontalAdvance(FModelos[i]->TextoTotal(c)) + 12;
            if (FModelos[i]->TemTotais() && largura > v->columnWidth(c) && c != ajustada)
                v->setColumnWidth(c, largura);
            FRodapes[i]->setColumnWidth(c, v->columnWidth(c));
        }
    }
    // Form actions may be switched by the process.
    TnActionList &lista = FDM->ActionsForm();
    for (int i = 0; i < lista.Count(); ++i)
        if (QAction *q = Acao(lista.Items(i)->Name)) {
            q->setEnabled(lista.Items(i)->Enabled);
            q->setVisible(lista.Items(i)->Visible);
        }
    LerMarca();
}

void TnFrmPowerParam::Configurar() {}

void TnFrmPowerParam::LerMarca()
{
    if (!FDM)
        return;
    auto *tab = qobject_cast<TnDMPowerParamGrid *>(FDM);
    setWindowTitle(tab && tab->TemAlteracao() ? Titulo() + QStringLiteral(" *") : Titulo());
}

bool TnFrmPowerParam::Executar()
{
    if (!FParametros->Salvar())
        return false;
    FDM->GetMsgTreeLista()->LimparListaMensagem();
    bool ok = false;
    {
        std::unique_ptr<TnProgresso> progresso = TnProgresso::Criar(this);
        progresso->SetCursorEspera(true);
        progresso->MostrarSimples(QStringLiteral("Executando %1...").arg(Titulo()));
        try {
            ok = Nprocesso::ExecutarProcesso(*FDM);
        } catch (const EnParam &e) {
            progresso.reset();
            Ndialogs::TratarExcecao(std::current_exception());
            FParametros->Focar(e.Alias());
        } catch (...) {
            progresso.reset();
            Ndialogs::TratarExcecao(std::current_exception());
        }
    }
    // What the results were computed with: a print or an export of other values runs again first.
    FExecutado = ok;
    FValoresExecutados = ok ? FDM->npqPowerParam->Valores() : QMap<QString, QString>();
    // A report that ran without lines is told apart from one that did not run.
    if (ok && FGradeRelatorio) {
        LerGradeRelatorio();
        if (!FGradeRelatorio->DataSet || !FGradeRelatorio->DataSet->Active() || FGradeRelatorio->DataSet->IsEmpty())
            FDM->GetMsgTreeLista()->MsgTree(ntMsgInformacao, QStringLiteral("Nenhum registro encontrado."));
    }
    Atualizar();
    return ok;
}

void TnFrmPowerParam::ExecutarAcaoForm(const QString &nome)
{
    if (!FParametros->Salvar())
        return;
    TnEdicaoGrade::ConfirmarEditores(this);
    // Where the user was: a refusal puts them back there, with the focus (its
    // message took it) and in a grid on the cell they were on (checking the
    // rows moves the cursor).
    const QPointer<QWidget> foco = focusWidget();
    const QPointer<QTableView> grade = qobject_cast<QTableView *>(foco.data());
    const int linha = grade ? grade->currentIndex().row() : -1;
    const int coluna = grade ? grade->currentIndex().column() : -1;
    bool recusada = false;
    try {
        SeguirLinhasDestacadas();
        FDM->ExecutarAction(nome);
    } catch (...) {
        Ndialogs::TratarExcecao(std::current_exception());
        recusada = true;
    }
    Atualizar();
    if (!recusada || !foco || !foco->isVisible() || !foco->isEnabled())
        return;
    if (const qsizetype i = FGrades.indexOf(grade); i >= 0 && linha >= 0) {
        // A row dropped meanwhile (one added and left empty): the one above it.
        const QModelIndex volta = FModelos[i]->index(qMin(linha, FModelos[i]->rowCount() - 1), coluna);
        if (volta.isValid() && FModelos[i]->IrParaLinha(volta.row()))
            grade->setCurrentIndex(volta);
    }
    foco->window()->activateWindow();
    foco->setFocus(Qt::OtherFocusReason);
}

std::optional<QList<TnRelatorio>> TnFrmPowerParam::RelatoriosDoPainel()
{
    if (!FParametros->Salvar())
        return std::nullopt;
    if (!FExecutado || FValoresExecutados != FDM->npqPowerParam->Valores()) {
        // Running again would drop the grid's edits.
        auto *grade = qobject_cast<TnDMPowerParamGrid *>(FDM);
        if (grade && grade->TemAlteracao())
            throw EnErro(QStringLiteral("Os parâmetros foram alterados depois da última execução. Grave ou cancele as "
                                        "alterações e execute novamente."));
        if (!Executar())
            return std::nullopt;
    }
    return Nprocesso::RelatoriosAGravar(*FDM);
}

void TnFrmPowerParam::ImprimirPDF()
{
    try {
        const std::optional<QList<TnRelatorio>> relatorios = RelatoriosDoPainel();
        if (!relatorios)
            return;
        if (relatorios->isEmpty())
            throw EnErro(QStringLiteral("Não há dados para imprimir."));
        const QString arquivo = EscolherArquivo(QStringLiteral("Imprimir PDF"),
                                                NarquivoRelatorio::NomeSugerido(*FDM, QStringLiteral(".pdf")),
                                                QStringLiteral("PDF (*.pdf)"));
        if (arquivo.isEmpty())
            return;
        Ndialogs::nShowMessage(QStringLiteral("Arquivo gravado: %1").arg(Nrelatorio::ImprimirPDF(*relatorios, arquivo)));
    } catch (...) {
        Ndialogs::TratarExcecao(std::current_exception());
    }
}

void TnFrmPowerParam::ExportarCSV()
{
    QStringList gravados;
    try {
        const std::optional<QList<TnRelatorio>> relatorios = RelatoriosDoPainel();
        if (!relatorios)
            return;
        if (relatorios->isEmpty())
            throw EnErro(QStringLiteral("Não há dados para exportar."));
        const QString arquivo = EscolherArquivo(QStringLiteral("Exportar CSV"),
                                                NarquivoRelatorio::NomeSugerido(*FDM, QStringLiteral(".csv")),
                                                QStringLiteral("CSV (*.csv)"));
        if (arquivo.isEmpty())
            return;
        for (const TnRelatorio &r : *relatorios)
            gravados << QStringLiteral("Arquivo gravado: %1")
                            .arg(Nrelatorio::ExportarCSV(r, Nprocesso::ArquivoDaParte(arquivo, r.Parte)));
    } catch (...) {
        // The files of the tabs written before the failure are whole: they are named with it.
        if (!gravados.isEmpty())
            Ndialogs::nShowMessage(gravados.join(QLatin1Char('\n')));
        Ndialogs::TratarExcecao(std::current_exception());
        return;
    }
    Ndialogs::nShowMessage(gravados.join(QLatin1Char('\n')));
}

void TnFrmPowerParam::closeEvent(QCloseEvent *ev)
{
    auto *tab = FDM ? qobject_cast<TnDMPowerParamGrid *>(FDM) : nullptr;
    if (tab && tab->TemAlteracao()
        && Ndialogs::nMessageDlg(QStringLiteral("Existem alterações não gravadas. Deseja fechar assim mesmo?"),
                                 TnTipoDialogo::Confirmacao, {QStringLiteral("Sim"), QStringLiteral("Não")})
               != 0) {
        ev->ignore();
        return;
    }
    QWidget::closeEvent(ev);
}
