#pragma once

// The one way a suite waits for a state of the program: until the state
// holds, as long as it takes. A busy machine makes the program slower, not
// wrong, so no wait here has a clock bound of its own below the suite's
// timeout (ctest's, which pawtrail_add_test also hands to Qt Test's
// watchdog as QTEST_FUNCTION_TIMEOUT).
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

#include <QByteArray>
#include <QElapsedTimer>
#include <QTest>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <utility>

namespace Patience {

// The suite's time: QTEST_FUNCTION_TIMEOUT, which pawtrail_add_test sets to
// ctest's timeout for the suite, else Qt's own default of five minutes.
inline std::chrono::milliseconds suiteTime() {
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("QTEST_FUNCTION_TIMEOUT", &ok);
    return std::chrono::milliseconds(ok && ms > 0 ? ms : 300000);
}

// The suite's clock, started as its program loads. ctest's timeout is the
// whole suite's, and Qt Test's watchdog (given the same time) may count a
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

} // namespace Patience

// Waits until `expr` holds; fails the row at this line if it never does.
#define WAIT_VERIFY(expr)                                                                          \
    do {                                                                                           \
        if (!Patience::until([&] { return bool(expr); }, QByteArray(#expr), __FILE__, __LINE__)) { \
            QTest::qFail("never held: " #expr, __FILE__, __LINE__);                                \
            return;                                                                                \
        }                                                                                          \
    } while (false)

// Waits until `actual` equals `expected`, then compares them as QCOMPARE
// does (so a failure shows both values).
#define WAIT_COMPARE(actual, expected)                                                             \
    do {                                                                                           \
        Patience::until([&] { return (actual) == (expected); },                                    \
                        QByteArray(#actual " == " #expected), __FILE__, __LINE__);                 \
        QCOMPARE(actual, expected);                                                                \
    } while (false)
