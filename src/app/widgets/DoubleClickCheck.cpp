#include "app/widgets/DoubleClickCheck.h"

#include "base/Guard.h"

#include <QCoreApplication>
#include <QMouseEvent>

DoubleClickCheck::DoubleClickCheck(QCoreApplication& application) : QObject(&application) {
    application.installEventFilter(this);
}

DoubleClickCheck::~DoubleClickCheck() = default;

void DoubleClickCheck::note(QObject* receiver, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
        return;
    // Only the deliveries to widgets count: Qt hands each mouse event to the
    // window first, then to the widget it picks there.
    if (!receiver || !receiver->isWidgetType())
        return;
    mStray = nullptr;
    mStrayReceiver = nullptr;
    if (type == QEvent::MouseButtonPress) {
        // The press that makes a pair into a double-click begins none.
        if (!(static_cast<QMouseEvent*>(event)->flags() & Qt::MouseEventCreatedDoubleClick))
            mFirstPress = receiver;
    } else if (mFirstPress != receiver) {
        mStray = event;
        mStrayReceiver = receiver;
    }
}

bool DoubleClickCheck::eventFilter(QObject* watched, QEvent* event) {
    return Guard::answer(false, [&] {
        // The marked double-click as Qt hands it to its receiver, after the
        // focus has followed the click: the receiver (and, should it not
        // take it, its parents) gets the press instead.
        if (event->type() != QEvent::MouseButtonDblClick || event != mStray ||
            watched != mStrayReceiver)
            return QObject::eventFilter(watched, event);
        mStray = nullptr;
        mStrayReceiver = nullptr;
        const auto* click = static_cast<QMouseEvent*>(event);
        QMouseEvent press(QEvent::MouseButtonPress, click->position(), click->scenePosition(),
                          click->globalPosition(), click->button(), click->buttons(),
                          click->modifiers(), click->pointingDevice());
        press.setTimestamp(click->timestamp());
        QCoreApplication::sendEvent(watched, &press);
        event->setAccepted(true);
        return true;
    });
}
