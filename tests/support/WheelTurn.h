#pragma once

// The mouse wheel as the window system turns it: a spontaneous event handed
// to the window under the pointer, which Qt delivers to the widget there
// (giving the focus on the way where a widget's policy asks for it). A
// QWheelEvent sent to a widget skips all of that.

#include <QPoint>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace WheelTurn {

// Turns the wheel `notches` notches (negative: towards the worker) with the
// pointer over the middle of `widget`, and waits until it is delivered.
inline void over(QWidget* widget, int notches = -1) {
    QWindow* window = widget->window()->windowHandle();
    const QPoint global = widget->mapToGlobal(widget->rect().center());
    QWindowSystemInterface::handleWheelEvent(window, window->mapFromGlobal(global), global,
                                             QPoint(), QPoint(0, 120 * notches));
    QWindowSystemInterface::flushWindowSystemEvents();
}

} // namespace WheelTurn
