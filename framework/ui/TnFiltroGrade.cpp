/*
 * Filters and sorts a grid's rows through a proxy model. SetTexto stores the search text without
 * accents and reruns filterAcceptsRow, which keeps a row when the accent-free text of any of its
 * columns contains that text, ignoring case. lessThan compares as numbers when both texts parse,
 * then by the date in the first ten characters, then by locale. LigarPesquisa ties a line edit to
 * the view: its text drives the filter, and its navigation keys are copied to the view through the
 * event filter.
 */
#include "TnFiltroGrade.h"

#include "Nutil.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDate>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>

QString TnFiltroGrade::SemAcento(const QString &s)
{
    // Decomposition splits an accented letter into its base letter plus a combining mark, e.g. "é"
    // into "e" and a non-spacing accent; the next line removes the mark and leaves "e".
    QString r = s.normalized(QString::NormalizationForm_D);
    r.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    return r;
}

bool TnFiltroGrade::EncaminharNavegacao(QEvent *ev, QAbstractItemView *grade)
{
    if (ev->type() != QEvent::KeyPress)
        return false;
    const auto *k = static_cast<QKeyEvent *>(ev);
    const int tecla = k->key();
    if (tecla != Qt::Key_Down && tecla != Qt::Key_Up && tecla != Qt::Key_PageDown && tecla != Qt::Key_PageUp)
        return false;
    // A fresh event with the same key and modifiers goes to the view, while returning true keeps
    // the original from ever reaching the line edit.
    QKeyEvent copia(QEvent::KeyPress, tecla, k->modifiers());
    QCoreApplication::sendEvent(grade, &copia);
    return true;
}

void TnFiltroGrade::SetTexto(const QString &texto)
{
    FTexto = SemAcento(texto.trimmed());
    invalidateFilter();
}

bool TnFiltroGrade::lessThan(const QModelIndex &a, const QModelIndex &b) const
{
    const QString ta = a.data().toString();
    const QString tb = b.data().toString();
    double x = 0, y = 0;
    // Numbers come first: "10" and "9" compare as 10 and 9, not as texts, where "10" would sort
    // before "9".
    if (Nutil::TryStrToFloat(ta, x) && Nutil::TryStrToFloat(tb, y))
        return x < y;
    // Only the first ten characters are read, so a "dd/mm/yyyy hh:mm" text sorts by its date;
    // equal or unparsable dates fall through to the locale text comparison.
    const QDate da = Nutil::StrToDateDef(ta.left(10), QDate());
    const QDate db = Nutil::StrToDateDef(tb.left(10), QDate());
    if (da.isValid() && db.isValid() && da != db)
        return da < db;
    return ta.localeAwareCompare(tb) < 0;
}

bool TnFiltroGrade::filterAcceptsRow(int linha, const QModelIndex &pai) const
{
    // An empty search accepts every row without scanning its columns.
    if (FTexto.isEmpty())
        return true;
    for (int c = 0; c < sourceModel()->columnCount(pai); ++c)
        if (SemAcento(sourceModel()->index(linha, c, pai).data().toString()).contains(FTexto, Qt::CaseInsensitive))
            return true;
    return false;
}

void TnFiltroGrade::LigarPesquisa(QLineEdit *pesquisa, QAbstractItemView *grade)
{
    FPesquisa = pesquisa;
    FGrade = grade;
    pesquisa->setObjectName(QStringLiteral("edPesquisa"));
    pesquisa->setPlaceholderText(QStringLiteral("Pesquisar..."));
    pesquisa->setClearButtonEnabled(true);
    connect(pesquisa, &QLineEdit::textChanged, this, [this](const QString &texto) {
        SetTexto(texto);
        // The first row left is highlighted when the highlighted one went; the
        // cursor stands on the highlighted row.
        if (rowCount() == 0)
            return;
        const QModelIndexList marcadas = FGrade->selectionModel() ? FGrade->selectionModel()->selectedRows()
                                                                  : QModelIndexList();
        // The target is the first selected row, or the first row left when nothing is selected;
        // the current index is moved only when nothing was selected or the cursor is on a
        // different row.
        const QModelIndex alvo = !marcadas.isEmpty() ? marcadas.first() : index(0, 0);
        if (marcadas.isEmpty() || FGrade->currentIndex().row() != alvo.row())
            FGrade->setCurrentIndex(alvo);
    });
    pesquisa->installEventFilter(this);
}

bool TnFiltroGrade::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj == FPesquisa && FGrade && EncaminharNavegacao(ev, FGrade))
        return true;
    return QSortFilterProxyModel::eventFilter(obj, ev);
}
