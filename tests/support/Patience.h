#pragma once

// The one way a suite waits for a state of the program: until the state
// holds, as long as it takes. A busy machine makes the program slower, not
// wrong, so no wait here has a clock bound of its own below the suite's
// time (Qt Test's watchdog's, QTEST_FUNCTION_TIMEOUT: pawtrail_add_test
// sets it a little below ctest's timeout, and a suite run by hand without
// it gives itself a day, SuiteTime.cpp).
//
// So that a state never reached still fails at its own line, and not as a
// suite that ctest killed, a wait says what it waits for and where once a
// minute, and fails at its line when the watchdog's time for the running
// suite is nearly spent.
//
//     WAIT_VERIFY(list->model()->rowCount() == 3);
//     WAIT_COMPARE(dialog->result(), int(QDialog::Accepted));
//
// A wait for another process (its line, its file) that cannot spin the
// event loop keeps its own loop and asks a Patience::Watch whether to go
// on:
//
//     Patience::Watch watch("the driver's ready line", __FILE__, __LINE__);
//     while (!out.contains("ready") && program.state() == QProcess::Running) {
//         if (!watch.goOn())
//             QFAIL("the driver never said ready");
//         program.waitForReadyRead(100);
//         out += program.readAllStandardOutput();
//     }
//
// A helper that answers whether a state came (a bool) waits with the
// expression forms, which say at their line what they waited for:
//
//     bool open() { return WAITED_FOR(calendar->isVisible()); }
//
// and a window shown is waited for on the window's own state:
//
//     WAIT_EXPOSED(&window);     // or WAIT_ACTIVE(&window)
//
// A helper program or tool is waited for while it runs (its line, its end):
//
//     QVERIFY(Patience::ended(process, "pdftotext", __FILE__, __LINE__));

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <utility>

namespace Patience {

// The suite's time: QTEST_FUNCTION_TIMEOUT (an int of milliseconds, as Qt
// Test reads it), else Qt's own default of five minutes.
inline std::chrono::milliseconds suiteTime() {
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("QTEST_FUNCTION_TIMEOUT", &ok);
    return std::chrono::milliseconds(ok && ms > 0 ? ms : 300000);
}

// The suite's clock, started as its program loads. ctest's timeout is the
// whole suite's, and Qt Test's watchdog (given nearly as much) may count a
// row's time from an earlier row's (Qt 6.4), so the suite's own time is
// what a wait must stay inside.
inline const QElapsedTimer suiteClock = [] {
    QElapsedTimer clock;
    clock.start();
    return clock;
}();

// How long the suite may wait: up to shortly before its time is spent. The
// margin is a tenth of that time, at least 20 s, for the failure's own
// report and the suite's clean-up.
inline std::chrono::milliseconds waitTime() {
    const auto total = suiteTime();
    const auto margin = std::max(total / 10, std::chrono::milliseconds(20000));
    return total > 2 * margin ? total - margin : total / 2;
}

// One wait's account: says every minute what it waits for, and answers
// false once the suite's time is nearly spent.
class Watch {
public:
    Watch(QByteArray what, const char* file, int line)
        : mWhat(std::move(what)), mFile(file), mLine(line) {
        mSince.start();
    }

    // Whether to wait on; false once the time is spent (the caller fails).
    bool goOn() {
        const auto waited = std::chrono::milliseconds(mSince.elapsed());
        if (waited >= mNextReport) {
            qInfo("%s:%d: still waiting after %lld s for %s", mFile, mLine,
                  static_cast<long long>(waited.count() / 1000), mWhat.constData());
            mNextReport += std::chrono::minutes(1);
        }
        return std::chrono::milliseconds(suiteClock.elapsed()) < waitTime();
    }

    // The failure's text: what was waited for, and how long.
    QByteArray failure() const {
        return "waited " + QByteArray::number(mSince.elapsed() / 1000) +
               " s (the suite's time is nearly spent) for " + mWhat;
    }

    const char* file() const { return mFile; }
    int line() const { return mLine; }

private:
    QByteArray mWhat;
    const char* mFile;
    int mLine;
    QElapsedTimer mSince;
    std::chrono::milliseconds mNextReport = std::chrono::minutes(1);
};

// Spins the event loop until `holds()` answers true. Answers false once the
// suite's time is nearly spent, having said so (the caller fails).
template <typename Predicate>
bool until(Predicate&& holds, const QByteArray& what, const char* file, int line) {
    if (holds())
        return true;
    Watch watch(what, file, line);
    while (!holds()) {
        if (!watch.goOn()) {
            qWarning("%s:%d: %s", file, line, watch.failure().constData());
            return false;
        }
        QTest::qWait(10);
    }
    return true;
}

// Waits while `process` runs until it has ended; false when it never
// started, or when the suite's time is nearly spent (said where).
inline bool ended(QProcess& process, const QByteArray& what, const char* file, int line) {
    if (process.state() == QProcess::Starting && !process.waitForStarted(-1))
        return false;
    Watch watch("the end of " + what, file, line);
    while (process.state() != QProcess::NotRunning) {
        if (process.waitForFinished(100))
            return true;
        if (!watch.goOn()) {
            qWarning("%s:%d: %s", file, line, watch.failure().constData());
            return false;
        }
    }
    return process.error() != QProcess::FailedToStart;
}

// Waits while `process` runs until a whole line has come on its standard
// output, and answers it (without the line's end); empty when the process
// ended first, or when the suite's time is nearly spent (said where).
inline QByteArray nextLine(QProcess& process, const QByteArray& what, const char* file, int line) {
    if (process.state() == QProcess::Starting)
        process.waitForStarted(-1);
    Watch watch(what, file, line);
    while (!process.canReadLine()) {
        if (process.state() != QProcess::Running)
            return process.canReadLine() ? process.readLine().trimmed() : QByteArray();
        if (!watch.goOn()) {
            qWarning("%s:%d: %s", file, line, watch.failure().constData());
            return {};
        }
        process.waitForReadyRead(100);
    }
    return process.readLine().trimmed();
}

} // namespace Patience

// Waits until `expr` holds, and answers whether it came to hold: false
// once the suite's time is nearly spent, said at this line. For a helper
// that answers a bool; a test's row uses WAIT_VERIFY.
#define WAITED_FOR(expr)                                                                           \
    Patience::until([&] { return bool(expr); }, QByteArray(#expr), __FILE__, __LINE__)

// Whether a window (a QWindow, or a widget's window) came to be exposed
// (shown on its screen), or active (the one with the keyboard's focus), as
// QTest's own check of it tells; false once the suite's time is nearly
// spent, said at this line.
#define WAITED_FOR_EXPOSED(window)                                                                 \
    Patience::until([&] { return QTest::qWaitForWindowExposed(window, 0); },                       \
                    QByteArray("the window " #window " exposed"), __FILE__, __LINE__)
#define WAITED_FOR_ACTIVE(window)                                                                  \
    Patience::until([&] { return QTest::qWaitForWindowActive(window, 0); },                        \
                    QByteArray("the window " #window " active"), __FILE__, __LINE__)

// Fails the row at this line with `message` unless the wait `waited` ended
// with its state.
#define PATIENCE_REQUIRE(waited, message)                                                          \
    do {                                                                                           \
        if (!(waited)) {                                                                           \
            QTest::qFail(message, __FILE__, __LINE__);                                             \
            return;                                                                                \
        }                                                                                          \
    } while (false)

// Waits until `expr` holds; fails the row at this line if it never does.
#define WAIT_VERIFY(expr) PATIENCE_REQUIRE(WAITED_FOR(expr), "never held: " #expr)

// Waits until a window is exposed, or active; fails the row at this line if
// it never is.
#define WAIT_EXPOSED(window) PATIENCE_REQUIRE(WAITED_FOR_EXPOSED(window), "never exposed: " #window)
#define WAIT_ACTIVE(window) PATIENCE_REQUIRE(WAITED_FOR_ACTIVE(window), "never active: " #window)

// Waits until `expr` holds, then verifies it as QVERIFY2 does (so a failure
// shows `message`).
#define WAIT_VERIFY2(expr, message)                                                                \
    do {                                                                                           \
        WAITED_FOR(expr);                                                                          \
        QVERIFY2(expr, message);                                                                   \
    } while (false)

// Waits until `actual` equals `expected`, then compares them as QCOMPARE
// does (so a failure shows both values).
#define WAIT_COMPARE(actual, expected)                                                             \
    do {                                                                                           \
        Patience::until([&] { return (actual) == (expected); },                                    \
                        QByteArray(#actual " == " #expected), __FILE__, __LINE__);                 \
        QCOMPARE(actual, expected);                                                                \
    } while (false)
