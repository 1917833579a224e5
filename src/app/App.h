#pragma once

// The application object: the QApplication of the program together with its
// non-visual core (database, preferences, shelter values, helpers).

#include "app/AppCore.h"

#include <QApplication>
#include <QList>
#include <QPointer>

#include <exception>
#include <memory>

class DesktopServices;
class QTranslator;
class QWidget;
class SleepNotification;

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
    // Every event goes through here: an error that escapes an event handler
    // is reported through Event_UnhandledException, and the program runs on.
    bool notify(QObject* receiver, QEvent* event) override;
    // Hands an error that nothing caught to the bug reporter. True when it was
    // reported; false when reporting failed in turn.
    bool Event_UnhandledException(const std::exception_ptr& error);
    // Starts the check for a newer version (when the installation names an
    // update address) and returns at once; a newer version opens UpdateWindow.
    void Kaju_Updater();

    // True while the desktop shows a dark appearance: judged from the palette,
    // asked anew on every call. darkModeChanged() follows palette changes.
    bool isMacOSDarkMode() const;
    // Makes a window very slightly see-through (mTransparency).
    void WindowTransparent(QWidget* window);
    // Places a window in the middle of its screen, somewhat above the centre.
    void WindowCenter(QWidget* window);

    // The Windows menu's list of open windows: a window enters itself when it
    // opens and leaves when it closes; the list keeps the order of opening and
    // knows windows by identity, never by title.
    void WindowOpen(QWidget* window);
    void WindowClose(QWidget* window);
    QList<QWidget*> openWindows() const;

    // The Save command: saves the record or preferences page that the main
    // window shows, when that page has unsaved edits.
    void SaveData();

    // The power-message receiver, from the start on: closes the database
    // before the computer sleeps or shuts down, and opens it again after.
    SleepNotification* sleep() const { return mSleep.get(); }

Q_SIGNALS:
    void darkModeChanged(bool dark);
    // The list of open windows changed (WindowOpen, WindowClose).
    void windowListChanged();

protected:
    bool event(QEvent* event) override;

private:
    void installTranslations();

    std::unique_ptr<DesktopServices> mServices;
    std::unique_ptr<QTranslator> mQtTranslator;
    std::unique_ptr<SleepNotification> mSleep;
    QList<QPointer<QWidget>> mOpenWindows;
    bool mDark = false;
};

// The one application object.
App* app();
