/*
 * Shows a run's progress in a modal window built on first use, and keeps the rest of the program
 * from taking input while it shows. Each state change of the run arrives in Mudou, which records
 * the display mode, the cancel button's visibility or the wait cursor, then calls Repintar.
 * Repintar builds the window, copies the text, bars and button from the base state, and shows only
 * the newest instance on the stack. It also installs the input filter through Bloquear and lets
 * pending events run at a throttled pace. Hiding the progress or destroying it lifts the block,
 * enables again the controls it disabled and gives the focus back.
 */
#include "TnProgressoQt.h"

#include "Nutilformqt.h"
#include "TnResponderQt.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// Drops user input meant for windows other than the progress window and the
// modal dialogs (a question the run asks).
class TnProgressoQt::TnFiltroEntrada : public QObject {
public:
    explicit TnFiltroEntrada(QDialog *janela) : FJanela(janela) {}

protected:
    // Returning true drops the event, and that happens only for the input kinds listed and only
    // when the target's window is neither the progress window nor modal in any way, so the
    // progress window and any dialog the run opens still get input. A shortcut sent to an object
    // that is not a widget, such as an action, is dropped; any other input to a non-widget passes.
    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        switch (ev->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::Close:
        case QEvent::Drop: {
            auto *w = qobject_cast<QWidget *>(obj);
            if (!w)
                return ev->type() == QEvent::Shortcut;
            QWidget *janela = w->window();
            return janela != FJanela && janela->windowModality() == Qt::NonModal && !janela->isModal();
        }
        default:
            return false;
        }
    }

private:
    QPointer<QDialog> FJanela;
};

namespace {

// The progress windows alive, the newest last: only the newest shows (a run's
// own progress stands in for the form's "Executando..." while it lasts).
QList<TnProgressoQt *> &Pilha()
{
    static QList<TnProgressoQt *> p;
    return p;
}

} // namespace

TnProgressoQt::TnProgressoQt(QWidget *pai) : FPai(pai)
{
    // Each new instance goes on top, so the stack's order is the order of construction.
    Pilha().append(this);
}

TnProgressoQt::~TnProgressoQt()
{
    // Removed first, so the check below finds the instance beneath and not this one.
    Pilha().removeAll(this);
    // Gone before the window below takes the focus back.
    if (FJanela)
        FJanela->hide();
    // The filter goes and the controls are enabled before the window is deleted; the focus returns
    // to the widget recorded when the block started.
    Bloquear(false);
    if (FCursorEspera)
        QApplication::restoreOverrideCursor();
    delete FJanela;
    // The one below shows again.
    if (!Pilha().isEmpty() && Pilha().last()->FJanela && Pilha().last()->Visivel())
        Pilha().last()->FJanela->show();
}

void TnProgressoQt::Bloquear(bool bloquear)
{
    // A filter exists exactly while blocked, so a call asking for the current state does nothing.
    if (bloquear == bool(FFiltro))
        return;
    if (!bloquear) {
        qApp->removeEventFilter(FFiltro.get());
        FFiltro.reset();
        // Only the widgets this block disabled are enabled again; those deleted meanwhile read as
        // null and are skipped.
        for (const QPointer<QWidget> &w : std::as_const(FDesabilitados))
            if (w)
                w->setEnabled(true);
        FDesabilitados.clear();
        // The focus goes back only to a widget still enabled and visible, and its window is
        // activated first so that the focus lands in an active window.
        if (FFoco && FFoco->isEnabled() && FFoco->isVisible()) {
            FFoco->window()->activateWindow();
            FFoco->setFocus(Qt::OtherFocusReason);
        }
        FFoco.clear();
        return;
    }
    FFiltro = std::make_unique<TnFiltroEntrada>(FJanela);
    qApp->installEventFilter(FFiltro.get());
    // The main window's menus, tool bars and forms stand disabled meanwhile.
    if (QWidget *principal = Nutilformqt::MainForm())
        for (QWidget *w : principal->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!w->isWindow() && w->isEnabled()) {
                // Only direct children that are not windows and are enabled are disabled and
                // remembered, so a control that was already disabled stays disabled when the block
                // lifts.
                w->setEnabled(false);
                FDesabilitados << w;
            }
}

void TnProgressoQt::Instalar()
{
    // The factory builds each progress over its owner when the owner is a widget, else over the
    // active modal or active window.
    TnProgresso::InstalarFabrica([](QObject *dono) -> std::unique_ptr<TnProgresso> {
        QWidget *pai = qobject_cast<QWidget *>(dono);
        return std::make_unique<TnProgressoQt>(pai ? pai : TnResponderQt::JanelaAtiva());
    });
}

void TnProgressoQt::CriarJanela()
{
    if (FJanela)
        return;
    // The hints give a title bar without a close button, so the user cannot close the window from
    // its frame.
    FJanela = new QDialog(FPai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    FJanela->setObjectName(QStringLiteral("frmProgresso"));
    FJanela->setWindowTitle(QStringLiteral("Aguarde..."));
    FJanela->setWindowModality(Qt::ApplicationModal);
    FJanela->setMinimumSize(350, 120);
    FRotulo = new QLabel(FJanela);
    FRotulo->setWordWrap(true);
    FTotal = new QProgressBar(FJanela);
    FParcial = new QProgressBar(FJanela);
    FCancelar = new QPushButton(QStringLiteral("Cancelar"), FJanela);
    FCancelar->setObjectName(QStringLiteral("btnCancelar"));
    // The click disables the button so it cannot be pressed twice. Repintar stops overwriting the
    // label once Cancelado() is true, so "Cancelando..." stays.
    QObject::connect(FCancelar, &QPushButton::clicked, FJanela, [this] {
        FCancelar->setEnabled(false);
        FRotulo->setText(QStringLiteral("Cancelando..."));
        Cancelar();
    });
    auto *layout = new QVBoxLayout(FJanela);
    layout->addWidget(FRotulo);
    layout->addWidget(FTotal);
    layout->addWidget(FParcial);
    layout->addWidget(FCancelar, 0, Qt::AlignRight);
}

void TnProgressoQt::Mudou(const QString &operacao, const QString &texto)
{
    // Any text other than "1" reads as off.
    const bool ligado = texto == QLatin1String("1");
    if (operacao == QLatin1String("SetCursorEspera")) {
        // Only a change of state touches the cursor stack.
        if (ligado != FCursorEspera) {
            FCursorEspera = ligado;
            // setOverrideCursor pushes onto Qt's cursor stack and each push needs one restore. The
            // flag keeps them paired, and the destructor restores a cursor still pushed.
            if (ligado)
                QApplication::setOverrideCursor(Qt::WaitCursor);
            else
                QApplication::restoreOverrideCursor();
        }
        return;
    }
    if (operacao == QLatin1String("MostrarMultiplo"))
        FMultiplo = true;
    else if (operacao == QLatin1String("MostrarSimples"))
        FMultiplo = false;
    else if (operacao == QLatin1String("SetbtnCancelarVisible"))
        FCancelarVisivel = ligado;
    Repintar();
}

void TnProgressoQt::Repintar()
{
    // Hiding also unblocks, so input returns as soon as the run hides its progress, before the
    // object is destroyed.
    if (!Visivel()) {
        if (FJanela)
            FJanela->hide();
        Bloquear(false);
        return;
    }
    // Where the user was, before the progress window takes the focus.
    if (!FFiltro)
        if (QWidget *foco = QApplication::focusWidget();
            foco && foco->window()->objectName() != QLatin1String("frmProgresso"))
            FFoco = foco;
    CriarJanela();
    if (!Cancelado())
        FRotulo->setText(Texto());
    // The total bar shows in multiple mode or when a total is known. For example, simple mode with
    // a total of 0 hides it.
    FTotal->setVisible(FMultiplo || Total() > 0);
    // A range of 0 to 0 turns the bar into a busy indicator, which only a circular run asks for.
    // qMax keeps a total of 0 from doing so: the range becomes 0 to 1.
    FTotal->setRange(0, EhCircular() ? 0 : qMax(Total(), 1));
    FTotal->setValue(Posicao());
    FParcial->setVisible(FMultiplo && TotalParcial() > 0);
    FParcial->setRange(0, qMax(TotalParcial(), 1));
    FParcial->setValue(PosicaoParcial());
    FCancelar->setVisible(FCancelarVisivel);
    // Only the newest instance shows its window and hides the others. An older instance still
    // updates its widgets and blocks input, but its window stays hidden.
    const bool topo = Pilha().isEmpty() || Pilha().last() == this;
    const bool mostrar = topo && !FJanela->isVisible();
    if (topo) {
        for (TnProgressoQt *outro : std::as_const(Pilha()))
            if (outro != this && outro->FJanela)
                outro->FJanela->hide();
        if (mostrar) {
            FJanela->show();
            FJanela->raise();
        }
    }
    // Called on every repaint, but only the first call installs the filter and records the
    // disabled controls.
    Bloquear(true);
    // Steps come faster than a screen shows them: pending events (paint, the
    // click on Cancelar) are processed every 40 ms at most, and at once when
    // the window first shows.
    if (!mostrar && FUltimaPintura.isValid() && FUltimaPintura.elapsed() < 40)
        return;
    FUltimaPintura.start();
    // Processing events here is what delivers the Cancelar click and repaints the window during
    // the run.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
