#pragma once

// A started program in a temporary home: the application object with its
// database (seeded as at a first start) and the services answered by the
// test. The fixtures of the dialog, page and menu tests build on it. The
// database is closed and the data folder released before the home goes.
//
// A program that does not start throws StartFailed (with what it showed):
// a test never goes on over a fixture that is not there.

#include "FakeServices.h"
#include "TestHome.h"

#include "app/widgets/App.h"

#include <stdexcept>

class StartedProgram {
public:
    class StartFailed : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    StartedProgram() { start(); }
    // The same with the clock standing at `now` from the start on.
    explicit StartedProgram(const QDateTime& now) {
        services.fixedNow = now;
        start();
    }
    ~StartedProgram() { stop(); }
    Q_DISABLE_COPY(StartedProgram)

    Database& db() { return app()->DB(); }

    // Runs the application's command of the menu item `item` ("PetPDFList":
    // App::_PetPDFList_Action) and answers its result.
    static bool runCommand(const QString& item) {
        bool handled = false;
        const QByteArray method = "_" + item.toLatin1() + "_Action";
        if (!QMetaObject::invokeMethod(app(), method.constData(), Qt::DirectConnection,
                                       Q_RETURN_ARG(bool, handled)))
            qFatal("no action %s", method.constData());
        return handled;
    }

    TestHome home;
    FakeServices services;

private:
    static void stop() {
        if (app()->hasDB())
            app()->DB().close();
        app()->ReleaseDataFolder(); // before the test's home goes
    }
    void start() {
        if (app()->Event_Open())
            return;
        QStringList shown = services.messages;
        for (const FakeServices::Alert& alert : std::as_const(services.alerts))
            shown.append(alert.text);
        stop(); // no destructor runs after a throw
        throw StartFailed("the program did not start in the test home: " +
                          shown.join(QStringLiteral(" | ")).toStdString());
    }
};
