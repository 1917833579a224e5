#pragma once

// The mouse wheel over a field that steps its value (a choice popup, a date,
// a time): only the field that has the keyboard focus takes it. Without the
// focus the wheel changes nothing there and does not give the field the
// focus; it goes on to a parent that scrolls. Qt's default focus policy of
// such fields takes the focus with the wheel, before their wheel handler
// runs, so the field's policy leaves the wheel out.

class QWheelEvent;
class QWidget;

namespace FieldWheel {

// In the field's constructor: the focus by a click or a key, not the wheel.
void keepFocusFromWheel(QWidget& field);

// At the start of the field's wheel handler: true when the wheel is not the
// field's (it has not the focus); the event is then left to its parents.
bool passesOn(const QWidget& field, QWheelEvent* event);

} // namespace FieldWheel
