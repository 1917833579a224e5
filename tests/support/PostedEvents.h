#pragma once

// That something has not come, shown without waiting a while for it: events
// posted to a thread arrive in the order they were posted, so once a call
// posted now has arrived, everything posted before it has been delivered.

#include "Patience.h"

#include <QCoreApplication>
#include <QObject>
#include <QTest>

// Posts a call to this thread and handles events until it has arrived;
// false when it never did (the suite's time nearly spent, said where).
inline bool postedEventsDelivered() {
    QObject marker; // a call still waiting goes with it
    bool arrived = false;
    QMetaObject::invokeMethod(
        &marker, [&arrived] { arrived = true; }, Qt::QueuedConnection);
    return WAITED_FOR(arrived);
}
