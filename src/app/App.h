#pragma once

// The application object: the QApplication of the program together with its
// non-visual core (database, preferences, shelter values, helpers).

#include "app/AppCore.h"

#include <QApplication>

#include <memory>

class DesktopServices;
class QTranslator;

class App final : public QApplication, public AppCore {
    Q_OBJECT

public:
    App(int& argc, char** argv);
    ~App() override;

    // The start: language, preferences, database, shelter values. False when the
    // program cannot run (the user has been told why).
    bool Event_Open();
    // The end: saves the preferences.
    void Event_Close();

private:
    void installTranslations();

    std::unique_ptr<DesktopServices> mServices;
    std::unique_ptr<QTranslator> mQtTranslator;
};

// The one application object.
App* app();
