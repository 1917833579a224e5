#pragma once

// A message box or question that the program opens through the desktop's
// services, saved as a picture while it is on screen and then closed, for
// the screenshot suites (Screenshots.h).

#include "Screenshots.h"

#include "app/widgets/DesktopServices.h"
#include "base/Services.h"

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

// The desktop's message boxes and questions while it lives; the clock, the
// user's name, the beep and the file dialogs stay with the services
// installed before it (a fixture's), so that a picture shows the fixture's
// day. No link or file is handed to the system. A window or dialog keeps the services it was made
// with: this comes before the window whose boxes are wanted.
class DesktopBoxes final : public Services {
public:
    DesktopBoxes() : mRest(Services::get()), mPrevious(Services::install(this)) {}
    ~DesktopBoxes() override { Services::install(mPrevious); }
    Q_DISABLE_COPY(DesktopBoxes)

    void beep() override { mRest.beep(); }
    void message(const QString& text, const QString& explanation, Icon icon) override {
        mDesktop.message(text, explanation, icon);
    }
    int alert(Icon icon, const QString& text, const QString& explanation, const QString& action,
              const QString& cancel, const QString& alternate) override {
        return mDesktop.alert(icon, text, explanation, action, cancel, alternate);
    }
    bool riskyQuestion(Icon icon, const QString& text, const QString& explanation,
                       const QString& proceed, const QString& cancel) override {
        return mDesktop.riskyQuestion(icon, text, explanation, proceed, cancel);
    }
    QString saveFileName(const QString& title, const QString& suggestedPath,
                         const QString& filter) override {
        return mRest.saveFileName(title, suggestedPath, filter);
    }
    QString openFileName(const QString& title, const QString& folder,
                         const QString& filter) override {
        return mRest.openFileName(title, folder, filter);
    }
    QDateTime now() const override { return mRest.now(); }
    QString userFullName() const override { return mRest.userFullName(); }

protected:
    bool launch(const QUrl&) override { return false; }

private:
    DesktopServices mDesktop;
    Services& mRest;
    Services* mPrevious;
};
