#pragma once

// The order in which the Tab key walks through a window's controls.

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

// The names of the controls that Tab reaches, `steps` times, starting from
// the one with the focus; a control made of several parts (its focused part
// has no name) is named once, by the control.
inline QStringList tabWalk(int steps) {
    QStringList names;
    for (int i = 0; i < steps; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            break;
        QWidget* named = focus;
        while (named->objectName().isEmpty() && named->parentWidget())
            named = named->parentWidget();
        if (names.isEmpty() || names.last() != named->objectName())
            names << named->objectName();
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    return names;
}
