#pragma once

// Keys and clicks as the window system delivers them: a key to the window in
// front (its shortcuts first, then its focus widget), or while a popup is
// open (a calendar, a list) to the popup's focus widget; a click into a
// field's text.

#include <QApplication>
#include <QKeySequence>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace WindowKeys {

inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, key, modifiers);
        return;
    }
    QWindow* window = QGuiApplication::focusWindow();
    QVERIFY(window);
    QTest::keyClick(window, key, modifiers);
}

// A key by its portable name ("Tab", "Ctrl+A", "Backspace") or a character.
inline void press(const QString& name) {
    if (name.size() == 1) {
        QTest::keyClick(QGuiApplication::focusWindow(), name.at(0).toLatin1());
        return;
    }
    const QKeyCombination key = QKeySequence::fromString(name)[0];
    press(key.key(), key.keyboardModifiers());
}

// The characters of `characters`, a key each.
inline void type(const QString& characters) {
    for (const QChar c : characters)
        press(QString(c));
}

// A click into `text` near its left end, where a hand places the cursor.
inline void clickInto(QWidget* text) {
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(4, text->height() / 2));
}

} // namespace WindowKeys
