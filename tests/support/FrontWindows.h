#pragma once

// The windows in front while a command waits in a dialog, for the tests that
// play a quit signal there: FrontWatch hands the front modal window to the
// test every few milliseconds, while the dialog's own event loop runs, and
// closeAsAQuitSignal() closes the modal windows as the program does when a
// signal comes (each one rejected, the front one first). chooseFile() picks
// a file in a file dialog as a person types its name.

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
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

// Whether a file dialog has come to take a choice: it is the active window,
// so its own activation (which gives its file-name box the focus) is past.
inline bool readyForAChoice(const QFileDialog& dialog) {
    return QApplication::activeWindow() == &dialog;
}

// Chooses `path` in Qt's own file dialog, its name in the file-name box as
// if typed; answers whether the choice took (the dialog's selected file is
// `path`). The dialog writes a chosen name into the box only while the box
// lacks the focus, so the box gives it up first.
inline bool chooseFile(QFileDialog& dialog, const QString& path) {
    if (auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        box->clearFocus();
    dialog.selectFile(path);
    return dialog.selectedFiles() == QStringList{path};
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
