// The desktop's drawing of the complete asset query's frame: the header with
// the situation, the tabs shown by data, one grid per result (the charge rows
// coloured by their type), the documents above their values. The tab the user
// looks at is told to the frame, which the export follows.

#include "NextensaoForm.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnFrmPowerParam.h"
#include "TnGradeDataSet.h"
#include "VexaDPConsultaBen_U.h"
#include "nFrameConsultaBem.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace NvisaoConsultaBem
{

// Widget view of a TnFrameConsultaBen. It is built once from the frame's tabs and grids and
// refilled by Ler on every Atualizado signal. It loads no data itself: the header boxes, tab
// visibility, current tabs and table models all read the frame and its datasets. FLendo is set
// while Ler runs, so the tab and row signals raised by Ler's own changes are not passed back to
// the frame.
class TVisaoFrame : public QWidget
{
public:
    TVisaoFrame(TnFrameConsultaBen *frame, QWidget *pai) : QWidget(pai), FFrame(frame)
    {
        setObjectName(QStringLiteral("nFrameConsultaBem"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(Cabecalho());
        layout->addWidget(PageControl(QStringLiteral("nPageControl")), 1);
        // Ler also runs once here, so the widgets show the frame's state before its first
        // Atualizado. It has to come after the layout is built, because it walks FCaixas,
        // FPageControls and FGrades.
        connect(frame, &TnFrameConsultaBen::Atualizado, this, [this] { Ler(); });
        Ler();
    }

private:
    QWidget *Cabecalho()
    {
        auto *painel = new QWidget(this);
        painel->setObjectName(QStringLiteral("nPanelBem"));
        // The header is a grid layout of bold labels and read-only boxes. Each box has its field
        // name as object name and is kept in FCaixas so Ler can fill it by field.
        auto *g = new QGridLayout(painel);
        // label, field, row, column (the description beside the code)
        const std::tuple<const char *, const char *, int, int> caixas[] = {
            {"Chave do Lançamento", "CodigoBem", 0, 0}, {nullptr, "DescricaoBem", 0, 2},
            {"Número", "NumeroBem", 1, 0},             {"Adição", "Adicao", 1, 2},
            {"Data Aquisição", "DataAquisicao", 2, 0}, {"Data Garantia", "DataGarantia", 2, 2},
            {"Número Chapeira", "NumeroChapeira", 3, 0}, {"Número Lançamento", "NumeroLancamento", 3, 2},
            {"Quantidade", "Quantidade", 4, 0},        {"Valor", "Valor", 4, 2},
        };
        QFont negrito = font();
        negrito.setBold(true);
        for (const auto &[rotulo, campo, linha, coluna] : caixas) {
            if (rotulo) {
                auto *l = new QLabel(QString::fromUtf8(rotulo), painel);
                l->setFont(negrito);
                g->addWidget(l, linha, coluna);
            }
            auto *e = new QLineEdit(painel);
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
            e->setObjectName(QLatin1String(campo));
            // A box without a label takes the label's column and spans two columns, as the
            // description does at row 0, columns 2 and 3, beside the code.
            g->addWidget(e, linha, rotulo ? coluna + 1 : coluna, 1, rotulo ? 1 : 2);
            FCaixas << qMakePair(QString::fromLatin1(campo), e);
        }
        FSituacao = new QLabel(painel);
        FSituacao->setObjectName(QStringLiteral("nLabelSituacao"));
        FSituacao->setAlignment(Qt::AlignRight | Qt::AlignTop);
        FSituacao->setStyleSheet(QStringLiteral("color: red; font-size: 12pt;"));
        // The situation sits in column 4 over rows 0 and 1. Columns 3 and 4 take the extra width,
        // so the right-hand boxes and the situation grow with the window.
        g->addWidget(FSituacao, 0, 4, 2, 1);
        g->setColumnStretch(3, 1);
        g->setColumnStretch(4, 1);
        return painel;
    }

    // Builds one tab widget per page control name, and recurses for a tab that holds an inner page
    // control, so nested controls are built by the same code. The documents tab gets the split
    // view; every other tab gets the grid whose Aba matches the tab's name.
    QTabWidget *PageControl(const QString &nome)
    {
        auto *abas = new QTabWidget(this);
        abas->setObjectName(nome);
        for (TnAbaFrame *a : FFrame->AbasDe(nome)) {
            QWidget *pagina = nullptr;
            if (!a->PageControlInterno.isEmpty())
                pagina = PageControl(a->PageControlInterno);
            else if (a->Nome == QLatin1String("TabDocumento"))
                pagina = Documentos();
            else
                pagina = Grade(FFrameGrade(a->Nome));
            // Ler and the handler below map between pages and tabs through this property, because
            // the frame names tabs rather than numbering them.
            pagina->setProperty("vexaAba", a->Nome);
            abas->addTab(pagina, a->Caption);
        }
        // Only changes the user makes reach the frame: during Ler FLendo is set, and index -1 (no
        // current page) is ignored. SetActivePage records the tab by name under this control's
        // name, and the export reads it from there.
        connect(abas, &QTabWidget::currentChanged, this, [this, abas, nome](int i) {
            if (!FLendo && i >= 0)
                FFrame->SetActivePage(nome, abas->widget(i)->property("vexaAba").toString());
        });
        // Kept for Ler, which restores the visibility and current tab of every control, outer and
        // inner.
        FPageControls << abas;
        return abas;
    }

    // Returns the first frame grid bound to the given tab, or nullptr when there is none.
    TnGradeFrame *FFrameGrade(const QString &aba) const
    {
        for (const auto &g : FFrame->ListaGrid())
            if (g->Aba == aba)
                return g.get();
        return nullptr;
    }

    // The documents grid sits above the splitter, and a title with the values grid sits below it.
    // 137 and 300 are the initial pixel heights of the two halves.
    QWidget *Documentos()
    {
        auto *divisor = new QSplitter(Qt::Vertical, this);
        divisor->setHandleWidth(3);
        divisor->addWidget(Grade(FFrame->Grade(QStringLiteral("nDBGridDocumento"))));
        auto *baixo = new QWidget(divisor);
        auto *v = new QVBoxLayout(baixo);
        v->setContentsMargins(0, 0, 0, 0);
        auto *titulo = new QLabel(QStringLiteral("Detalhamento de Valores do Documento"), baixo);
        titulo->setFixedHeight(29);
        v->addWidget(titulo);
        v->addWidget(Grade(FFrame->Grade(QStringLiteral("nDBGridValoresDocumento"))), 1);
        divisor->addWidget(baixo);
        divisor->setSizes({137, 300});
        return divisor;
    }

    // Each table gets a TnGradeDataSet over the frame grid's Grade and is recorded in FGrades with
    // that grid, so Ler and Recarregar can reload it. Read-only grids select whole rows and open
    // no editor.
    QTableView *Grade(TnGradeFrame *grade)
    {
        auto *v = new QTableView(this);
        v->setObjectName(grade->Nome);
        auto *m = new TnGradeDataSet(&grade->Grade, v);
        v->setModel(m);
        if (grade->Grade.ReadOnly) {
            v->setSelectionBehavior(QAbstractItemView::SelectRows);
            v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        }
        v->verticalHeader()->hide();
        v->setAlternatingRowColors(true);
        connect(v->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, m, grade](const QModelIndex &i) {
                    // The current row moves the grid's dataset cursor through IrParaLinha. Nothing
                    // else happens while Ler runs or when the move fails.
                    if (FLendo || !m->IrParaLinha(i.row()))
                        return;
                    // The values follow the document selected.
                    if (grade->Nome == QLatin1String("nDBGridDocumento"))
                        Recarregar(QStringLiteral("nDBGridValoresDocumento"));
                });
        connect(v, &QTableView::doubleClicked, this, [m, grade](const QModelIndex &i) {
            // The cursor moves to the clicked row first, so OnDblClick reads that row. A grid
            // without a handler ignores the double click.
            if (m->IrParaLinha(i.row()) && grade->Grade.OnDblClick)
                grade->Grade.OnDblClick();
        });
        FGrades << qMakePair(grade, v);
        return v;
    }

    // Reloads and resizes every table whose grid has the given name.
    void Recarregar(const QString &nome)
    {
        for (const auto &[grade, v] : std::as_const(FGrades))
            if (grade->Nome == nome) {
                static_cast<TnGradeDataSet *>(v->model())->Recarregar();
                v->resizeColumnsToContents();
            }
    }

    // Refills everything from the frame in one pass: the header boxes from cdsBem, the situation
    // text, each tab's visibility, each control's current tab, and then every table's model.
    void Ler()
    {
        FLendo = true;
        TnClientDataSet *bem = FFrame->cdsBem;
        for (const auto &[campo, caixa] : std::as_const(FCaixas)) {
            const TnField *f = bem->FindField(campo);
            // A box is emptied when cdsBem has no row or lacks the box's field, so no text is left
            // over from an earlier run.
            caixa->setText(f && !bem->IsEmpty() ? f->DisplayText() : QString());
        }
        FSituacao->setText(FFrame->LabelSituacao());
        for (QTabWidget *abas : std::as_const(FPageControls)) {
            for (int i = 0; i < abas->count(); ++i)
                if (TnAbaFrame *a = FFrame->Aba(abas->widget(i)->property("vexaAba").toString()))
                    abas->setTabVisible(i, a->Visivel);
            // A control whose active name matches none of its pages keeps its current index.
            const QString ativa = FFrame->ActivePage(abas->objectName());
            for (int i = 0; i < abas->count(); ++i)
                if (abas->widget(i)->property("vexaAba").toString() == ativa)
                    abas->setCurrentIndex(i);
        }
        for (const auto &[grade, v] : std::as_const(FGrades)) {
            static_cast<TnGradeDataSet *>(v->model())->Recarregar();
            v->resizeColumnsToContents();
            v->horizontalHeader()->setStretchLastSection(true);
            // Only the grid the frame reports as focused takes keyboard focus.
            if (grade == FFrame->GradeFocada())
                v->setFocus();
        }
        // Cleared last, so the signals raised by the index and row changes above were ignored.
        FLendo = false;
    }

    TnFrameConsultaBen *FFrame;
    QLabel *FSituacao = nullptr;
    QList<QPair<QString, QLineEdit *>> FCaixas;
    QList<QTabWidget *> FPageControls;
    QList<QPair<TnGradeFrame *, QTableView *>> FGrades;
    bool FLendo = false;
};

} // namespace NvisaoConsultaBem

// The frame takes the place of the tab "Informações" (the form keeps a page it
// finds bound to the tab's grid).
VEXA_EXTENSAO_FORM(TVexaDPConsultaBen, [](TVexaDPConsultaBen &dm, QObject *form) {
    auto *f = qobject_cast<TnFrmPowerParam *>(form);
    // The view is added only for a TnFrmPowerParam that has a tab widget, and only when the
    // process has a frame; otherwise the form is left unchanged.
    if (!f || !f->Abas() || !dm.Frame())
        return;
    auto *visao = new NvisaoConsultaBem::TVisaoFrame(dm.Frame(), f->Abas());
    visao->setProperty("vexaGrade", QVariant::fromValue(static_cast<void *>(&dm.TabLancamento()->FDBGrid)));
    // Inserted as the first tab, with the caption of the process's Informações tab.
    f->Abas()->insertTab(0, visao, dm.TabLancamento()->Caption);
});
