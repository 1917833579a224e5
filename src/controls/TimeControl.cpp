#include "controls/TimeControl.h"

#include "app/widgets/FieldWheel.h"
#include "base/Guard.h"

TimeControl::TimeControl(QWidget* parent) : QTimeEdit(QTime(0, 0, 0), parent) {
    setDisplayFormat(QStringLiteral("HH:mm:ss"));
    connect(this, &QTimeEdit::timeChanged, this, &TimeControl::ValueChanged);
    FieldWheel::keepFocusFromWheel(*this);
}

TimeControl::~TimeControl() = default;

void TimeControl::SetHours(int hours) {
    SetTime(hours, Minutes(), Seconds());
}

void TimeControl::SetMinutes(int minutes) {
    SetTime(Hours(), minutes, Seconds());
}

void TimeControl::SetSeconds(int seconds) {
    SetTime(Hours(), Minutes(), seconds);
}

void TimeControl::SetTime(int hours, int minutes, int seconds) {
    if (QTime::isValid(hours, minutes, seconds))
        setTime(QTime(hours, minutes, seconds));
}

void TimeControl::SetShowSeconds(bool show) {
    mShowSeconds = show;
    setDisplayFormat(show ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
}

void TimeControl::wheelEvent(QWheelEvent* event) {
    Guard::run([&] {
        if (!FieldWheel::passesOn(*this, event))
            QTimeEdit::wheelEvent(event);
    });
}
