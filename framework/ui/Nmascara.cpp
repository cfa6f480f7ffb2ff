/*
 * Masks date and month/year line editors, reads their text back without the mask's blanks, and
 * wraps an editor in a row with a calendar drop-down. Applying a mask also installs, once per
 * editor, an event filter that moves the cursor to the start of an empty editor on click and on
 * focus. The calendar reads the editor's date through TextoData when it opens and hands the picked
 * date to the caller.
 */
#include "Nmascara.h"

#include <QCalendarWidget>
#include <QDate>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QWidgetAction>

namespace Nmascara {

namespace {

// The text without the mask's blanks; empty when only separators remain.
QString SemBrancos(const QString &digitado)
{
    QString t = digitado;
    t.remove(QLatin1Char(' ')).remove(QLatin1Char('_'));
    // "  /  /    " loses its blanks to "//", which is empty without the slashes, so it gives "".
    if (QString(t).remove(QLatin1Char('/')).isEmpty())
        return QString();
    return t;
}

// An empty masked editor takes typing from its first position, wherever the
// click or the focus left the cursor (past the mask, the keys would be lost).
class TnCursorInicio : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        // Only CursorNoInicio installs this filter, and always on a QLineEdit.
        auto *editor = static_cast<QLineEdit *>(obj);
        if (ev->type() == QEvent::MouseButtonRelease)
            AoInicio(editor);
        else if (ev->type() == QEvent::FocusIn)
            // After the line editor's own placing of the cursor.
            QTimer::singleShot(0, editor, [editor] { AoInicio(editor); });
        // Never consumes the event, so the editor still handles it.
        return false;
    }

private:
    static void AoInicio(QLineEdit *editor)
    {
        if (SemBrancos(editor->text()).isEmpty() && !editor->hasSelectedText())
            editor->setCursorPosition(0);
    }
};

void CursorNoInicio(QLineEdit *editor)
{
    // The property keeps a second mask from adding a second filter.
    if (editor->property("vexaCursorInicio").toBool())
        return;
    editor->setProperty("vexaCursorInicio", true);
    editor->installEventFilter(new TnCursorInicio(editor));
}

} // namespace

QString TextoData(const QString &digitado)
{
    const QString t = SemBrancos(digitado);
    static const QRegularExpression digitos(QStringLiteral("^\\d{8}$"));
    if (digitos.match(t).hasMatch())
        return t.left(2) + QLatin1Char('/') + t.mid(2, 2) + QLatin1Char('/') + t.mid(4);
    return t;
}

QString TextoMesAno(const QString &digitado)
{
    const QString t = SemBrancos(digitado);
    static const QRegularExpression digitos(QStringLiteral("^\\d{6}$"));
    if (digitos.match(t).hasMatch())
        return t.left(2) + QLatin1Char('/') + t.mid(2);
    return t;
}

void AplicarMascaraData(QLineEdit *editor)
{
    // The "_" after ";" is the blank shown in unfilled positions, which SemBrancos removes.
    editor->setInputMask(QStringLiteral("99/99/9999;_"));
    CursorNoInicio(editor);
}

void AplicarMascaraMesAno(QLineEdit *editor)
{
    editor->setInputMask(QStringLiteral("99/9999;_"));
    CursorNoInicio(editor);
}

QWidget *ComCalendario(QLineEdit *editor, const QString &nome, std::function<void(const QString &)> escolhido)
{
    // The row takes the editor's old parent before the editor moves into it.
    auto *linha = new QWidget(editor->parentWidget());
    auto *layout = new QHBoxLayout(linha);
    layout->setContentsMargins(0, 0, 0, 0);
    editor->setParent(linha);
    layout->addWidget(editor, 1);
    auto *botao = new QToolButton(linha);
    botao->setObjectName(QStringLiteral("btnCalendario") + nome);
    botao->setFocusPolicy(Qt::NoFocus);
    botao->setText(QStringLiteral("▾"));
    botao->setToolTip(QStringLiteral("Calendário"));
    botao->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(botao);
    auto *calendario = new QCalendarWidget(menu);
    calendario->setObjectName(QStringLiteral("calCalendario") + nome);
    calendario->setGridVisible(true);
    auto *acao = new QWidgetAction(menu);
    acao->setDefaultWidget(calendario);
    menu->addAction(acao);
    // Opens on the editor's date, today when it holds none.
    QObject::connect(menu, &QMenu::aboutToShow, calendario, [calendario, editor] {
        // Typed digits without separators parse too, since TextoData inserts the slashes first.
        const QDate d = QDate::fromString(TextoData(editor->text()), QStringLiteral("dd/MM/yyyy"));
        calendario->setSelectedDate(d.isValid() ? d : QDate::currentDate());
    });
    QObject::connect(calendario, &QCalendarWidget::activated, menu, [menu, editor, escolhido](const QDate &d) {
        // The menu is closed and focus returned to the editor before the caller receives the date.
        menu->close();
        editor->setFocus(Qt::OtherFocusReason);
        escolhido(d.toString(QStringLiteral("dd/MM/yyyy")));
    });
    botao->setMenu(menu);
    layout->addWidget(botao);
    return linha;
}

} // namespace Nmascara
