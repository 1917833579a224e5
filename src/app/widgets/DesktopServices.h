#pragma once

#include "base/Services.h"

// The services of the desktop: real message boxes, file dialogs, the system
// beep and the system's handlers for links. Once unattended (after a quit
// signal) no box and no file dialog is shown: messages and questions go to
// the error output. They are unattended from the moment the signal arrives,
// before the event loop hears of it. A message box that a quit signal closes
// puts its text on the error output too, once it has returned.
class DesktopServices final : public Services {
public:
    bool unattended() const override;
    void beep() override;
    void message(const QString& text, const QString& explanation, Icon icon) override;
    int alert(Icon icon, const QString& text, const QString& explanation, const QString& action,
              const QString& cancel, const QString& alternate) override;
    bool riskyQuestion(Icon icon, const QString& text, const QString& explanation,
                       const QString& proceed, const QString& cancel) override;
    QString saveFileName(const QString& title, const QString& suggestedPath,
                         const QString& filter) override;
    QString openFileName(const QString& title, const QString& folder,
                         const QString& filter) override;

protected:
    // Once unattended no program is started: a link or a file is not handed
    // to the system (openUrl and openFile answer false).
    bool launch(const QUrl& url) override;
};
