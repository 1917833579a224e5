#pragma once

// The windows in front while a command waits in a dialog, for the tests that
// play a quit signal there: FrontWatch hands the front modal window to the
// test every few milliseconds, while the dialog's own event loop runs, and
// closeAsAQuitSignal() closes the modal windows as the program does when a
// signal comes (each one rejected, the front one first).

#include <QApplication>
#include <QDialog>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

inline void closeAsAQuitSignal() {
    QWidget* last = nullptr;
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (modal == last)
            return;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        last = modal;
    }
}

// Calls `step` with the front modal window, when there is one, until it
// answers false or the watch goes.
class FrontWatch final : public QObject {
public:
    explicit FrontWatch(std::function<bool(QWidget& front)> step) : mStep(std::move(step)) {
        mTimer.setInterval(10);
        QObject::connect(&mTimer, &QTimer::timeout, this, [this] {
            if (QWidget* front = QApplication::activeModalWidget(); front && !mStep(*front))
                mTimer.stop();
        });
        mTimer.start();
    }

private:
    std::function<bool(QWidget&)> mStep;
    QTimer mTimer;
};
