#pragma once
// Typing into a grid's current cell as a user does: the first key opens the
// cell's editor, the others go to it, and Enter confirms (the view commits
// the editor when its events are processed).

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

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

} // namespace VexaTest
