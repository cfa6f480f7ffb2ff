#include "TnFrmVisDataSet.h"

#include "Nmascara.h"
#include "Nrelatorio.h"
#include "Nutil.h"
#include "Nutilformqt.h"
#include "Nutilvisual.h"
#include "TnClientDataSet.h"
#include "TnControleColuna.h"
#include "TnControleContaCtb.h"
#include "TnEditorContaCtb.h"
#include "TnField.h"
#include "TnFormModelo.h"
#include "TnFraCtrlDBHistorio.h"
#include "TnFiltroGrade.h"
#include "TnFraGrupoSeparador.h"

#include <algorithm>

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QToolTip>
#include <QSplitter>
#include <QTabWidget>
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
        // Figures to the right, as in every grid of the desktop.
        if (role == Qt::TextAlignmentRole && i.column() < FModelo->Colunas().size()) {
            const TnField *f = FModelo->DataSet() ? FModelo->DataSet()->FindField(FModelo->Colunas()[i.column()]) : nullptr;
            return QVariant::fromValue((f && Nrelatorio::Numerico(f) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        }
        return QVariant();
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal || role != Qt::DisplayRole || s < 0 || s >= FModelo->Colunas().size())
            return QVariant();
        const TnEditorModelo *e = FModelo->Editor(FModelo->Colunas()[s]);
        return e ? e->TituloColuna : FModelo->Colunas()[s];
    }

private:
    TnFormModelo *FModelo;
};

// Below a history complement: the history's text and the placeholders,
// inserted where the editor's cursor stands.
QWidget *HistoricoDe(TnFraCtrlDBHistorio *h, QWidget *ed)
{
    auto *linha = new QWidget(ed->parentWidget());
    auto *layout = new QHBoxLayout(linha);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *texto = new QLabel(h->Historio(), linha);
    texto->setObjectName(QStringLiteral("lblHist") + h->Campo());
    QObject::connect(h, &TnFraCtrlDBHistorio::Mudou, texto, [texto, h] { texto->setText(h->Historio()); });
    auto *botao = new QToolButton(linha);
    botao->setFocusPolicy(Qt::NoFocus);
    botao->setObjectName(QStringLiteral("btnMarcadores") + h->Campo());
    botao->setText(QStringLiteral("[...]"));
    botao->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(botao);
    for (const QString &item : h->Itens())
        menu->addAction(item, botao, [h, ed, m = TnFraCtrlDBHistorio::MarcadorDoItem(item)] {
            int pos = 0;
            if (auto *l = qobject_cast<QLineEdit *>(ed))
                pos = l->cursorPosition();
            else if (auto *t = qobject_cast<QPlainTextEdit *>(ed))
                pos = t->textCursor().position();
            pos = h->InserirMarcador(m, pos);
            if (auto *l = qobject_cast<QLineEdit *>(ed))
                l->setCursorPosition(pos);
        });
    botao->setMenu(menu);
    layout->addWidget(texto, 1);
    layout->addWidget(botao);
    return linha;
}

// The font, colour and alignment a module declared for its text.
void EstilizarComplemento(QLabel *rotulo, const TnEstiloComplemento &estilo)
{
    if (estilo.TamanhoFonte > 0 || estilo.Negrito) {
        QFont fonte = rotulo->font();
        if (estilo.TamanhoFonte > 0)
            fonte.setPointSize(estilo.TamanhoFonte);
        if (estilo.Negrito)
            fonte.setBold(true);
        rotulo->setFont(fonte);
    }
    if (!estilo.Cor.isEmpty()) {
        QPalette paleta = rotulo->palette();
        // Every colour group: a disabled editor keeps the text's colour.
        paleta.setColor(QPalette::WindowText, QColor::fromString(estilo.Cor));
        rotulo->setPalette(paleta);
    }
    rotulo->setAlignment(estilo.Alinhamento);
}

// The room a panel inside an editor keeps to the right of its label.
constexpr int MargemPainel = 10;

// A label of one line that ends its text with "…" where its width cuts it;
// text() stays whole.
class TnRotuloCortado : public QLabel {
public:
    using QLabel::QLabel;
    bool Cortado() const { return fontMetrics().horizontalAdvance(text()) > contentsRect().width(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QRect area = contentsRect();
        style()->drawItemText(&p, area, int(alignment()), palette(), isEnabled(),
                              fontMetrics().elidedText(text(), Qt::ElideRight, area.width()), foregroundRole());
    }
};

// Keeps a panel at the right end of its editor's text area (before a combo's
// arrow) as the editor changes size. The panel takes what the editor's text
// area has beyond the room of the editor's own text, at most its declared
// width; the label in it cuts its text where the panel is narrower, and the
// editor's tooltip then shows the text whole.
class TnPainelNoEditor : public QObject {
public:
    TnPainelNoEditor(QWidget *editor, QFrame *painel, TnRotuloCortado *rotulo, int larguraProprio, int topo)
        : QObject(painel), FEditor(editor), FPainel(painel), FRotulo(rotulo), FLarguraProprio(larguraProprio),
          FTopo(topo)
    {
        editor->installEventFilter(this);
        Posicionar();
    }
    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        if (obj != FEditor)
            return false;
        if (ev->type() == QEvent::Resize || ev->type() == QEvent::Show)
            Posicionar();
        if (ev->type() == QEvent::ToolTip && FRotulo->Cortado() && !FRotulo->text().isEmpty()) {
            const QString dica = FEditor->toolTip();
            QToolTip::showText(static_cast<QHelpEvent *>(ev)->globalPos(),
                               dica.isEmpty() ? FRotulo->text() : dica + QLatin1Char('\n') + FRotulo->text(), FEditor);
            return true;
        }
        return false;
    }

private:
    void Posicionar()
    {
        QRect area = FEditor->contentsRect();
        if (auto *c = qobject_cast<QComboBox *>(FEditor)) {
            QStyleOptionComboBox opcao;
            opcao.initFrom(c);
            opcao.editable = c->isEditable();
            opcao.frame = c->hasFrame();
            area = c->style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxEditField, c);
        }
        // The editor's own text keeps the room its text area has at the editor's own width.
        const int proprio = FLarguraProprio - (FEditor->width() - area.width());
        const int largura = qBound(0, area.width() - proprio, FPainel->maximumWidth());
        FPainel->setGeometry(area.right() + 1 - largura, area.top(), largura, area.height());
        FRotulo->setGeometry(0, FTopo, qMax(0, largura - MargemPainel), FRotulo->height());
    }
    QWidget *FEditor;
    QFrame *FPainel;
    TnRotuloCortado *FRotulo;
    int FLarguraProprio;
    int FTopo;
};

// The module's text in a borderless panel inside the editor, at its right; the
// editor grows by the panel's width where the window has room, and gives the
// panel up first where it has not: its own text keeps its room. Clicks go to
// the editor.
QLabel *ComplementoNoEditor(QWidget *ed, const QString &campo, const TnEstiloComplemento &estilo)
{
    auto *painel = new QFrame(ed);
    painel->setObjectName(QStringLiteral("pnlComplemento") + campo);
    painel->setFrameShape(QFrame::NoFrame);
    painel->setAttribute(Qt::WA_TransparentForMouseEvents);
    painel->setMaximumWidth(estilo.Largura + MargemPainel);
    auto *rotulo = new TnRotuloCortado(painel);
    EstilizarComplemento(rotulo, estilo);
    const int proprio = ed->sizeHint().width();
    const int altura = qMax(ed->sizeHint().height(), rotulo->sizeHint().height() + estilo.Topo);
    rotulo->setGeometry(0, estilo.Topo, estilo.Largura, altura - estilo.Topo);
    QSizePolicy politica = ed->sizePolicy();
    politica.setHorizontalPolicy(QSizePolicy::Expanding);
    ed->setSizePolicy(politica);
    ed->setMinimumWidth(proprio);
    ed->setMaximumWidth(proprio + painel->maximumWidth());
    new TnPainelNoEditor(ed, painel, rotulo, proprio, estilo.Topo);
    return rotulo;
}

QString RotuloComMarca(const TnEditorModelo &e)
{
    return e.Requerido ? e.Rotulo + QStringLiteral(" *") : e.Rotulo;
}

} // namespace

TnPainelCampos::TnPainelCampos(TnFormModelo *modelo, QWidget *pai, const QStringList &campos)
    : QWidget(pai), FModelo(modelo)
{
    auto *layout = new QFormLayout(this);
    // In a narrow window a label goes above its editor rather than pushing the
    // row wider than the window.
    layout->setRowWrapPolicy(QFormLayout::WrapLongRows);
    QList<const TnEditorModelo *> editores;
    if (campos.isEmpty()) {
        for (const TnEditorModelo &e : modelo->Editores())
            if (!modelo->CamposFixos.contains(e.Campo, Qt::CaseInsensitive) && !modelo->PaginaDoCampo(e.Campo))
                editores << &e;
    } else {
        for (const QString &c : campos)
            if (const TnEditorModelo *e = modelo->Editor(c))
                editores << e;
    }
    const QList<TnControleColuna *> colunas = TnControleColuna::Controles(modelo);
    auto separadores = [&](const QString &campo) {
        for (const TnGrupoModelo &g : modelo->Grupos())
            if (g.Campo.compare(campo, Qt::CaseInsensitive) == 0) {
                auto *s = new TnFraGrupoSeparador(g.Titulo, this);
                s->setObjectName(g.Nome.isEmpty() ? QStringLiteral("fraGrupo") + campo : g.Nome);
                layout->addRow(s);
            }
    };
    // The column controls placed under a field's editor (empty: after the fields).
    auto controlesAbaixo = [&](const QString &campo) {
        for (TnControleColuna *c : colunas)
            if (c->CampoAbaixo().compare(campo, Qt::CaseInsensitive) == 0)
                layout->addRow(MontarColunas(c));
    };
    if (campos.isEmpty())
        separadores(QString());
    for (const TnEditorModelo *pe : editores) {
        const TnEditorModelo &e = *pe;
        const QString campo = e.Campo;
        separadores(campo);
        bool naGrade = false;
        for (TnControleColuna *c : colunas)
            naGrade = naGrade || c->Contem(campo);
        if (naGrade)
            continue;
        QWidget *linhaEditor = nullptr;
        QWidget *ed = CriarEditor(e, linhaEditor);
        auto *rotulo = new QLabel(this);
        rotulo->setObjectName(QStringLiteral("lbl") + campo);
        rotulo->setBuddy(ed);
        if (e.TemComplemento && e.EstiloComplemento.Dentro) {
            QLabel *complemento = ComplementoNoEditor(ed, campo, e.EstiloComplemento);
            complemento->setObjectName(QStringLiteral("lblComplemento") + campo);
            FComplementos.insert(campo.toUpper(), complemento);
        } else if (e.TemComplemento) {
            // The field's data (a person's name) to the right of its editor.
            auto *comDados = new QWidget(this);
            auto *linha = new QHBoxLayout(comDados);
            linha->setContentsMargins(0, 0, 0, 0);
            linhaEditor->setParent(comDados);
            linha->addWidget(linhaEditor);
            auto *complemento = new QLabel(comDados);
            complemento->setObjectName(QStringLiteral("lblComplemento") + campo);
            EstilizarComplemento(complemento, e.EstiloComplemento);
            linha->addWidget(complemento, 1);
            FComplementos.insert(campo.toUpper(), complemento);
            linhaEditor = comDados;
        }
        layout->addRow(rotulo, linhaEditor);
        for (TnFraCtrlDBHistorio *h : TnFraCtrlDBHistorio::Controles(modelo))
            if (h->Campo() == campo)
                layout->addRow(QString(), HistoricoDe(h, ed));
        FRotulos.insert(campo.toUpper(), rotulo);
        FLinhas.insert(campo.toUpper(), linhaEditor);
        controlesAbaixo(campo);
    }
    if (campos.isEmpty())
        controlesAbaixo(QString());
    // Tab follows the editors' order.
    for (qsizetype i = 1; i < FOrdem.size(); ++i)
        QWidget::setTabOrder(FOrdem.at(i - 1), FOrdem.at(i));
    connect(modelo, &TnFormModelo::Mudou, this, &TnPainelCampos::Ler);
    connect(modelo, &TnFormModelo::FocarCampo, this, [this](const QString &campo) {
        QWidget *ed = Editor(campo);
        if (!ed)
            return;
        // A search window that just closed may have left no window active.
        if (ed->isVisible() && !ed->window()->isActiveWindow() && !QApplication::activeModalWidget())
            ed->window()->activateWindow();
        Nutilformqt::Focar(ed, FLinhas.value(campo.toUpper(), ed));
    });
    Ler();
}

QWidget *TnPainelCampos::CriarEditor(const TnEditorModelo &e, QWidget *&linhaEditor)
{
    const QString campo = e.Campo;
    QWidget *ed = nullptr;
    switch (e.Tipo) {
    case TnTipoEditor::Memo: {
        auto *m = new QPlainTextEdit(this);
        m->setTabChangesFocus(true);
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
        TnControleContaCtb *conta = TnControleContaCtb::DoCampo(FModelo->DataSet()->FindField(campo));
        TnEditorContaCtb *editorConta = nullptr;
        if (conta) {
            // The account's classification and description.
            conta->SetForm(FModelo);
            editorConta = new TnEditorContaCtb(conta, campo, this);
            FContas.insert(campo.toUpper(), editorConta);
            linhaEditor = editorConta;
        }
        QLineEdit *l = editorConta ? editorConta->Classificacao() : new QLineEdit(this);
        if (e.Tipo == TnTipoEditor::Texto && e.Tamanho > 0)
            l->setMaxLength(e.Tamanho);
        if ((e.Tipo == TnTipoEditor::Inteiro || e.Tipo == TnTipoEditor::Numero) && !editorConta)
            l->setAlignment(Qt::AlignRight);
        const TnField *f = FModelo->DataSet()->FindField(campo);
        const bool soData = e.Tipo == TnTipoEditor::Data && f && f->DataType() == ftDate && !editorConta;
        if (soData) {
            Nmascara::AplicarMascaraData(l);
            linhaEditor = Nmascara::ComCalendario(l, campo, [this, l, campo](const QString &data) {
                l->setText(data);
                l->setModified(false);
                Gravar(campo, data);
            });
        } else if (e.Tipo == TnTipoEditor::Data) {
            l->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
        }
        if (e.Tipo == TnTipoEditor::MesAno && !editorConta)
            Nmascara::AplicarMascaraMesAno(l);
        connect(l, &QLineEdit::editingFinished, this, [this, l, campo] {
            if (l->isModified()) {
                l->setModified(false);
                Gravar(campo, l->text());
            }
        });
        ed = l;
        if (e.Tipo == TnTipoEditor::Lookup && !e.ClasseLookup.isEmpty()) {
            // The editor and its search button side by side; the button is no
            // Tab stop.
            QWidget *editor = editorConta ? static_cast<QWidget *>(editorConta) : l;
            linhaEditor = new QWidget(this);
            auto *linha = new QHBoxLayout(linhaEditor);
            linha->setContentsMargins(0, 0, 0, 0);
            editor->setParent(linhaEditor);
            linha->addWidget(editor, 1);
            auto *busca = new QToolButton(linhaEditor);
            busca->setFocusPolicy(Qt::NoFocus);
            busca->setObjectName(QStringLiteral("btnPesquisar") + campo);
            busca->setText(QStringLiteral("..."));
            connect(busca, &QToolButton::clicked, this, [this, campo] { FModelo->Pesquisar(campo); });
            linha->addWidget(busca);
        }
    }
    }
    ed->setObjectName(QStringLiteral("ed") + campo);
    // Entering and leaving the editor are the field's steps.
    ed->installEventFilter(this);
    FCampoDe.insert(ed, campo);
    FOrdem << ed;
    if (!linhaEditor)
        linhaEditor = ed;
    FEditores.insert(campo.toUpper(), ed);
    return ed;
}

void TnPainelCampos::AddControleColuna(TnControleColuna *c)
{
    auto *layout = static_cast<QFormLayout *>(this->layout());
    for (const QString &campo : c->Campos()) {
        const QString chave = campo.toUpper();
        int linha = -1;
        QFormLayout::ItemRole papel;
        layout->getWidgetPosition(FRotulos.value(chave), &linha, &papel);
        if (linha < 0)
            continue;
        QWidget *ed = FEditores.value(chave);
        FOrdem.removeAll(ed);
        FCampoDe.remove(ed);
        FContas.remove(chave);
        FEditores.remove(chave);
        FRotulos.remove(chave);
        FLinhas.remove(chave);
        FComplementos.remove(chave);
        layout->removeRow(linha);
    }
    int linha = layout->rowCount() - 1;
    if (!c->CampoAbaixo().isEmpty()) {
        QFormLayout::ItemRole papel;
        linha = -1;
        layout->getWidgetPosition(Rotulo(c->CampoAbaixo()), &linha, &papel);
        if (linha < 0)
            return;
    }
    layout->insertRow(linha + 1, MontarColunas(c));
    for (qsizetype i = 1; i < FOrdem.size(); ++i)
        QWidget::setTabOrder(FOrdem.at(i - 1), FOrdem.at(i));
    Ler();
}

QWidget *TnPainelCampos::MontarColunas(TnControleColuna *c)
{
    auto *grade = new QWidget(this);
    grade->setObjectName(c->objectName());
    auto *layout = new QGridLayout(grade);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(c->EspacoColunas());
    layout->setColumnMinimumWidth(0, c->DistanciaTitulo());
    if (c->Altura() > 0)
        grade->setMinimumHeight(c->Altura());
    auto titulo = [grade](const QString &texto, const QString &nome, bool negrito) {
        auto *l = new QLabel(texto, grade);
        l->setObjectName(nome);
        // In a narrow window a title of several words takes two lines.
        l->setWordWrap(true);
        QFont f = l->font();
        f.setBold(negrito);
        l->setFont(f);
        return l;
    };
    for (int j = 0; j < c->Colunas(); ++j)
        layout->addWidget(titulo(c->TituloColuna(j), c->objectName() + QStringLiteral("Coluna%1").arg(j),
                                 c->TituloColunaNegrito(j)),
                          0, j + 1);
    for (int i = 0; i < c->Linhas(); ++i) {
        layout->addWidget(titulo(c->TituloLinha(i), c->objectName() + QStringLiteral("Linha%1").arg(i), true), i + 1, 0);
        for (int j = 0; j < c->Colunas(); ++j) {
            const TnEditorModelo *e = FModelo->Editor(c->Campo(i, j));
            if (!e)
                continue;
            QWidget *linhaEditor = nullptr;
            CriarEditor(*e, linhaEditor);
            linhaEditor->setParent(grade);
            layout->addWidget(linhaEditor, i + 1, j + 1);
            FLinhas.insert(e->Campo.toUpper(), linhaEditor);
        }
    }
    return grade;
}

QWidget *TnPainelCampos::Editor(const QString &campo) const
{
    return FEditores.value(campo.toUpper());
}

QLabel *TnPainelCampos::Rotulo(const QString &campo) const
{
    return FRotulos.value(campo.toUpper());
}

QLabel *TnPainelCampos::Complemento(const QString &campo) const
{
    return FComplementos.value(campo.toUpper());
}

bool TnPainelCampos::Gravar(const QString &campo, const QString &texto)
{
    if (FLendo)
        return true;
    if (TnEditorContaCtb *conta = FContas.value(campo.toUpper())) {
        // A classification or a code, through the account editor; a refused
        // text gives way to the account as it was.
        if (texto == conta->TextoConta(FModelo->Texto(campo)))
            return true;
        if (!conta->Controle() || !conta->Controle()->DefinirTexto(texto)) {
            conta->Mostrar(FModelo->Texto(campo));
            return false;
        }
        return true;
    }
    if (texto == FModelo->Texto(campo))
        return true;
    return FModelo->DefinirTexto(campo, texto);
}

bool TnPainelCampos::ConfirmarEditores()
{
    bool ok = true;
    for (auto it = FEditores.constBegin(); ok && it != FEditores.constEnd(); ++it) {
        const QString campo = FCampoDe.value(it.value());
        if (auto *l = qobject_cast<QLineEdit *>(it.value()); l && l->isModified()) {
            l->setModified(false);
            ok = Gravar(campo, l->text());
        } else if (auto *m = qobject_cast<QPlainTextEdit *>(it.value()); m && m->document()->isModified()) {
            m->document()->setModified(false);
            ok = Gravar(campo, m->toPlainText());
        }
    }
    return ok;
}

void TnPainelCampos::Ler()
{
    FLendo = true;
    for (const TnEditorModelo &e : FModelo->Editores()) {
        QWidget *ed = Editor(e.Campo);
        if (!ed)
            continue;
        // A column control's cell has no label of its own.
        if (QLabel *rotulo = Rotulo(e.Campo)) {
            rotulo->setText(RotuloComMarca(e));
            rotulo->setVisible(e.Visivel);
        }
        ed->setToolTip(e.Dica);
        QWidget *linha = FLinhas.value(e.Campo.toUpper());
        linha->setEnabled(e.Habilitado);
        linha->setVisible(e.Visivel);
        if (QLabel *complemento = Complemento(e.Campo))
            complemento->setText(e.Complemento);
        const QString texto = FModelo->Texto(e.Campo);
        if (TnEditorContaCtb *conta = FContas.value(e.Campo.toUpper())) {
            if (conta->Controle())
                conta->Controle()->Ler();
            conta->Mostrar(texto);
        } else if (auto *l = qobject_cast<QLineEdit *>(ed)) {
            if (l->text() != texto)
                l->setText(texto);
            l->setModified(false);
        } else if (auto *c = qobject_cast<QComboBox *>(ed)) {
            c->setCurrentIndex(qMax(0, c->findText(texto)));
        } else if (auto *m = qobject_cast<QPlainTextEdit *>(ed)) {
            if (m->toPlainText() != texto)
                m->setPlainText(texto);
            m->document()->setModified(false);
        }
    }
    FLendo = false;
}

bool TnPainelCampos::eventFilter(QObject *obj, QEvent *ev)
{
    const auto it = FCampoDe.constFind(obj);
    if (it == FCampoDe.constEnd() || FLendo || FPasso)
        return QWidget::eventFilter(obj, ev);
    const QString campo = *it;
    // F2 in a link field opens its lookup, as its button does.
    if ((ev->type() == QEvent::KeyPress || ev->type() == QEvent::ShortcutOverride)
        && static_cast<QKeyEvent *>(ev)->key() == Qt::Key_F2
        && static_cast<QKeyEvent *>(ev)->modifiers() == Qt::NoModifier)
        if (QToolButton *busca = findChild<QToolButton *>(QStringLiteral("btnPesquisar") + campo)) {
            ev->accept();
            if (ev->type() == QEvent::KeyPress && busca->isEnabled())
                busca->click();
            return true;
        }
    if (ev->type() == QEvent::FocusIn) {
        auto *l = qobject_cast<QLineEdit *>(obj);
        const QString antes = l ? l->text() : QString();
        FPasso = true;
        FModelo->Entrar(campo);
        FPasso = false;
        // A value the entry step suggested is selected, so that typing
        // replaces it (after the click that gave the focus places the cursor).
        if (l && l->text() != antes) {
            QPointer<QLineEdit> alvo(l);
            QTimer::singleShot(0, l, [alvo] {
                if (alvo && alvo->hasFocus())
                    alvo->selectAll();
            });
        }
    } else if (ev->type() == QEvent::FocusOut) {
        // Leaving for another editor or by the mouse: what was typed is
        // confirmed first, then the field's exit step runs. A box or a menu
        // taking the focus for a moment is no leaving.
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(ev)->reason();
        FPasso = true;
        if (auto *m = qobject_cast<QPlainTextEdit *>(obj)) {
            Gravar(campo, m->toPlainText());
        } else if (auto *l = qobject_cast<QLineEdit *>(obj); l && l->isModified()) {
            l->setModified(false);
            Gravar(campo, l->text());
        }
        if (motivo != Qt::PopupFocusReason && motivo != Qt::ActiveWindowFocusReason)
            FModelo->Sair(campo);
        FPasso = false;
    }
    return QWidget::eventFilter(obj, ev);
}

TnFrmVisual::TnFrmVisual(TnFormModelo *modelo, QWidget *pai)
    : QWidget(pai), FModelo(modelo), FBarra(new QToolBar(this))
{
    FBarra->setObjectName(QStringLiteral("nToolBar"));
    FBarra->setFocusPolicy(Qt::NoFocus);
    setWindowTitle(modelo->Titulo);
    // A form on a page of another (a detail) owns the keys while the focus is
    // in it: the keys of the forms around it stand down meanwhile.
    FAtalhos = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *agora) { LerAtalhos(agora); });
}

// The focus moves while the children go: the keys are no longer read.
TnFrmVisual::~TnFrmVisual()
{
    disconnect(FAtalhos);
}

void TnFrmVisual::LerAtalhos(QWidget *foco)
{
    bool dono = true;
    if (foco && isAncestorOf(foco))
        for (QWidget *w = foco->parentWidget(); w && w != this; w = w->parentWidget())
            if (qobject_cast<TnFrmVisual *>(w)) {
                dono = false;
                break;
            }
    for (QAction *acao : FBarra->actions()) {
        const QKeySequence tecla = dono ? QKeySequence(acao->property("vexaAtalho").toString()) : QKeySequence();
        if (acao->shortcut() != tecla)
            acao->setShortcut(tecla);
    }
}

QWidget *TnFrmVisual::EditorCampo(const QString &campo) const
{
    for (const TnPainelCampos *p : FPaineis)
        if (QWidget *ed = p->Editor(campo))
            return ed;
    return nullptr;
}

bool TnFrmVisual::ConfirmarEditores()
{
    for (TnPainelCampos *p : std::as_const(FPaineis))
        if (!p->ConfirmarEditores())
            return false;
    return true;
}

void TnFrmVisual::EncadearTab()
{
    QList<QWidget *> ordem;
    for (const TnPainelCampos *p : std::as_const(FPaineis))
        ordem << p->OrdemTab();
    for (qsizetype i = 1; i < ordem.size(); ++i)
        QWidget::setTabOrder(ordem.at(i - 1), ordem.at(i));
}

void TnFrmVisual::showEvent(QShowEvent *ev)
{
    QWidget::showEvent(ev);
    if (FAberto)
        return;
    FAberto = true;
    // Opening: the focus goes to the model's field.
    if (QWidget *ed = EditorCampo(FModelo->FocoCampo()); ed && ed->isEnabled())
        ed->setFocus(Qt::OtherFocusReason);
}

void TnFrmVisual::closeEvent(QCloseEvent *ev)
{
    if (!ConfirmarEditores() || !FModelo->PodeFechar()) {
        ev->ignore();
        return;
    }
    QWidget::closeEvent(ev);
}

void TnFrmVisual::MontarAcoes()
{
    for (QAction *acao : FBarra->actions())
        removeAction(acao);
    FBarra->clear();
    for (const TnAcaoForm &a : FModelo->Acoes()) {
        auto *acao = new QAction(a.Caption, FBarra);
        acao->setObjectName(a.Nome);
        acao->setToolTip(a.Hint);
        acao->setProperty("vexaAtalho", a.Atalho);
        if (!a.Atalho.isEmpty())
            acao->setShortcut(QKeySequence(a.Atalho));
        acao->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        const QString nome = a.Nome;
        // What is typed in the editor still holding the focus counts.
        // Cancelling drops it instead.
        connect(acao, &QAction::triggered, this, [this, nome] {
            if (nome == QLatin1String("nActFCancelar") || ConfirmarEditores())
                FModelo->ExecutarAcao(nome);
        });
        FBarra->addAction(acao);
        addAction(acao);
    }
    LerAtalhos(QApplication::focusWidget());
    auto ler = [this] {
        bool algumaVisivel = false;
        for (QAction *acao : FBarra->actions())
            if (const TnAcaoForm *a = FModelo->Acao(acao->objectName())) {
                acao->setEnabled(a->Habilitado);
                acao->setVisible(a->Visivel);
                algumaVisivel = algumaVisivel || a->Visivel;
            } else {
                // An action added to the model since: rebuild the bar.
                MontarAcoes();
                return;
            }
        if (FBarra->actions().size() != int(FModelo->Acoes().size()))
            MontarAcoes();
        // A bar with nothing to offer (a list of given rows) takes no room.
        else
            FBarra->setVisible(algumaVisivel);
    };
    // Only this bar's own reading is replaced: the form's other followers of
    // the model stay connected.
    disconnect(FLeituraAcoes);
    FLeituraAcoes = connect(FModelo, &TnFormModelo::Mudou, this, ler);
    ler();
}

TnFrmVisDataSet::TnFrmVisDataSet(TnFormModelo *modelo, QWidget *pai)
    : TnFrmVisual(modelo, pai), FGrade(new QTableView(this)), FGradeModelo(new TnGradeModelo(modelo, this)),
      FFiltro(new TnFiltroGrade(this)), FPesquisa(new QLineEdit(this)), FCampos(new TnPainelCampos(modelo, this))
{
    setObjectName(QStringLiteral("frmVisDataSet"));
    FFiltro->setSourceModel(FGradeModelo);
    FGrade->setObjectName(QStringLiteral("nGrid"));
    FGrade->setModel(FFiltro);
    FGrade->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrade->setSelectionMode(QAbstractItemView::SingleSelection);
    FGrade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrade->setAlternatingRowColors(true);
    // Rows as high as the text needs, as in every other grid of the desktop.
    FGrade->verticalHeader()->setDefaultSectionSize(FGrade->fontMetrics().height() + 6);
    FGrade->setSortingEnabled(true);
    FGrade->sortByColumn(-1, Qt::AscendingOrder);
    FGrade->horizontalHeader()->setSortIndicatorShown(true);
    FFiltro->LigarPesquisa(FPesquisa, FGrade);
    // Enter in the search box takes the highlighted row; Down goes to the rows.
    connect(FPesquisa, &QLineEdit::returnPressed, this, [this] {
        const QModelIndex i = FGrade->currentIndex().isValid() ? FGrade->currentIndex() : FFiltro->index(0, 0);
        if (i.isValid())
            Q_EMIT FGrade->activated(i);
    });
    connect(FFiltro, &QAbstractItemModel::modelReset, this, &TnFrmVisDataSet::Selecionar);
    connect(FFiltro, &QAbstractItemModel::layoutChanged, this, &TnFrmVisDataSet::Selecionar);
    connect(modelo, &TnFormModelo::FocarCampo, this, &TnFrmVisDataSet::Selecionar);
    connect(FGrade, &QTableView::clicked, this, [this](const QModelIndex &i) {
        if (!FModelo->IrParaLinha(LinhaModelo(i)))
            Selecionar();
        else
            FModelo->SetFocoCampo(FModelo->Colunas().value(i.column()));
    });
    // The record view follows the row highlighted with the keyboard too, once
    // the grid has finished moving (the rows are read again on the way).
    connect(FGrade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (FSelecionando)
            return;
        QMetaObject::invokeMethod(this, [this] {
            const int linha = LinhaModelo(FGrade->currentIndex());
            if (linha >= 0 && linha != FModelo->LinhaAtual() && !FModelo->IrParaLinha(linha))
                Selecionar();
        }, Qt::QueuedConnection);
    });
    FPaineis << FCampos;
    auto *divisor = new QSplitter(Qt::Vertical, this);
    auto *lista = new QWidget(divisor);
    auto *layoutLista = new QVBoxLayout(lista);
    layoutLista->setContentsMargins(0, 0, 0, 0);
    layoutLista->addWidget(FPesquisa);
    layoutLista->addWidget(FGrade, 1);
    divisor->addWidget(lista);
    auto *rolagem = new QScrollArea(divisor);
    rolagem->setWidgetResizable(true);
    rolagem->setWidget(FCampos);
    divisor->addWidget(rolagem);
    // The record's own pages (a detail embedded below it, fields moved into a
    // page) in tabs under the record.
    if (!modelo->Paginas().empty()) {
        auto *paginas = new QTabWidget(divisor);
        paginas->setObjectName(QStringLiteral("nPageControlDetalhes"));
        for (const auto &p : modelo->Paginas()) {
            QWidget *conteudo = nullptr;
            if (p->Detalhe) {
                conteudo = new TnFrmVisDataSet(p->Detalhe, paginas);
            } else {
                auto *campos = new TnPainelCampos(modelo, paginas, p->Campos);
                FPaineis << campos;
                conteudo = campos;
            }
            paginas->setTabVisible(paginas->addTab(conteudo, p->Caption), p->Visivel);
        }
        divisor->addWidget(paginas);
        connect(modelo, &TnFormModelo::Mudou, paginas, [paginas, modelo] {
            for (int i = 0; i < int(modelo->Paginas().size()) && i < paginas->count(); ++i)
                paginas->setTabVisible(i, modelo->Paginas()[size_t(i)]->Visivel);
        });
    }
    // The spare height goes to the rows (and the record's pages, whose rows
    // get the larger share): the record's fields take what they show, up to
    // two fifths (a fifth beside pages; none inside another record's page),
    // until the user moves a handle.
    divisor->setObjectName(QStringLiteral("nDivisor"));
    divisor->setStretchFactor(0, divisor->count() > 2 ? 1 : 2);
    divisor->setStretchFactor(1, 0);
    if (divisor->count() > 2)
        divisor->setStretchFactor(2, 2);
    divisor->installEventFilter(this);
    connect(divisor, &QSplitter::splitterMoved, divisor, [divisor] { divisor->setProperty("vexaMovido", true); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FBarra);
    layout->addWidget(divisor, 1);
    MontarAcoes();
    Selecionar();
    // Fitted columns fit again when the grid's visible width changes and when
    // the rows are read again (a reset gives the columns their default width).
    if (FModelo->ColunasAjustadas) {
        FGrade->viewport()->installEventFilter(this);
        connect(FFiltro, &QAbstractItemModel::modelReset, this, &TnFrmVisDataSet::AjustarColunas);
    } else {
        ColunasNaLarguraDoCaption();
        connect(FFiltro, &QAbstractItemModel::modelReset, this, &TnFrmVisDataSet::ColunasNaLarguraDoCaption);
    }
}

void TnFrmVisDataSet::ColunasNaLarguraDoCaption()
{
    QHeaderView *cabecalho = FGrade->horizontalHeader();
    for (int c = 0; c < cabecalho->count(); ++c)
        if (FGrade->columnWidth(c) < cabecalho->sectionSizeHint(c))
            FGrade->setColumnWidth(c, cabecalho->sectionSizeHint(c));
}

bool TnFrmVisDataSet::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj == FGrade->viewport() && ev->type() == QEvent::Resize)
        AjustarColunas();
    if (auto *divisor = qobject_cast<QSplitter *>(obj);
        divisor && ev->type() == QEvent::Resize && divisor->height() > 0 && !divisor->property("vexaMovido").toBool()) {
        // Until the user moves a handle, each new height is shared again.
        const int total = divisor->height() - divisor->handleWidth() * (divisor->count() - 1);
        // Rows come first where they compete: a detail inside another
        // record's page shows its rows alone (its fields, the same values,
        // open by the handle); a record with detail pages below it leaves its
        // fields a fifth, its rows a few lines and its pages the rest.
        bool aninhado = false;
        for (QWidget *w = parentWidget(); w && !aninhado; w = w->parentWidget())
            aninhado = qobject_cast<TnFrmVisDataSet *>(w) != nullptr;
        const bool paginas = divisor->count() > 2;
        const int campos = aninhado ? 0 : qMin(divisor->widget(1)->sizeHint().height(), total * (paginas ? 1 : 2) / 5);
        const int resto = total - campos;
        const int lista = qMin(resto / 2, divisor->widget(0)->minimumSizeHint().height()
                                              + 2 * FGrade->verticalHeader()->defaultSectionSize());
        divisor->setSizes(paginas ? QList<int>{lista, campos, resto - lista} : QList<int>{resto, campos});
    }
    return TnFrmVisual::eventFilter(obj, ev);
}

// The grid's width shared among the columns in proportion to their fields'
// display widths (without one: a text field's size up to 40, any other 10);
// a column never gets narrower than its caption.
void TnFrmVisDataSet::AjustarColunas()
{
    QHeaderView *cabecalho = FGrade->horizontalHeader();
    const int n = cabecalho->count();
    QList<int> pesos, minimos;
    for (int c = 0; c < n; ++c) {
        const TnField *f = FModelo->DataSet()->FindField(FModelo->Colunas().value(c));
        const int tamanho = f && f->DataType() == ftString && f->Size() > 0 ? qMin(f->Size(), 40) : 10;
        pesos << (f && f->DisplayWidth > 0 ? f->DisplayWidth : tamanho);
        minimos << cabecalho->sectionSizeHint(c);
    }
    // Columns whose share is narrower than their caption take the caption's
    // width; the others share what is left.
    QList<bool> noMinimo(n, false);
    int restante = 0, pesoRestante = 0;
    for (bool mudou = true; mudou;) {
        mudou = false;
        restante = FGrade->viewport()->width();
        pesoRestante = 0;
        for (int c = 0; c < n; ++c) {
            restante -= noMinimo[c] ? minimos[c] : 0;
            pesoRestante += noMinimo[c] ? 0 : pesos[c];
        }
        for (int c = 0; c < n; ++c)
            if (!noMinimo[c] && qint64(restante) * pesos[c] < qint64(minimos[c]) * pesoRestante)
                noMinimo[c] = mudou = true;
    }
    // The last shared column takes what the rounding left.
    int ultima = -1;
    for (int c = 0; c < n; ++c)
        if (!noMinimo[c])
            ultima = c;
    int dado = 0;
    for (int c = 0; c < n; ++c) {
        const int largura = noMinimo[c] ? minimos[c]
                            : c == ultima ? restante - dado
                                          : int(qint64(restante) * pesos[c] / pesoRestante);
        dado += noMinimo[c] ? 0 : largura;
        FGrade->setColumnWidth(c, largura);
    }
}

int TnFrmVisDataSet::LinhaModelo(const QModelIndex &i) const
{
    if (!i.isValid())
        return -1;
    const QModelIndex origem = i.model() == FFiltro ? FFiltro->mapToSource(i) : i;
    return origem.isValid() ? origem.row() : -1;
}

// The current row is the dataset's; the current column the focused field's.
void TnFrmVisDataSet::Selecionar()
{
    if (FModelo->LinhaAtual() < 0)
        return;
    const int coluna = qMax(0, int(FModelo->Colunas().indexOf(FModelo->FocoCampo())));
    const QModelIndex i = FFiltro->mapFromSource(FGradeModelo->index(FModelo->LinhaAtual(), coluna));
    if (!i.isValid())
        return;
    FSelecionando = true;
    FGrade->selectRow(i.row());
    FGrade->selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    FSelecionando = false;
}

TnFrmCadScrollBox::TnFrmCadScrollBox(TnFormModelo *modelo, QWidget *pai)
    : TnFrmVisual(modelo, pai), FCampos(new TnPainelCampos(modelo, this))
{
    setObjectName(QStringLiteral("frmCadScrollBox"));
    auto rolagem = [](QWidget *conteudo, QWidget *pai) {
        auto *r = new QScrollArea(pai);
        r->setWidgetResizable(true);
        r->setFrameShape(QFrame::NoFrame);
        r->setWidget(conteudo);
        return r;
    };
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FBarra);
    if (!modelo->CamposFixos.isEmpty()) {
        auto *fixos = new TnPainelCampos(modelo, this, modelo->CamposFixos);
        fixos->setObjectName(QStringLiteral("pnlCamposFixos"));
        layout->addWidget(fixos);
        FPaineis << fixos;
    }
    FPaineis << FCampos;
    if (modelo->Paginas().empty()) {
        QScrollArea *r = rolagem(FCampos, this);
        r->setObjectName(QStringLiteral("nScrollBox"));
        layout->addWidget(r, 1);
    } else {
        FPaginas = new QTabWidget(this);
        FPaginas->setObjectName(QStringLiteral("nPageControl"));
        // Pages numbered for Alt from 2 on leave Alt+1 to the first.
        auto numerada = [&](const char *numero) {
            return std::any_of(modelo->Paginas().begin(), modelo->Paginas().end(),
                               [numero](const auto &p) { return p->Caption.endsWith(QLatin1String(numero)); });
        };
        const bool numeradas = numerada("(&2)") && !numerada("(&1)");
        FPaginas->addTab(rolagem(FCampos, FPaginas),
                         numeradas && !modelo->Titulo.contains(QLatin1Char('&')) ? modelo->Titulo + QStringLiteral(" (&1)")
                                                                                  : modelo->Titulo);
        for (const auto &p : modelo->Paginas()) {
            QWidget *conteudo = nullptr;
            if (p->Detalhe) {
                conteudo = new TnFrmVisDataSet(p->Detalhe, FPaginas);
            } else {
                auto *campos = new TnPainelCampos(modelo, FPaginas, p->Campos);
                FPaineis << campos;
                conteudo = campos;
            }
            QScrollArea *r = rolagem(conteudo, FPaginas);
            r->setObjectName(p->Nome);
            FPaginas->setTabVisible(FPaginas->addTab(r, p->Caption), p->Visivel);
            FDetalhesPaginas << p->Detalhe;
        }
        // The model's current page (-1: its own fields) is tab + 1. A page shown
        // or hidden, or given another detail form, since the form was built
        // follows the model.
        connect(modelo, &TnFormModelo::Mudou, this, [this, modelo] {
            for (int i = 0; i < int(modelo->Paginas().size()) && i < FDetalhesPaginas.size(); ++i) {
                TnPaginaModelo *p = modelo->Paginas()[size_t(i)].get();
                if (p->Detalhe != FDetalhesPaginas[i]) {
                    FDetalhesPaginas[i] = p->Detalhe;
                    auto *r = static_cast<QScrollArea *>(FPaginas->widget(i + 1));
                    // The old form may be going away with its model.
                    delete r->takeWidget();
                    r->setWidget(p->Detalhe ? new TnFrmVisDataSet(p->Detalhe, r) : new QWidget(r));
                }
                FPaginas->setTabVisible(i + 1, p->Visivel);
            }
            if (FPaginas->currentIndex() != modelo->PaginaAtual() + 1)
                FPaginas->setCurrentIndex(modelo->PaginaAtual() + 1);
        });
        connect(FPaginas, &QTabWidget::currentChanged, this, [modelo](int i) {
            if (modelo->PaginaAtual() != i - 1)
                modelo->SetPaginaAtual(i - 1);
        });
        FPaginas->setCurrentIndex(modelo->PaginaAtual() + 1);
        layout->addWidget(FPaginas, 1);
    }
    auto *cadastro = new QLabel(this);
    cadastro->setObjectName(QStringLiteral("lblCadastro"));
    layout->addWidget(cadastro);
    auto lerCadastro = [cadastro, modelo] {
        cadastro->setText(modelo->TextoCadastro);
        cadastro->setVisible(!modelo->TextoCadastro.isEmpty());
    };
    connect(modelo, &TnFormModelo::Mudou, cadastro, lerCadastro);
    lerCadastro();
    if (!modelo->TextoAjuda.isEmpty() || !modelo->PaginaAjuda.isEmpty()) {
        auto *ajuda = new QLabel(this);
        ajuda->setObjectName(QStringLiteral("lblAjuda"));
        ajuda->setWordWrap(true);
        ajuda->setTextFormat(Qt::RichText);
        ajuda->setOpenExternalLinks(false);
        const QString titulo = modelo->TituloAjuda.isEmpty() ? modelo->PaginaAjuda : modelo->TituloAjuda;
        ajuda->setText(modelo->TextoAjuda.toHtmlEscaped()
                       + (modelo->PaginaAjuda.isEmpty() ? QString()
                                                        : QStringLiteral("<a href=\"%1\">%2</a>")
                                                              .arg(modelo->PaginaAjuda.toHtmlEscaped(),
                                                                   titulo.toHtmlEscaped())));
        connect(ajuda, &QLabel::linkActivated, this, [](const QString &pagina) { Nutilvisual::AbrirAjuda(pagina); });
        layout->addWidget(ajuda);
    }
    EncadearTab();
    MontarAcoes();
}
