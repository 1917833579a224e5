/*
 * Keyboard focus decides who takes the wheel: without it a field ignores the event, which Qt then
 * offers to its parent.
 */
#include "app/widgets/FieldWheel.h"

#include <QWheelEvent>
#include <QWidget>

namespace FieldWheel {

void keepFocusFromWheel(QWidget& field) {
    field.setFocusPolicy(Qt::StrongFocus);
}

bool passesOn(const QWidget& field, QWheelEvent* event) {
    if (field.hasFocus())
        return false;
    event->ignore();
    return true;
}

} // namespace FieldWheel
