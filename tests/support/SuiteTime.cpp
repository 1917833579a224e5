// A suite run by hand (under a debugger, or to watch its output as it comes)
// waits for the program as it does under ctest. There pawtrail_add_test sets
// QTEST_FUNCTION_TIMEOUT below ctest's timeout; without it Qt Test's
// watchdog would end a row after five minutes, and Patience.h would fail
// every wait once the suite had run 270 s, though a loaded machine takes
// longer with the program right. So a suite started without that time gives
// itself a day, set before main() and so before QTest::qExec reads it;
// Patience.h still says once a minute what it waits for. A run by hand that
// is to fail fast names a time of its own (DEVELOPERS.md, "Tests").
//
// Every suite compiles this file itself (pawtrail_add_test): a static object
// that nothing refers to would be dropped from a static library.

#include <cstdlib>

namespace {

// In milliseconds, as Qt Test and Patience.h read it: an int, so well below
// INT_MAX (24.8 days), where Qt would take its own five minutes instead.
constexpr const char* kByHand = "86400000";

[[maybe_unused]] const bool gSuiteTimeSet = [] {
    const char* given = std::getenv("QTEST_FUNCTION_TIMEOUT");
    if (given && *given)
        return false;
    return ::setenv("QTEST_FUNCTION_TIMEOUT", kByHand, 1) == 0;
}();

} // namespace
