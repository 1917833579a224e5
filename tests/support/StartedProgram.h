#pragma once

// A started program in a temporary home: the application object with its
// database (seeded as at a first start) and the services answered by the
// test. The fixtures of the dialog, page and menu tests build on it. The
// database is closed and the data folder released before the home goes.

#include "FakeServices.h"
#include "TestHome.h"

#include "app/App.h"

#include <QTest>

class StartedProgram {
public:
    StartedProgram() { QVERIFY(app()->Event_Open()); }
    // The same with the clock standing at `now` from the start on.
    explicit StartedProgram(const QDateTime& now) {
        services.fixedNow = now;
        QVERIFY(app()->Event_Open());
    }
    ~StartedProgram() {
        if (app()->hasDB())
            app()->DB().close();
        app()->ReleaseDataFolder(); // before the test's home goes
    }
    Q_DISABLE_COPY(StartedProgram)

    Database& db() { return app()->DB(); }

    TestHome home;
    FakeServices services;
};
