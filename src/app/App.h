#pragma once

// The application object: the QApplication of the program together with its
// non-visual core (database, preferences, shelter values, helpers).

#include "app/AppCore.h"

#include <QApplication>

#include <memory>

class DesktopServices;
class QTranslator;
class QWidget;

class App final : public QApplication, public AppCore {
    Q_OBJECT

public:
    App(int& argc, char** argv);
    ~App() override;

    // The start: language, preferences, database, shelter values, sleep
    // handling, the update check. False when the program cannot run (the user
    // has been told why).
    bool Event_Open();
    // The end: saves the preferences.
    void Event_Close();

    // True while the desktop shows a dark appearance: judged from the palette,
    // asked anew on every call. darkModeChanged() follows palette changes.
    bool isMacOSDarkMode() const;
    // Makes a window very slightly see-through (mTransparency).
    void WindowTransparent(QWidget* window);
    // Places a window in the middle of its screen, somewhat above the centre.
    void WindowCenter(QWidget* window);

Q_SIGNALS:
    void darkModeChanged(bool dark);

protected:
    bool event(QEvent* event) override;

private:
    void installTranslations();

    std::unique_ptr<DesktopServices> mServices;
    std::unique_ptr<QTranslator> mQtTranslator;
    bool mDark = false;
};

// The one application object.
App* app();
