/*
 * A delegate for grid columns linked to a lookup. Such cells paint a "..." button at their right
 * edge. A click on the button, a double-click when the grid has no double-click handler, or F2
 * opens a chooser over the lookup's rows. The chosen code goes through the grid model's setData,
 * so the same rules and refusals apply as for typed text. Ligacao decides for each cell, and only
 * editable cells of linked fields qualify. Instalar puts the delegate on a view only when the grid
 * declares links.
 */
#include "TnLigacoesGrade.h"

#include "Ndialogs.h"
#include "Nutilform.h"
#include "Nutilformqt.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnDMPowerParamGrid.h"
#include "TnGradeDataSet.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QTableView>

namespace {

// The code the user picks in the lookup of a link, the rows its filter keeps
// offered: the key of the row chosen, or a code typed that no row offered
// holds. The chooser opens on the code the cell holds. Nothing when cancelled
// or when the lookup's class is not registered.
std::optional<QString> EscolherCodigo(const TnLigacaoGrid &ligacao, const QString &rotulo, const QString &atual)
{
    auto *lookup = qobject_cast<TnDMClientDataSet *>(Nutilform::CriarDM(ligacao.Classe));
    // The lookup module is created from the link's class name; anything that is not a
    // TnDMClientDataSet gives no choice.
    if (!lookup)
        return std::nullopt;
    // Opened only when closed, so an already open lookup keeps its state.
    if (!lookup->nClientDataSet()->Active())
        lookup->Abrir();
    TnClientDataSet *ds = lookup->nClientDataSet();
    // Without its own key field, the link's field name is used as the lookup's key.
    const QString chave = ligacao.CampoChave.isEmpty() ? ligacao.Campo : ligacao.CampoChave;
    QList<TnColunaEscolha> colunas;
    // Every visible lookup field becomes a chooser column, titled by its display label.
    for (int i = 0; i < ds->FieldCount(); ++i)
        if (ds->Fields(i)->Visible)
            colunas.append({ds->Fields(i)->FieldName(), ds->Fields(i)->DisplayLabel(), 0});
    QString valor, digitado;
    if (!Nutilformqt::EscolherLinhaFiltrada(ds, ligacao.Filtro ? ligacao.Filtro() : QString(),
                                            lookup->Caption.isEmpty() ? rotulo : lookup->Caption, colunas,
                                            [&] { valor = ds->FieldByName(chave)->AsString(); }, chave, &digitado, atual))
        return std::nullopt;
    // A typed code wins over the key of the chosen row.
    return digitado.isEmpty() ? valor : digitado;
}

} // namespace

bool TnLigacoesGrade::Instalar(QTableView *visao, TnGradeDataSet *modelo, const TnModeloGrid *grid)
{
    // Without links the view keeps its own delegate and event handling; false tells the caller
    // nothing was installed.
    if (grid->Ligacoes.isEmpty())
        return false;
    auto *d = new TnLigacoesGrade(visao, modelo, grid);
    visao->setItemDelegate(d);
    visao->installEventFilter(d);
    return true;
}

TnLigacoesGrade::TnLigacoesGrade(QTableView *visao, TnGradeDataSet *modelo, const TnModeloGrid *grid)
    : TnDelegadoGrade(modelo, visao), FVisao(visao), FModelo(modelo), FGrid(grid)
{
}

QRect TnLigacoesGrade::Botao(const QRect &celula)
{
    // The button is square up to 22 px and as tall as the cell: a 30 px high cell ending at x=199
    // gets a 22×30 rect covering x 178 to 199.
    const int lado = qMin(celula.height(), 22);
    return QRect(celula.right() - lado + 1, celula.top(), lado, celula.height());
}

const TnLigacaoGrid *TnLigacoesGrade::Ligacao(const QModelIndex &indice) const
{
    // A detached model, a column out of range or a non-editable cell has no link, so such cells
    // paint plainly and open no chooser.
    if (FModelo->Solto() || !indice.isValid() || indice.column() >= FModelo->Campos().size()
        || !(FModelo->flags(indice) & Qt::ItemIsEditable))
        return nullptr;
    const QString &campo = FModelo->Campos().at(indice.column());
    for (const TnLigacaoGrid &l : FGrid->Ligacoes)
        if (l.Campo.compare(campo, Qt::CaseInsensitive) == 0)
            return &l;
    return nullptr;
}

bool TnLigacoesGrade::Escolher(const QModelIndex &indice)
{
    const TnLigacaoGrid *l = Ligacao(indice);
    if (!l || !FVisao)
        return false;
    // The view moves to the cell first, so it shows which cell the chooser is for.
    FVisao->setCurrentIndex(indice);
    std::optional<QString> codigo;
    try {
        // The chooser opens on the cell's current text and takes the column header as its title
        // unless the lookup has a caption.
        codigo = EscolherCodigo(*l, FModelo->headerData(indice.column(), Qt::Horizontal, Qt::DisplayRole).toString(),
                                FModelo->data(indice, Qt::EditRole).toString());
    } catch (...) {
        Ndialogs::TratarExcecao(std::current_exception());
        return false;
    }
    // The cell takes it as typed: the process's rules apply, a refusal is shown.
    const int coluna = indice.column();
    // False when the chooser is cancelled, when setData refuses the code, or when the code equals
    // the text already shown.
    if (!codigo || !FModelo->setData(indice, *codigo, Qt::EditRole))
        return false;
    // The cursor stays on the cell, wherever a sorted grid moved its row.
    if (const int linha = FModelo->LinhaAtual(); linha >= 0 && FVisao)
        FVisao->setCurrentIndex(FModelo->index(linha, coluna));
    return true;
}

void TnLigacoesGrade::paint(QPainter *pintor, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const
{
    if (!Ligacao(indice)) {
        TnDelegadoGrade::paint(pintor, opcao, indice);
        return;
    }
    const QRect botao = Botao(opcao.rect);
    QStyleOptionViewItem texto(opcao);
    // The text area is narrowed so the text does not run under the button.
    texto.rect.setRight(botao.left() - 1);
    TnDelegadoGrade::paint(pintor, texto, indice);
    QStyleOptionButton b;
    b.rect = botao;
    b.text = QStringLiteral("...");
    b.state = QStyle::State_Enabled | QStyle::State_Raised;
    const QWidget *w = opcao.widget;
    (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_PushButton, &b, pintor, w);
}

bool TnLigacoesGrade::editorEvent(QEvent *ev, QAbstractItemModel *modelo, const QStyleOptionViewItem &opcao,
                                  const QModelIndex &indice)
{
    if (Ligacao(indice)) {
        switch (ev->type()) {
        case QEvent::MouseButtonDblClick:
            // A grid with its own double-click handler keeps it; the event falls through to the
            // base delegate.
            if (!FGrid->OnDblClick) {
                Escolher(indice);
                return true;
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: {
            const auto *m = static_cast<QMouseEvent *>(ev);
            if (m->button() == Qt::LeftButton && Botao(opcao.rect).contains(m->position().toPoint())) {
                // Both the press and the release on the button are consumed, so the view neither
                // selects nor starts an editor; the chooser opens only on release.
                if (ev->type() == QEvent::MouseButtonRelease)
                    Escolher(indice);
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return TnDelegadoGrade::editorEvent(ev, modelo, opcao, indice);
}

bool TnLigacoesGrade::eventFilter(QObject *obj, QEvent *ev)
{
    // ShortcutOverride comes before KeyPress. Accepting it on a link cell keeps the window's
    // shortcuts from taking F2, so the KeyPress then arrives here.
    const bool tecla = ev->type() == QEvent::KeyPress || ev->type() == QEvent::ShortcutOverride;
    if (tecla && static_cast<QKeyEvent *>(ev)->key() == Qt::Key_F2
        && static_cast<QKeyEvent *>(ev)->modifiers() == Qt::NoModifier && FVisao) {
        const QModelIndex atual = FVisao->currentIndex();
        // F2 is the link's, not a shortcut of the window.
        if (ev->type() == QEvent::ShortcutOverride) {
            // On a cell without a link, F2 keeps its usual meaning.
            if (!Ligacao(atual))
                return false;
            ev->accept();
            return true;
        }
        if (Ligacao(atual)) {
            // From a cell's editor: what it holds is dropped, the chooser decides.
            if (obj != FVisao)
                if (auto *editor = qobject_cast<QWidget *>(obj)) {
                    // RevertModelCache closes the editor without writing its text, and focus
                    // returns to the view.
                    Q_EMIT closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
                    FVisao->setFocus(Qt::OtherFocusReason);
                }
            Escolher(atual);
            return true;
        }
    }
    // The view is no editor: the base's handling of editors' keys is not for it.
    if (obj == FVisao)
        return false;
    return TnDelegadoGrade::eventFilter(obj, ev);
}
