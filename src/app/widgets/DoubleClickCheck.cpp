#include "app/widgets/DoubleClickCheck.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>

#include <cmath>
#include <utility>

DoubleClickCheck::DoubleClickCheck(QCoreApplication& application) : QObject(&application) {}

DoubleClickCheck::~DoubleClickCheck() = default;

bool DoubleClickCheck::near(const QMouseEvent& event) const {
    // As Qt pairs two presses: within the interval, and neither way farther
    // than the distance. The time is taken as Qt takes it, the difference of
    // two timestamps unsigned: a clock gone back makes no pair.
    const QStyleHints* hints = QGuiApplication::styleHints();
    const QPointF moved = event.globalPosition() - mAfterAt;
    const qreal distance = hints->mouseDoubleClickDistance();
    return mAfter != After::Nothing &&
           event.timestamp() - mAfterTime < quint64(hints->mouseDoubleClickInterval()) &&
           std::abs(moved.x()) <= distance && std::abs(moved.y()) <= distance;
}

bool DoubleClickCheck::withholds(QObject* receiver, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::ContextMenu) {
        // A menu asked for with a click is judged as that click, once; one
        // of the keyboard (the Menu key) is no click's.
        const auto& menu = *static_cast<QContextMenuEvent*>(event);
        if (!receiver || !receiver->isWidgetType() || menu.reason() != QContextMenuEvent::Mouse)
            return false;
        switch (std::exchange(mMenuOf, MenuOf::Nothing)) {
        case MenuOf::Pair:
            return !(mFirstPress && mFirstPress == receiver);
        case MenuOf::Withheld:
            return true;
        case MenuOf::Nothing:
            return false;
        }
        return false;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
        return false;
    const auto& mouse = *static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseMove && mAfter != After::Nothing && !near(mouse))
        mAfter = After::Nothing; // the pointer has left the place of the double-click
    if (!receiver)
        return false;
    // Qt hands each mouse event to the window first, then to the widget it
    // picks there; only the deliveries to widgets are judged. The press that
    // makes a pair into a double-click reaches no widget, but the context
    // menu Qt asks for with it does, before the double-click.
    if (receiver->isWindowType()) {
        const bool pairs =
            type == QEvent::MouseButtonPress && (mouse.flags() & Qt::MouseEventCreatedDoubleClick);
        mMenuOf = pairs ? MenuOf::Pair : MenuOf::Nothing;
        return false;
    }
    if (!receiver->isWidgetType())
        return false;
    const bool withheld = withholdsMouse(*static_cast<QWidget*>(receiver), mouse);
    if (withheld && type != QEvent::MouseMove)
        mMenuOf = MenuOf::Withheld;
    return withheld;
}

bool DoubleClickCheck::withholdsMouse(QWidget& receiver, const QMouseEvent& mouse) {
    switch (mouse.type()) {
    case QEvent::MouseMove:
        return bool(mouse.buttons() & mHeld);
    case QEvent::MouseButtonRelease:
        if (!(mHeld & mouse.button()))
            return false;
        mHeld &= ~mouse.button();
        return true;
    case QEvent::MouseButtonDblClick:
        mAfterAt = mouse.globalPosition();
        mAfterTime = mouse.timestamp();
        if (mFirstPress && mFirstPress == &receiver) {
            mAfter = After::DoubleClick;
            mDoubleClickWindow = receiver.window();
            mHeld &= ~mouse.button(); // pressed anew: any release it waited for went by
            return false;
        }
        mAfter = After::Stray;
        mHeld |= mouse.button();
        return true;
    default: // a press
        if (near(mouse) &&
            (mAfter == After::Stray || receiver.window() != mDoubleClickWindow.data())) {
            // A stray press begins no pair either: the double-click Qt makes
            // of it and the next press is for another widget than the first.
            mAfter = After::Nothing;
            mHeld |= mouse.button();
            return true;
        }
        mAfter = After::Nothing;
        mHeld &= ~mouse.button();
        // The press that makes a pair into a double-click begins none.
        if (!(mouse.flags() & Qt::MouseEventCreatedDoubleClick))
            mFirstPress = &receiver;
        return false;
    }
}
