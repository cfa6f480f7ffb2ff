#include "TnPainelMensagens.h"

#include "TnMsgTreeLista.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QBrush>
#include <QHeaderView>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QtMath>
#include <QTimer>
#include <QTreeWidgetItemIterator>

namespace {

QIcon IconeTipo(TnTipoMensagem tipo)
{
    QStyle *s = QApplication::style();
    switch (tipo) {
    case ntMsgErro:
    case ntMsgInconsistencia:
        return s->standardIcon(QStyle::SP_MessageBoxCritical);
    case ntMsgAviso:
    case ntMsgAlertaRobo:
        return s->standardIcon(QStyle::SP_MessageBoxWarning);
    case ntMsgConfirmacao:
        return s->standardIcon(QStyle::SP_DialogApplyButton);
    default:
        return s->standardIcon(QStyle::SP_MessageBoxInformation);
    }
}

QTreeWidgetItem *Item(TnTipoMensagem tipo, const QString &texto, bool erro)
{
    auto *it = new QTreeWidgetItem(QStringList(texto));
    it->setIcon(0, IconeTipo(tipo));
    // The whole text, however narrow the tree.
    it->setToolTip(0, TnMsgTreeLista::NomeTipo(tipo) + QStringLiteral(": ") + texto);
    it->setData(0, Qt::UserRole, int(tipo));
    if (erro || tipo == ntMsgErro)
        it->setForeground(0, QBrush(Qt::red));
    return it;
}

// A message as tall as its text takes, wrapped at the width its column
// leaves it beside the indentation and the icon, as the style paints it:
// word by word, within the margins the style keeps on either side.
class TnDelegadoMensagem : public QStyledItemDelegate {
public:
    explicit TnDelegadoMensagem(QTreeWidget *arvore) : QStyledItemDelegate(arvore), FArvore(arvore) {}
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize tamanho = QStyledItemDelegate::sizeHint(option, index);
        int nivel = 0;
        for (QModelIndex pai = index.parent(); pai.isValid(); pai = pai.parent())
            ++nivel;
        QStyleOptionViewItem opcao(option);
        initStyleOption(&opcao, index);
        const int margem = FArvore->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, FArvore) + 1;
        const int recuo = FArvore->indentation() * (nivel + (FArvore->rootIsDecorated() ? 1 : 0));
        const int largura = FArvore->header()->sectionSize(index.column()) - recuo
                            - (opcao.icon.isNull() ? 0 : opcao.decorationSize.width() + 2 * margem) - 2 * margem;
        if (largura > 0)
            tamanho.setHeight(qMax(tamanho.height(), TnPainelMensagens::AlturaTexto(opcao.font, opcao.text, largura)
                                                         + 2 * margem));
        return tamanho;
    }

private:
    QTreeWidget *FArvore;
};

} // namespace

TnPainelMensagens::TnPainelMensagens(QWidget *pai) : QTreeWidget(pai)
{
    setObjectName(QStringLiteral("nMsgTree"));
    setColumnCount(1);
    setHeaderHidden(true);
    header()->setStretchLastSection(true);
    // Long messages wrap within the tree's width (a code at the end stays in
    // sight); Ctrl+C and the context menu copy the selected messages.
    setWordWrap(true);
    setUniformRowHeights(false);
    setTextElideMode(Qt::ElideNone);
    setItemDelegate(new TnDelegadoMensagem(this));
    header()->setSectionResizeMode(QHeaderView::Stretch);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto *copiar = new QAction(QStringLiteral("Copiar"), this);
    copiar->setObjectName(QStringLiteral("actCopiarMensagem"));
    copiar->setShortcut(QKeySequence::Copy);
    copiar->setShortcutContext(Qt::WidgetShortcut);
    connect(copiar, &QAction::triggered, this, [this] { QApplication::clipboard()->setText(TextoSelecionado()); });
    addAction(copiar);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

QString TnPainelMensagens::TextoSelecionado() const
{
    QStringList linhas;
    for (QTreeWidgetItemIterator it(const_cast<TnPainelMensagens *>(this), QTreeWidgetItemIterator::Selected); *it; ++it)
        linhas << (*it)->text(0);
    if (linhas.isEmpty() && currentItem())
        linhas << currentItem()->text(0);
    return linhas.join(QLatin1Char('\n'));
}

int TnPainelMensagens::AlturaTexto(const QFont &fonte, const QString &texto, int largura)
{
    QTextLayout layout(texto, fonte);
    QTextOption opcao;
    opcao.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(opcao);
    qreal altura = 0;
    layout.beginLayout();
    for (QTextLine linha = layout.createLine(); linha.isValid(); linha = layout.createLine()) {
        linha.setLineWidth(largura);
        altura += linha.height();
    }
    layout.endLayout();
    return qCeil(altura);
}

// The rows take their heights again for the new width.
void TnPainelMensagens::resizeEvent(QResizeEvent *ev)
{
    QTreeWidget::resizeEvent(ev);
    scheduleDelayedItemsLayout();
}

TnPainelMensagens::~TnPainelMensagens()
{
    if (FArvore)
        FArvore->SetAoAlterar(nullptr);
}

void TnPainelMensagens::SetArvore(TnMsgTreeLista *arvore)
{
    if (FArvore)
        FArvore->SetAoAlterar(nullptr);
    FArvore = arvore;
    if (FArvore)
        // A long run adds many messages: they are shown together once the run
        // lets events through (its progress repaints) or ends.
        FArvore->SetAoAlterar([this] {
            if (!FAgendado) {
                FAgendado = true;
                QTimer::singleShot(0, this, [this] { Ler(); });
            }
        });
    Ler();
}

void TnPainelMensagens::SoltarArvore()
{
    FArvore = nullptr;
    clear();
}

void TnPainelMensagens::Adicionar(const TnMsgNode *no, QTreeWidgetItem *pai)
{
    // What a rolled-back transaction said is not shown (TnMsgTreeLista).
    if (!no->Mostrado())
        return;
    QTreeWidgetItem *it = Item(no->Tipo(), no->Texto(), no->Erro());
    pai ? pai->addChild(it) : addTopLevelItem(it);
    for (int i = 0; i < no->Count(); ++i)
        Adicionar(no->Filho(i), it);
    // Everything a run says is shown: nodes open unless the tree is long.
    it->setExpanded(no->Expandido() || no->Erro() || FAbrirTodos);
}

void TnPainelMensagens::Ler()
{
    FAgendado = false;
    clear();
    if (!FArvore)
        return;
    FAbrirTodos = FArvore->Count() <= 50;
    for (int i = 0; i < FArvore->Count(); ++i)
        Adicionar(FArvore->Raiz(i), nullptr);
    for (const TnMensagem &m : FArvore->Lista())
        if (!m.Desfeito)
            addTopLevelItem(Item(m.Tipo, m.Texto, false));
}
