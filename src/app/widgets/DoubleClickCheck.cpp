#include "app/widgets/DoubleClickCheck.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>

#include <cmath>

DoubleClickCheck::DoubleClickCheck(QCoreApplication& application) : QObject(&application) {}

DoubleClickCheck::~DoubleClickCheck() = default;

bool DoubleClickCheck::nearStray(const QMouseEvent& event) const {
    // As Qt pairs two presses: within the interval, and neither way farther
    // than the distance.
    const QStyleHints* hints = QGuiApplication::styleHints();
    const QPointF moved = event.globalPosition() - mStrayAt;
    const qreal distance = hints->mouseDoubleClickDistance();
    return mNear && event.timestamp() - mStrayTime < quint64(hints->mouseDoubleClickInterval()) &&
           std::abs(moved.x()) <= distance && std::abs(moved.y()) <= distance;
}

bool DoubleClickCheck::withholds(QObject* receiver, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
        return false;
    const auto& mouse = *static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseMove && mNear && !nearStray(mouse))
        mNear = false; // the pointer has left the place of the stray click
    // Only the deliveries to widgets are judged: Qt hands each mouse event to
    // the window first, then to the widget it picks there.
    if (!receiver || !receiver->isWidgetType())
        return false;
    switch (type) {
    case QEvent::MouseMove:
        return bool(mouse.buttons() & mHeld);
    case QEvent::MouseButtonRelease:
        if (!(mHeld & mouse.button()))
            return false;
        mHeld &= ~mouse.button();
        return true;
    case QEvent::MouseButtonDblClick:
        if (mFirstPress && mFirstPress == receiver) {
            mNear = false;
            mHeld &= ~mouse.button(); // pressed anew: any release it waited for went by
            return false;
        }
        mHeld |= mouse.button();
        mNear = true;
        mStrayAt = mouse.globalPosition();
        mStrayTime = mouse.timestamp();
        return true;
    default: // a press
        if (nearStray(mouse)) {
            // A stray press begins no pair either: the double-click Qt makes
            // of it and the next press is for another widget than the first.
            mNear = false;
            mHeld |= mouse.button();
            return true;
        }
        mNear = false;
        mHeld &= ~mouse.button();
        // The press that makes a pair into a double-click begins none.
        if (!(mouse.flags() & Qt::MouseEventCreatedDoubleClick))
            mFirstPress = receiver;
        return false;
    }
}
