// Rows added to and removed from a process grid by keyboard and mouse, on an
// offscreen form: Insert and Down on the last row add a row the user types
// in, leaving it stores it (or drops it when nothing was typed, or keeps the
// cursor on it when refused), Delete and the pop-up menu remove one, and what
// the grid's key handler changes shows at once; a grid whose process does not
// allow it, or a read-only one, adds nothing.

#include "DigitarGrade.h"
#include "EnErro.h"
#include "TnClientDataSet.h"
#include "TnDMPowerParamTab.h"
#include "TnField.h"
#include "TnFrmPowerParam.h"
#include "TnGradeDataSet.h"
#include "TnPowerParam.h"
#include "VexaTestRespostas.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using VexaTest::DigitarNaGrade;

namespace {

// A list of codes and names; a row without a code is refused. Ctrl+D is the
// grid's own key for removing the current row.
class TVexaDPTesteInclusao : public TnDMPowerParamTab {
public:
    explicit TVexaDPTesteInclusao(bool permite)
    {
        npqPowerParam->Caption = QStringLiteral("Lista de Códigos");
        nClientDataSet->AddField(QStringLiteral("Codigo"), ftInteger)->SetDisplayLabel(QStringLiteral("Código"));
        nClientDataSet->AddField(QStringLiteral("Nome"), ftString, 30);
        nClientDataSet->CreateDataSet();
        nClientDataSet->BeforePost = [](TnClientDataSet *ds) {
            if (ds->FieldByName(QStringLiteral("Codigo"))->IsNull())
                throw EnErro(QStringLiteral("Informe o código."));
        };
        nDBGrid.PermiteInserir = permite;
        nDBGrid.AoTeclar = [this](int tecla, Qt::KeyboardModifiers m) {
            if (tecla != Qt::Key_D || m != Qt::ControlModifier)
                return false;
            nClientDataSet->Delete();
            return true;
        };
        SetActionGravar();
        SetActionCancelar();
    }
};

// The texts of the rows shown ("code|name" each).
QStringList Linhas(TnGradeDataSet *m)
{
    QStringList r;
    for (int i = 0; i < m->rowCount(); ++i)
        r << m->index(i, 0).data().toString() + QLatin1Char('|') + m->index(i, 1).data().toString();
    return r;
}

// The pop-up menu the user opens on the grid: its entries, and the one named run.
QStringList Menu(TnFrmPowerParam &form, QTableView *v, const QString &executar = QString())
{
    Q_EMIT v->customContextMenuRequested(QPoint(5, 5));
    QMenu *menu = form.findChild<QMenu *>(QStringLiteral("nPopupMenuAcoes"));
    if (!menu)
        return {};
    QStringList itens;
    for (QAction *a : menu->actions()) {
        itens << (a->isSeparator() ? QStringLiteral("-") : a->text());
        if (!executar.isEmpty() && a->text() == executar)
            a->trigger();
    }
    menu->close();
    delete menu;
    return itens;
}

} // namespace

TEST(EdicaoGrade, RowsAreAddedTypedStoredAndRemovedByKeyboardAndMenuWhereTheProcessAllowsIt)
{
    TVexaDPTesteInclusao dm(true);
    TnFrmPowerParam form(&dm);
    form.show();
    QTableView *v = form.Grades().value(0);
    ASSERT_NE(v, nullptr);
    TnGradeDataSet *m = form.ModeloGrade(0);
    TnClientDataSet *ds = dm.nClientDataSet;
    v->setFocus();

    // Down in the empty grid adds a row, the cursor on its first cell.
    QTest::keyClick(v, Qt::Key_Down);
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(v->currentIndex(), m->index(0, 0));
    DigitarNaGrade(v, QStringLiteral("7"));
    v->setCurrentIndex(m->index(0, 1));
    DigitarNaGrade(v, QStringLiteral("Prensa"));
    EXPECT_EQ(Linhas(m), QStringList{QStringLiteral("7|Prensa")});
    EXPECT_EQ(ds->RecordCount(), 0);   // not stored while the user is on it
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Lista de Códigos *"));

    // Down on the last row stores it and adds another; Up leaves that one
    // untouched and it goes.
    QTest::keyClick(v, Qt::Key_Down);
    EXPECT_EQ(ds->RecordCount(), 1);
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(v->currentIndex(), m->index(1, 0));
    QTest::keyClick(v, Qt::Key_Up);
    EXPECT_EQ(Linhas(m), QStringList{QStringLiteral("7|Prensa")});
    EXPECT_EQ(v->currentIndex().row(), 0);

    // Insert adds a row; one refused keeps the cursor on it until Delete drops it.
    QTest::keyClick(v, Qt::Key_Insert);
    ASSERT_EQ(m->rowCount(), 2);
    v->setCurrentIndex(m->index(1, 1));
    DigitarNaGrade(v, QStringLiteral("Torno"));
    {
        VexaTest::Respostas r;
        r.Esperar(QStringLiteral("Informe o código."), 0);
        QTest::keyClick(v, Qt::Key_Up);
    }
    EXPECT_EQ(v->currentIndex().row(), 1);
    EXPECT_EQ(ds->State(), dsInsert);
    QTest::keyClick(v, Qt::Key_Delete);
    EXPECT_EQ(Linhas(m), QStringList{QStringLiteral("7|Prensa")});
    EXPECT_EQ(ds->State(), dsBrowse);

    // The mouse: the grid's entries come before the process's actions.
    EXPECT_EQ(Menu(form, v, QStringLiteral("Incluir")),
              (QStringList{QStringLiteral("Incluir"), QStringLiteral("Excluir"), QStringLiteral("-"),
                           QStringLiteral("Gravar"), QStringLiteral("Cancelar")}));
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(v->currentIndex(), m->index(1, 0));
    DigitarNaGrade(v, QStringLiteral("8"));
    // Clicking the other row stores this one.
    v->setCurrentIndex(m->index(0, 1));
    EXPECT_EQ(ds->RecordCount(), 2);
    EXPECT_EQ(Linhas(m), (QStringList{QStringLiteral("7|Prensa"), QStringLiteral("8|")}));

    // Delete removes the row the cursor is on; the grid's own key shows at once.
    QTest::keyClick(v, Qt::Key_Delete);
    EXPECT_EQ(Linhas(m), QStringList{QStringLiteral("8|")});
    QTest::keyClick(v, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(m->rowCount(), 0);
    EXPECT_EQ(ds->RecordCount(), 0);
    form.Acao(QStringLiteral("actGravar"))->trigger();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Lista de Códigos"));

    // A grid whose process does not allow it, or one read-only, adds nothing.
    for (const bool permite : {false, true}) {
        TVexaDPTesteInclusao outro(permite);
        if (permite)
            outro.SetDBGridReadOnly(true);
        TnFrmPowerParam formOutro(&outro);
        outro.nClientDataSet->Append();
        outro.nClientDataSet->FieldByName(QStringLiteral("Codigo"))->SetAsInteger(1);
        outro.nClientDataSet->Post();
        formOutro.Atualizar();
        formOutro.show();
        QTableView *vOutro = formOutro.Grades().value(0);
        TnGradeDataSet *mOutro = formOutro.ModeloGrade(0);
        vOutro->setCurrentIndex(mOutro->index(0, 0));
        for (const Qt::Key tecla : {Qt::Key_Insert, Qt::Key_Down, Qt::Key_Delete})
            QTest::keyClick(vOutro, tecla);
        EXPECT_EQ(Linhas(mOutro), QStringList{QStringLiteral("1|")}) << permite;
        EXPECT_EQ(Menu(formOutro, vOutro), (QStringList{QStringLiteral("Gravar"), QStringLiteral("Cancelar")})) << permite;
    }
}
