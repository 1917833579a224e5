#pragma once

// A database that refuses chosen statements, for tests of what the program
// does when a read or a write fails: every statement whose text holds a given
// part fails with the engine's code and message until the tracer is cleared
// (`Database::setTracer({})`), and the bug reporter's alerts are counted.

#include "FakeServices.h"

#include "app/widgets/QRV_clsBugReporter.h"
#include "db/Database.h"

#include <QString>

// Every statement whose text holds `part` fails from now on, as the engine
// fails it with `code` and `message` (a full disk, an I/O error).
inline void refuseStatements(const QString& part, int code, const QString& message) {
    Database::setTracer([part, code, message](const QString& sql) {
        if (sql.contains(part))
            throw DatabaseError(code, message);
    });
}

// How many times the bug reporter's alert ("An Error Occurred") came up.
inline int bugAlerts(const FakeServices& services) {
    int count = 0;
    for (const FakeServices::Alert& alert : services.alerts)
        count += alert.text == QRV_clsBugReporter::ErrorTitle() ? 1 : 0;
    return count;
}
