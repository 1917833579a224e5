#pragma once

// A start that has to fail: the error it ended with, for the test to read
// the user's message from.
//
//   const std::optional<StartupError> error = failedStart(core);
//   QVERIFY2(error, "the start went on");
//   QCOMPARE(error->text(), Strings::kError_DatabaseOpen());

#include "app/AppCore.h"

#include <optional>

// Opens the preferences and the database of `core`: the StartupError that
// ended the start, or nothing when it went on. Any other error passes.
inline std::optional<StartupError> failedStart(AppCore& core) {
    try {
        core.OpenPreferencesAndDatabase();
    } catch (const StartupError& error) {
        return error;
    }
    return std::nullopt;
}
