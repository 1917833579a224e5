#pragma once

// What the keys reach of a date or time field (DateControl, TimeControl), for
// the tests that press them: its parts, its value, texts that read and one
// that does not, and the ways to step it.

#include "WheelTurn.h"
#include "WindowKeys.h"

#include "controls/DateControl.h"
#include "controls/TimeControl.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QStyleOptionSpinBox>
#include <QTest>

namespace FieldKeys {

using namespace WindowKeys;

inline QWidget* focus() {
    return QApplication::focusWidget();
}

// The control the focus is in: the focused widget, or the nearest one above
// it with a name (a part of a control has none).
inline QString focusedControl() {
    QWidget* named = focus();
    while (named && named->objectName().isEmpty())
        named = named->parentWidget();
    return named ? named->objectName() : QString();
}

// The stock edit that shows the field's value and takes its keys.
inline QDateTimeEdit* textOf(QWidget* field) {
    if (auto* date = qobject_cast<DateControl*>(field))
        return date->findChild<QDateEdit*>();
    return qobject_cast<QDateTimeEdit*>(field);
}

inline QLineEdit* lineOf(QWidget* field) {
    return textOf(field)->findChild<QLineEdit*>();
}

// The field's tick box, where it shows one.
inline QCheckBox* boxOf(QWidget* field) {
    auto* date = qobject_cast<DateControl*>(field);
    QCheckBox* box = date ? date->findChild<QCheckBox*>() : nullptr;
    return box && box->isVisible() ? box : nullptr;
}

inline bool refused(QWidget* field) {
    if (auto* date = qobject_cast<DateControl*>(field))
        return date->Refused();
    return static_cast<TimeControl*>(field)->Refused();
}

// The value the field holds, as text.
inline QString value(QWidget* field) {
    if (auto* date = qobject_cast<DateControl*>(field))
        return date->Date().toString(Qt::ISODate);
    auto* time = static_cast<TimeControl*>(field);
    return QTime(time->Hours(), time->Minutes(), time->Seconds()).toString(Qt::ISODate);
}

inline bool isTime(QWidget* field) {
    return qobject_cast<TimeControl*>(field) != nullptr;
}

// Texts that read, and one that does not, for the field.
inline QString readable(QWidget* field) {
    return isTime(field) ? QStringLiteral("16:45") : QStringLiteral("4.3.2021");
}
inline QString readAs(QWidget* field) {
    return isTime(field) ? QStringLiteral("16:45:00") : QStringLiteral("2021-03-04");
}
// Another text that reads, and what it reads as.
inline QString readableToo(QWidget* field) {
    return isTime(field) ? QStringLiteral("7:30") : QStringLiteral("5.4.2022");
}
inline QString readAsToo(QWidget* field) {
    return isTime(field) ? QStringLiteral("07:30:00") : QStringLiteral("2022-04-05");
}
inline QString unreadable(QWidget* field) {
    return isTime(field) ? QStringLiteral("24:00") : QStringLiteral("31.02.2021");
}

// The field's text reached as the keyboard reaches it: a part selected.
inline void reachText(QWidget* field) {
    textOf(field)->setFocus(Qt::TabFocusReason);
}

// A click on the time's step button (up or down).
inline void clickStep(QDateTimeEdit* edit, bool up) {
    QStyleOptionSpinBox option;
    option.initFrom(edit);
    option.subControls = QStyle::SC_All;
    const QRect button = edit->style()->subControlRect(
        QStyle::CC_SpinBox, &option, up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, edit);
    QTest::mouseClick(edit, Qt::LeftButton, {}, button.center());
}

// Up, Down, a click on a step button or a notch of the wheel over the
// focused field: "Up", "Down", "button up", "button down", "wheel up",
// "wheel down", or any other key by name.
inline void stepBy(QWidget* field, const QString& way) {
    if (way == QLatin1String("button up") || way == QLatin1String("button down"))
        clickStep(textOf(field), way.endsWith(QLatin1String("up")));
    else if (way == QLatin1String("wheel up") || way == QLatin1String("wheel down"))
        WheelTurn::over(textOf(field), way.endsWith(QLatin1String("up")) ? 1 : -1);
    else
        press(way);
}

} // namespace FieldKeys
