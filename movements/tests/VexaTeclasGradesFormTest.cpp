// Keys no process grid uses, pressed in every process grid that has a key
// handler of its own, on a cell the user may edit, with the cell's editor
// closed and open, as the remote desktop sends them (a key with no character
// carries a NUL text): each reaches the grid and ends there, the form stays,
// no row is added, and the cell's editor is as it was (Esc closes it).

#include "DigitarGrade.h"
#include "Nutilform.h"
#include "Nutilformprocesso.h"
#include "TnClientDataSet.h"
#include "TnDMPowerParamGrid.h"
#include "TnFrmPowerParam.h"
#include "TnGradeDataSet.h"
#include "TnPowerParam.h"
#include "VexaMovimentoNoDesktop.h"
#include "VexaTestRespostas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace VexaTest;

namespace {

class TeclasNasGrades : public MovimentoNoDesktop {};

// Counts the times the key reaches the grid; one going round without end is
// stopped, so that the test fails instead of the program.
class Voltas : public QObject {
public:
    static constexpr int Limite = 50;
    int Tecla = 0;
    int Contagem = 0;

    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(e)->key() != Tecla || ++Contagem < Limite)
            return false;
        e->accept();
        return true;
    }
};

struct Caso {
    const char *Classe;
    std::vector<std::pair<const char *, const char *>> Painel;   // empty: the grid is typed in without a run
    const char *Coluna;
    std::vector<Qt::Key> Teclas;
};

} // namespace

TEST_F(TeclasNasGrades, AKeyTheGridDoesNotUseEndsThereWithTheEditorClosedOrOpen)
{
    const std::vector<Caso> casos{
        {"TVexaDPCfgBemUnidadeProduzida", {{"pCodigoEmpresa", "1"}, {"pPeriodo", "01/2026"}}, "producaoMensalInformada",
         {Qt::Key_Insert, Qt::Key_F7, Qt::Key_Escape}},
        {"TVexaDPConfigContabilizacaoItem", {{"pCodigoEmpresa", "1"}}, "ContaCtbEncargo", {Qt::Key_Insert, Qt::Key_F7}},
        // These two add rows with Insert.
        {"TVexaDPDesmembrarBem", {{"pCodigoEmpresa", "1"}, {"pCodigoBem", "10"}}, "Quantidade",
         {Qt::Key_F7, Qt::Key_Escape}},
        {"TVexaDPAglutinarPatObjCtb", {}, "CodigoPatrimonioObjCtb", {Qt::Key_F7}},
    };
    for (const Caso &caso : casos)
        for (const Qt::Key tecla : caso.Teclas)
            for (const bool editorAberto : {false, true}) {
                SCOPED_TRACE(std::string(caso.Classe) + " " + QKeySequence(tecla).toString().toStdString()
                             + (editorAberto ? " (editor open)" : " (editor closed)"));
                TnDMPtr dono = Nutilform::CriarDMNovo(QLatin1String(caso.Classe));
                auto *dm = qobject_cast<TnDMPowerParamGrid *>(dono.get());
                ASSERT_NE(dm, nullptr);
                std::unique_ptr<TnFrmPowerParam> form(Nutilformprocesso::CriarFormProcesso(dm));
                form->show();
                QTableView *v = form->Grades().value(0);
                ASSERT_NE(v, nullptr);
                TnGradeDataSet *m = form->ModeloGrade(0);
                const int coluna = int(m->Campos().indexOf(QLatin1String(caso.Coluna)));
                ASSERT_GE(coluna, 0);
                v->setFocus();
                if (!caso.Painel.empty()) {
                    for (const auto &[alias, valor] : caso.Painel)
                        dm->npqPowerParam->Param(QLatin1String(alias))->SetAsString(QLatin1String(valor));
                    ASSERT_TRUE(form->Executar());
                    v->setFocus();
                } else {
                    // A row typed in: the item, then Enter.
                    v->setCurrentIndex(m->index(0, coluna));
                    QTest::keyClick(v, Qt::Key_Insert);
                    v->setCurrentIndex(m->index(0, coluna));
                    DigitarNaGrade(v, QStringLiteral("43"));
                }
                // The first row whose cell the user may edit.
                int linha = 0;
                while (linha < m->LinhasDados() && !(m->flags(m->index(linha, coluna)) & Qt::ItemIsEditable))
                    ++linha;
                ASSERT_LT(linha, m->LinhasDados());
                const QModelIndex celula = m->index(linha, coluna);
                v->setCurrentIndex(celula);
                if (editorAberto)
                    v->edit(celula);
                QWidget *alvo = editorAberto ? v->indexWidget(celula) : v;
                ASSERT_NE(alvo, nullptr);
                ASSERT_EQ(v->indexWidget(celula) != nullptr, editorAberto);
                const int linhas = m->rowCount();
                const int registros = dm->nClientDataSet->RecordCount();

                Voltas voltas;
                voltas.Tecla = tecla;
                v->installEventFilter(&voltas);
                {
                    Respostas r;
                    QTest::sendKeyEvent(QTest::Click, alvo, tecla, QString(QChar(0)), Qt::NoModifier);
                    QApplication::processEvents();
                }
                v->removeEventFilter(&voltas);
                EXPECT_LT(voltas.Contagem, Voltas::Limite) << "the key went round the grid without end";
                EXPECT_TRUE(form->isVisible());
                EXPECT_EQ(m->rowCount(), linhas);
                EXPECT_EQ(dm->nClientDataSet->RecordCount(), registros);
                EXPECT_EQ(v->currentIndex().row(), linha);
                EXPECT_EQ(v->indexWidget(celula) != nullptr, editorAberto && tecla != Qt::Key_Escape);
            }
}
