#pragma once
// Typing into a grid's current cell as a user does: the first key opens the
// cell's editor, the others go to it, and Enter confirms (the view commits
// the editor when its events are processed).
// Highlighting a row as a user does, by a click or with the arrow keys: three
// rows typed one under the other and the cursor left on the new empty row
// below them, each way of picking the first, the middle or the last of them.

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace VexaTest {

inline void DigitarNaGrade(QAbstractItemView *v, const QString &texto)
{
    for (const QChar c : texto) {
        QWidget *editor = v->indexWidget(v->currentIndex());
        QTest::keyClicks(editor ? editor : v, QString(c));
    }
    QWidget *editor = v->indexWidget(v->currentIndex());
    ASSERT_NE(editor, nullptr) << texto.toStdString();
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
}

struct TDestaque {
    const char *Nome;
    // Pressed on the grid first (Up, Down), from the empty row.
    std::vector<Qt::Key> Teclas;
    // Then clicked: one of the three rows, or -1 for none.
    int Clique;
    // The one of the three rows the user ends up on.
    int Linha;
};

// Each row by each way; where the user wandered first, the row they end on
// is not the one they last pressed a key on.
inline const std::vector<TDestaque> &Destaques()
{
    static const std::vector<TDestaque> d = {
        {"PrimeiraClicada", {}, 0, 0},
        {"MeioClicada", {}, 1, 1},
        {"UltimaClicada", {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up}, 2, 2},
        {"PrimeiraPorCima", {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up}, -1, 0},
        {"MeioPorCima", {Qt::Key_Up, Qt::Key_Up}, -1, 1},
        {"UltimaPorBaixo", {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down}, -1, 2},
    };
    return d;
}

inline void PrintTo(const TDestaque &d, std::ostream *os)
{
    *os << d.Nome;
}

inline std::string NomeDestaque(const ::testing::TestParamInfo<TDestaque> &i)
{
    return i.param.Nome;
}

// The three rows start at the view's row `primeira`.
inline void Destacar(QAbstractItemView *v, const TDestaque &d, int primeira)
{
    for (const Qt::Key tecla : d.Teclas) {
        QTest::keyClick(v, tecla);
        QApplication::processEvents();
    }
    if (d.Clique >= 0) {
        const QModelIndex alvo = v->model()->index(primeira + d.Clique, qMax(0, v->currentIndex().column()));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(alvo).center());
        QApplication::processEvents();
    }
    ASSERT_EQ(v->currentIndex().row(), primeira + d.Linha) << d.Nome;
}

} // namespace VexaTest
