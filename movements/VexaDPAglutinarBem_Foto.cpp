// Screenshots of the merge's list of sources (the office fittings, typed into
// the empty list) and of the split of the chairs into three parts, the parts
// added by Enter on the last value, as a user fills them.

#include "Nfotos.h"
#include "TnFrmPowerParam.h"
#include "TnGradeDataSet.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>

namespace
{

// Sends a press and then a release, synchronously, so the target reacts as to a real keystroke;
// texto is the character the key produces.
void Teclar(QWidget *w, int tecla, const QString &texto = QString())
{
    QKeyEvent pressionada(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &pressionada);
    QKeyEvent solta(QEvent::KeyRelease, tecla, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &solta);
}

// Each text typed into the current cell and confirmed with Enter.
void Digitar(QTableView *v, const QStringList &textos)
{
    for (const QString &texto : textos) {
        for (const QChar c : texto) {
            // Once typing has opened a cell editor, later characters go to that editor; until then
            // they go to the view, which starts the edit. Qt's letter key codes are the upper-case
            // code points, hence toUpper.
            QWidget *editor = v->indexWidget(v->currentIndex());
            Teclar(editor ? editor : v, c.toUpper().unicode(), QString(c));
        }
        // Return commits the cell only when an editor is open. processEvents lets the grid finish
        // that commit before the next text is typed.
        if (QWidget *editor = v->indexWidget(v->currentIndex()))
            Teclar(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
}

void AglutinarEDesmembrar(TnFotos &f)
{
    if (std::unique_ptr<TnFrmPowerParam> form =
            f.FormProcesso(QStringLiteral("TVexaDPAglutinarBem"),
                           {{"pCodigoEmpresa", "1"},
                            {"pDataAglutinacao", "15/03/2026"},
                            {"pCodigoEstab", "1"},
                            {"pContaContabil", "202"},
                            {"pCentroCusto", "11"},
                            {"pLocalFisico", "3"},
                            {"pTipoDaconCredito", "2"},
                            {"pDataGarantia", "15/03/2027"},
                            {"pDescrisao", "Instalações do escritório"}},
                           1100, 600, true)) {
        QTableView *v = form->Grades().value(0);
        // Insert opens a row for the first source, and Down moves off it before the second code is
        // typed.
        Teclar(v, Qt::Key_Insert);
        Digitar(v, {QStringLiteral("321")});
        Teclar(v, Qt::Key_Down);
        Digitar(v, {QStringLiteral("322")});
        f.Salvar(form.get(), QStringLiteral("aglutinar-bens.png"));
    }
    if (std::unique_ptr<TnFrmPowerParam> form = f.FormProcesso(
            QStringLiteral("TVexaDPDesmembrarBem"), {{"pCodigoEmpresa", "1"}, {"pCodigoBem", "10"}}, 1100, 600, true)) {
        QTableView *v = form->Grades().value(0);
        TnGradeDataSet *m = form->ModeloGrade(0);
        // Typing starts at the first row's Quantidade cell; each Enter moves on, so the eight
        // texts run across the parts in order.
        v->setCurrentIndex(m->index(0, int(m->Campos().indexOf(QStringLiteral("Quantidade")))));
        Digitar(v, {QStringLiteral("12"), QStringLiteral("14280"), QStringLiteral("Cadeiras da sala de reuniões"),
                    QStringLiteral("5"), QStringLiteral("5950"), QStringLiteral("Cadeiras da recepção"),
                    QStringLiteral("3"), QStringLiteral("3570")});
        f.Salvar(form.get(), QStringLiteral("desmembrar-bem.png"));
    }
}
VEXA_FOTO(AglutinarEDesmembrar, 1500);

} // namespace
