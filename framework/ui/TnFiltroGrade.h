#pragma once
// The rows of a grid as the user narrows and orders them: the search keeps the
// rows holding the text typed in any column (case and accents ignored); a
// column sorts by value (pt-BR numbers and dd/mm/yyyy dates as such, other
// texts as the locale orders them).

#include <QSortFilterProxyModel>

class QAbstractItemView;
class QLineEdit;

class TnFiltroGrade : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void SetTexto(const QString &texto);
    const QString &Texto() const { return FTexto; }

    // The search box over a view of this model: typing filters, and Up, Down,
    // Page Up and Page Down move through the view's rows while the typing
    // stays in the box. The box must outlive nothing: it is the view's sibling.
    void LigarPesquisa(QLineEdit *pesquisa, QAbstractItemView *grade);

    // The text as the search compares it: without accents.
    static QString SemAcento(const QString &s);
    // A search box's Up, Down, Page Up and Page Down sent on to the view; true
    // when the event was one of them.
    static bool EncaminharNavegacao(QEvent *ev, QAbstractItemView *grade);

protected:
    bool lessThan(const QModelIndex &a, const QModelIndex &b) const override;
    bool filterAcceptsRow(int linha, const QModelIndex &pai) const override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    QString FTexto;
    QAbstractItemView *FGrade = nullptr;
    QLineEdit *FPesquisa = nullptr;
};
