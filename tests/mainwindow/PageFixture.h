#pragma once

// A started program in a temporary home for the page tests: the application
// object with its database, the services and the dialog factory answered by
// the test, and helpers that reach a page's controls by their names.

#include "ListData.h"
#include "RecordingDialogs.h"
#include "StartedProgram.h"

#include "app/widgets/myListBox.h"
#include "controls/TQSourceList.h"
#include "mainwindow/MainWindow.h"

#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QStringList>
#include <QTest>

#include <memory>

class PageFixture : public StartedProgram {
public:
    using StartedProgram::StartedProgram;
    RecordingDialogs dialogs;
};

// A control of the window by its name.
template <typename T> T* control(MainWindow& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qWarning("no control %s", name);
    return found;
}

// The texts of a menu's items ("-" for a separator), and which are enabled.
inline QStringList itemTexts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* item : menu.actions())
        texts.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    return texts;
}

inline QStringList enabledTexts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* item : menu.actions())
        if (!item->isSeparator() && item->isEnabled())
            texts.append(item->text());
    return texts;
}

inline QAction* itemNamed(const QMenu& menu, const QString& text) {
    for (QAction* item : menu.actions())
        if (item->text() == text)
            return item;
    return nullptr;
}

// A column of a list, top to bottom.
inline QStringList column(const myListBox& list, int column) {
    QStringList texts;
    for (int row = 0; row < list.RowCount(); ++row)
        texts.append(list.Cell(row, column));
    return texts;
}

// Selects the list's row of the record `guid`, as a click does.
inline void selectRowOf(myListBox& list, const QString& guid) {
    for (int row = 0; row < list.RowCount(); ++row)
        if (list.RowTag(row).toString() == guid)
            list.setListIndex(row);
}

// The row showing `text` in `col`, -1 when none does.
inline int rowOf(const myListBox& list, int col, const QString& text) {
    for (int row = 0; row < list.RowCount(); ++row)
        if (list.Cell(row, col) == text)
            return row;
    return -1;
}

// A press and release on the side bar's row of `page`, after the pointer has
// moved there, as the hand does it.
inline void clickSideBarItem(MainWindow& window, int page) {
    TQSourceList& list = *window.NavigationList;
    const int row = list.RowNumberOfItem(window.navigationItem(page));
    QVERIFY(row >= 0);
    const QPoint at(100, row * list.DefaultRowHeight() + 12 - list.verticalScrollBar()->value());
    QVERIFY(list.viewport()->rect().contains(at));
    QTest::mouseMove(list.viewport(), at + QPoint(1, 1));
    QTest::mouseMove(list.viewport(), at);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
}
