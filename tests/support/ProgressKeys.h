#pragma once

// The keys a worker may type while a progress window shows, and what each
// does to the work: only Escape and a click on Cancel end it; Return, Enter
// (on the keypad) and Space, typed on or meant for another window, leave it
// running. A test's table takes the columns of addProgressKeyColumns() and a
// row per key (`<< key` fills them); press() types the row's key into the
// window as a person would.

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

struct ProgressKey {
    int key; // 0: a click on Cancel
    Qt::KeyboardModifiers modifiers;
    bool cancels;
    const char* name;
};

inline const ProgressKey kProgressKeys[] = {
    {Qt::Key_Return, Qt::NoModifier, false, "Return"},
    {Qt::Key_Enter, Qt::KeypadModifier, false, "Enter"},
    {Qt::Key_Space, Qt::NoModifier, false, "Space"},
    {Qt::Key_Escape, Qt::NoModifier, true, "Escape"},
    {0, Qt::NoModifier, true, "click on Cancel"},
};

// The columns "key", "modifiers" and "cancels".
inline void addProgressKeyColumns() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("cancels");
}

inline QTestData& operator<<(QTestData& row, const ProgressKey& key) {
    return row << key.key << int(key.modifiers) << key.cancels;
}

// Types `key` into the progress window `dialog` (shown) through its window,
// as the system delivers a typed key to the window in front, or clicks its
// Cancel button.
inline void press(QProgressDialog& dialog, int key, int modifiers) {
    // A modal window comes to the front when it shows, as the platform's
    // activation makes it; not every test platform does so by itself. Made
    // here at once: waiting for it would let the work end meanwhile.
    // (isActiveWindow() answers true already while its parent is in front.)
    if (QApplication::activeWindow() != &dialog)
        QApplication::setActiveWindow(&dialog);
    if (key == 0) {
        if (auto* cancel = dialog.findChild<QPushButton*>())
            QTest::mouseClick(cancel, Qt::LeftButton);
        return;
    }
    QTest::keyClick(dialog.windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
}
