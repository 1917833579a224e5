#pragma once

// A message box or question that the program opens through the desktop's
// services, saved as a picture while it is on screen and then closed, for
// the screenshot suites (Screenshots.h).

#include "Screenshots.h"

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QTimer>

#include <functional>

// Runs `show` and saves the message box it opens as `name`, then closes the
// box; false when no box came or the picture could not be written.
[[nodiscard]] inline bool saveBox(const Screenshots& shots, const QString& name,
                                  const std::function<void()>& show) {
    bool saved = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || saved)
            return;
        QTest::qWait(200);
        saved = box->grab().save(shots.file(name));
        box->done(0);
    });
    poll.start(100);
    show();
    poll.stop();
    return saved;
}
