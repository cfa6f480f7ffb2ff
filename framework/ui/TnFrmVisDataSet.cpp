#include "TnFrmVisDataSet.h"

#include "TnFormModelo.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The grid: the model's rows as texts, the current row selected.
class TnGradeModelo : public QAbstractTableModel {
public:
    explicit TnGradeModelo(TnFormModelo *m, QObject *pai) : QAbstractTableModel(pai), FModelo(m)
    {
        connect(m, &TnFormModelo::Mudou, this, [this] {
            beginResetModel();
            endResetModel();
        });
    }
    int rowCount(const QModelIndex &p) const override { return p.isValid() ? 0 : FModelo->LinhaCount(); }
    int columnCount(const QModelIndex &p) const override { return p.isValid() ? 0 : int(FModelo->Colunas().size()); }
    QVariant data(const QModelIndex &i, int role) const override
    {
        if (role == Qt::DisplayRole)
            return FModelo->Celula(i.row(), i.column());
        return QVariant();
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal || role != Qt::DisplayRole || s < 0 || s >= FModelo->Colunas().size())
            return QVariant();
        const TnEditorModelo *e = FModelo->Editor(FModelo->Colunas()[s]);
        return e ? e->Rotulo : FModelo->Colunas()[s];
    }

private:
    TnFormModelo *FModelo;
};

QString RotuloComMarca(const TnEditorModelo &e)
{
    return e.Requerido ? e.Rotulo + QStringLiteral(" *") : e.Rotulo;
}

} // namespace

TnPainelCampos::TnPainelCampos(TnFormModelo *modelo, QWidget *pai) : QWidget(pai), FModelo(modelo)
{
    auto *layout = new QFormLayout(this);
    for (const TnEditorModelo &e : modelo->Editores()) {
        const QString campo = e.Campo;
        QWidget *ed = nullptr;
        QWidget *linhaEditor = nullptr;
        switch (e.Tipo) {
        case TnTipoEditor::Memo: {
            auto *m = new QPlainTextEdit(this);
            m->setTabChangesFocus(true);
            m->installEventFilter(this);
            ed = m;
            break;
        }
        case TnTipoEditor::Combo:
        case TnTipoEditor::SimNao: {
            auto *c = new QComboBox(this);
            c->addItem(QString());
            c->addItems(e.Itens);
            connect(c, &QComboBox::activated, this, [this, c, campo] { Gravar(campo, c->currentText()); });
            ed = c;
            break;
        }
        default: {
            auto *l = new QLineEdit(this);
            if (e.Tipo == TnTipoEditor::Texto && e.Tamanho > 0)
                l->setMaxLength(e.Tamanho);
            if (e.Tipo == TnTipoEditor::Inteiro || e.Tipo == TnTipoEditor::Numero)
                l->setAlignment(Qt::AlignRight);
            if (e.Tipo == TnTipoEditor::Data)
                l->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
            if (e.Tipo == TnTipoEditor::MesAno)
                l->setPlaceholderText(QStringLiteral("mm/aaaa"));
            connect(l, &QLineEdit::editingFinished, this, [this, l, campo] {
                if (l->isModified()) {
                    l->setModified(false);
                    Gravar(campo, l->text());
                }
            });
            ed = l;
            if (e.Tipo == TnTipoEditor::Lookup && !e.ClasseLookup.isEmpty()) {
                // The editor and its search button side by side.
                linhaEditor = new QWidget(this);
                auto *linha = new QHBoxLayout(linhaEditor);
                linha->setContentsMargins(0, 0, 0, 0);
                l->setParent(linhaEditor);
                linha->addWidget(l, 1);
                auto *busca = new QToolButton(linhaEditor);
                busca->setObjectName(QStringLiteral("btnPesquisar") + campo);
                busca->setText(QStringLiteral("..."));
                connect(busca, &QToolButton::clicked, this, [this, campo] { FModelo->Pesquisar(campo); });
                linha->addWidget(busca);
            }
        }
        }
        ed->setObjectName(QStringLiteral("ed") + campo);
        auto *rotulo = new QLabel(this);
        rotulo->setObjectName(QStringLiteral("lbl") + campo);
        rotulo->setBuddy(ed);
        if (!linhaEditor)
            linhaEditor = ed;
        layout->addRow(rotulo, linhaEditor);
        FEditores.insert(campo.toUpper(), ed);
        FRotulos.insert(campo.toUpper(), rotulo);
        FLinhas.insert(campo.toUpper(), linhaEditor);
    }
    connect(modelo, &TnFormModelo::Mudou, this, &TnPainelCampos::Ler);
    connect(modelo, &TnFormModelo::FocarCampo, this, [this](const QString &campo) {
        if (QWidget *ed = Editor(campo))
            ed->setFocus(Qt::OtherFocusReason);
    });
    Ler();
}

QWidget *TnPainelCampos::Editor(const QString &campo) const
{
    return FEditores.value(campo.toUpper());
}

QLabel *TnPainelCampos::Rotulo(const QString &campo) const
{
    return FRotulos.value(campo.toUpper());
}

void TnPainelCampos::Gravar(const QString &campo, const QString &texto)
{
    if (FLendo)
        return;
    if (texto == FModelo->Texto(campo))
        return;
    FModelo->DefinirTexto(campo, texto);
}

void TnPainelCampos::Ler()
{
    FLendo = true;
    for (const TnEditorModelo &e : FModelo->Editores()) {
        QWidget *ed = Editor(e.Campo);
        QLabel *rotulo = Rotulo(e.Campo);
        rotulo->setText(RotuloComMarca(e));
        ed->setToolTip(e.Dica);
        QWidget *linha = FLinhas.value(e.Campo.toUpper());
        linha->setEnabled(e.Habilitado);
        linha->setVisible(e.Visivel);
        rotulo->setVisible(e.Visivel);
        const QString texto = FModelo->Texto(e.Campo);
        if (auto *l = qobject_cast<QLineEdit *>(ed)) {
            if (l->text() != texto)
                l->setText(texto);
            l->setModified(false);
        } else if (auto *c = qobject_cast<QComboBox *>(ed)) {
            c->setCurrentIndex(qMax(0, c->findText(texto)));
        } else if (auto *m = qobject_cast<QPlainTextEdit *>(ed)) {
            if (m->toPlainText() != texto)
                m->setPlainText(texto);
        }
    }
    FLendo = false;
}

bool TnPainelCampos::eventFilter(QObject *obj, QEvent *ev)
{
    if (ev->type() == QEvent::FocusOut)
        if (auto *m = qobject_cast<QPlainTextEdit *>(obj))
            Gravar(m->objectName().mid(2), m->toPlainText());
    return QWidget::eventFilter(obj, ev);
}

TnFrmVisual::TnFrmVisual(TnFormModelo *modelo, QWidget *pai)
    : QWidget(pai), FModelo(modelo), FBarra(new QToolBar(this))
{
    FBarra->setObjectName(QStringLiteral("nToolBar"));
    setWindowTitle(modelo->Titulo);
}

void TnFrmVisual::MontarAcoes()
{
    FBarra->clear();
    for (const TnAcaoForm &a : FModelo->Acoes()) {
        auto *acao = new QAction(a.Caption, FBarra);
        acao->setObjectName(a.Nome);
        acao->setToolTip(a.Hint);
        if (!a.Atalho.isEmpty())
            acao->setShortcut(QKeySequence(a.Atalho));
        acao->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        const QString nome = a.Nome;
        connect(acao, &QAction::triggered, this, [this, nome] { FModelo->ExecutarAcao(nome); });
        FBarra->addAction(acao);
        addAction(acao);
    }
    auto ler = [this] {
        for (QAction *acao : FBarra->actions())
            if (const TnAcaoForm *a = FModelo->Acao(acao->objectName())) {
                acao->setEnabled(a->Habilitado);
                acao->setVisible(a->Visivel);
            } else {
                // An action added to the model since: rebuild the bar.
                MontarAcoes();
                return;
            }
        if (FBarra->actions().size() != int(FModelo->Acoes().size()))
            MontarAcoes();
    };
    disconnect(FModelo, &TnFormModelo::Mudou, this, nullptr);
    connect(FModelo, &TnFormModelo::Mudou, this, ler);
    ler();
}

TnFrmVisDataSet::TnFrmVisDataSet(TnFormModelo *modelo, QWidget *pai)
    : TnFrmVisual(modelo, pai), FGrade(new QTableView(this)), FGradeModelo(new TnGradeModelo(modelo, this)),
      FCampos(new TnPainelCampos(modelo, this))
{
    setObjectName(QStringLiteral("frmVisDataSet"));
    FGrade->setObjectName(QStringLiteral("nGrid"));
    FGrade->setModel(FGradeModelo);
    FGrade->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrade->setSelectionMode(QAbstractItemView::SingleSelection);
    FGrade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrade->setAlternatingRowColors(true);
    auto selecionar = [this] {
        if (FModelo->LinhaAtual() >= 0)
            FGrade->selectRow(FModelo->LinhaAtual());
    };
    connect(FGradeModelo, &QAbstractItemModel::modelReset, this, selecionar);
    connect(FGrade, &QTableView::clicked, this, [this](const QModelIndex &i) {
        if (!FModelo->IrParaLinha(i.row()))
            FGrade->selectRow(FModelo->LinhaAtual());
    });
    auto *divisor = new QSplitter(Qt::Vertical, this);
    divisor->addWidget(FGrade);
    auto *rolagem = new QScrollArea(divisor);
    rolagem->setWidgetResizable(true);
    rolagem->setWidget(FCampos);
    divisor->addWidget(rolagem);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FBarra);
    layout->addWidget(divisor, 1);
    MontarAcoes();
    selecionar();
}

TnFrmCadScrollBox::TnFrmCadScrollBox(TnFormModelo *modelo, QWidget *pai)
    : TnFrmVisual(modelo, pai), FCampos(new TnPainelCampos(modelo, this))
{
    setObjectName(QStringLiteral("frmCadScrollBox"));
    auto *rolagem = new QScrollArea(this);
    rolagem->setObjectName(QStringLiteral("nScrollBox"));
    rolagem->setWidgetResizable(true);
    rolagem->setWidget(FCampos);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FBarra);
    layout->addWidget(rolagem, 1);
    MontarAcoes();
}
