#pragma once

// A double-click on `widget` at `at` as Qt delivers one to a widget: the
// first press and release, then the double-click in place of the second
// press, and its release. (QTest::mouseDClick on a widget sends the
// double-click alone, which the program takes for a second click whose
// first went elsewhere: it acts on nothing.)

#include <QPoint>
#include <QTest>
#include <QWidget>

inline void doubleClick(QWidget* widget, QPoint at) {
    QTest::mousePress(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}
