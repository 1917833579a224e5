#pragma once

// A person typing into a date field (DateControl): over the whole date it
// shows, as after reaching it with Tab, in a window in front; and what the
// field shows of it.

#include "controls/DateControl.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

namespace DateTyping {

inline QDateEdit* edit(DateControl* field) {
    return field->findChild<QDateEdit*>();
}

// The text the field shows: a date, or what is being typed.
inline QString shown(DateControl* field) {
    return edit(field)->findChild<QLineEdit*>()->text();
}

// Types `text` over the whole date; the typing goes on until something ends
// it (a key, the focus leaving, a save).
inline void typeOver(DateControl* field, const QString& text) {
    QDateEdit* date = edit(field);
    date->setFocus(Qt::TabFocusReason);
    date->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(date, text);
}

// Presses `key` in the field (Tab, Return, Escape).
inline void press(DateControl* field, Qt::Key key) {
    QTest::keyClick(edit(field), key);
}

// The window of the field's drop-down calendar.
inline QWidget* calendar(DateControl* field) {
    return edit(field)->calendarWidget()->window();
}

// The field's own error mark, shown while a typed text is refused.
inline QWidget* mark(DateControl* field) {
    return field->findChild<QWidget*>(QStringLiteral("ErrorMark"));
}

} // namespace DateTyping
