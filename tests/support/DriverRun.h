#pragma once

// The suite's side of a run of a driver (a helper program that plays the
// program as main() runs it, tests/app/*_driver.cpp, and speaks through
// Driver.h): the start, the wait for the driver's moment, the quit signal,
// the wait for the end and the checks of a normal end. It needs no widgets:
// the quit suites link the core alone.
//
// A driver plays the program to its moment and says so on its standard
// output: "signalled" once it has sent itself the quit signal, or "ready"
// when the test is to send it. Both waits are for a proof: the driver's
// line, and the process's end.
//
//     const DriverRun::Run run = DriverRun::run(
//         {.program = QStringLiteral(QUIT_DRIVER), .arguments = arguments, .signal = SIGTERM});
//     DriverRun::endedNormally(run);
//     if (QTest::currentTestFailed())
//         return;
//
// A program the suite started itself gets its signal and its end the same
// way (DriverRun::signalAndEnd).
//
// The driver ends with the suite, killed alone too (EndsWithSuite.h: the
// program's own end at SIGTERM); run it from the suite's main thread.

#include "app/AppCore.h"
#include "base/QuitDeadline.h"

#include "EndsWithSuite.h"
#include "Patience.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QtGlobal>

#include <algorithm>
#include <csignal>
#include <utility>

namespace DriverRun {

// How long a test waits for the end after the signal: well past the
// program's deadline, so that an end by the deadline shows as such (its exit
// code and its line) and not as a program still running.
constexpr int kEndMs = int(QuitDeadline::kTime.count()) + 60000;

// A run of a driver (or of the program): what it printed, and how it ended
// after its signal.
struct Run {
    // The driver said its moment ("signalled", or "ready" and the test sent
    // the signal).
    bool reached = false;
    // Why it was not reached, for the failure's text.
    QString unreached;
    // The process ended after the signal, within kEndMs.
    bool ended = false;
    // From the signal (as the test saw it sent) to the end, in milliseconds.
    qint64 endedAfter = -1;
    // From the signal to Driver::timedLine on the error output; -1 without.
    qint64 lineAfter = -1;
    QString out;
    QString errors;
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
};

// What to start, and how its moment comes.
struct Driver {
    QString program;
    QStringList arguments;
    // The signal the test sends once the driver says "ready"; 0 for a driver
    // that only ever signals itself ("signalled").
    int signal = 0;
    // Variables set for the driver beside the suite's own environment (or
    // beside `base`).
    QList<std::pair<QString, QString>> environment = {};
    // The environment the driver starts from where it is not the suite's own
    // (a server of the test's that the driver is to speak to, say).
    QProcessEnvironment base = {};
    // A line of the error output whose first coming after the signal is
    // timed (Run::lineAfter): it tells a work slow to stop from an end slow
    // to come.
    QByteArray timedLine = {};
};

namespace Detail {

// Waits for the end of `program`, which has had its signal: well past the
// deadline, reading its error output on the way. A program still running
// then is killed.
inline void untilTheEnd(QProcess& program, Run& run, const QByteArray& timedLine) {
    QByteArray errors;
    QElapsedTimer sinceSignal;
    sinceSignal.start();
    while (!run.ended && sinceSignal.elapsed() < kEndMs) {
        run.ended =
            program.state() == QProcess::NotRunning ||
            program.waitForFinished(int(std::min<qint64>(50, kEndMs - sinceSignal.elapsed())));
        errors += program.readAllStandardError();
        if (run.lineAfter < 0 && !timedLine.isEmpty() && errors.contains(timedLine))
            run.lineAfter = sinceSignal.elapsed();
    }
    run.endedAfter = sinceSignal.elapsed();
    if (!run.ended) {
        program.kill();
        program.waitForFinished(-1); // killed, it ends: no bound needed
    }
    run.out += QString::fromUtf8(program.readAllStandardOutput());
    run.errors = QString::fromUtf8(errors + program.readAllStandardError());
    run.exitCode = program.exitCode();
    run.status = program.exitStatus();
}

} // namespace Detail

// Reads the driver's standard output until it holds one of `moments`, for as
// long as the driver runs: on a busy machine the moment may take long, and
// only the suite's time bounds the wait (the line printed first says what it
// waits for; Patience::Watch says more each minute). Answers what was read.
inline QByteArray untilMoment(QProcess& program, const QList<QByteArray>& moments,
                              bool* outOfTime = nullptr) {
    const QByteArray what = moments.join(" or ");
    qInfo("waiting for the driver to reach its moment (%s)", what.constData());
    Patience::Watch watch("the driver's moment (" + what + ")", __FILE__, __LINE__);
    QByteArray out;
    const auto reached = [&] {
        return std::any_of(moments.cbegin(), moments.cend(),
                           [&](const QByteArray& moment) { return out.contains(moment); });
    };
    while (!reached() && program.state() == QProcess::Running) {
        if (!watch.goOn()) {
            qWarning("%s", watch.failure().constData());
            if (outOfTime)
                *outOfTime = true;
            break;
        }
        program.waitForReadyRead(100);
        out += program.readAllStandardOutput();
    }
    out += program.readAllStandardOutput();
    return out;
}

// Starts the driver, waits for its moment, sends the signal where the test
// sends it, and waits for the end well past the deadline.
inline Run run(const Driver& driver) {
    Run run;
    QProcess program;
    if (!driver.environment.isEmpty() || !driver.base.isEmpty()) {
        QProcessEnvironment environment =
            driver.base.isEmpty() ? QProcessEnvironment::systemEnvironment() : driver.base;
        for (const auto& [variable, value] : driver.environment)
            environment.insert(variable, value);
        program.setProcessEnvironment(environment);
    }
    EndsWithSuite::arrange(program);
    program.start(driver.program, driver.arguments);
    if (!program.waitForStarted(-1)) {
        run.errors = QStringLiteral("the driver did not start: ") + program.errorString();
        run.unreached = run.errors;
        return run;
    }
    QList<QByteArray> moments{"signalled"};
    if (driver.signal != 0)
        moments.append("ready");
    bool outOfTime = false;
    const QByteArray out = untilMoment(program, moments, &outOfTime);
    run.out = QString::fromUtf8(out);
    run.reached = out.contains("signalled") || (driver.signal != 0 && out.contains("ready"));
    const bool sent =
        out.contains("signalled") || (run.reached && program.state() == QProcess::Running &&
                                      ::kill(pid_t(program.processId()), driver.signal) == 0);
    if (sent) {
        Detail::untilTheEnd(program, run, driver.timedLine);
    } else {
        // A driver that never reached its moment ends at its input's end
        // (Driver::quitAtEndOfInput), as long as it takes; one the suite's
        // time no longer waits for is killed.
        program.closeWriteChannel();
        if (!Patience::ended(program, "the driver after its input's end", __FILE__, __LINE__)) {
            program.kill();
            program.waitForFinished(-1); // killed, it ends: no bound needed
        }
        run.out += QString::fromUtf8(program.readAllStandardOutput());
        run.errors = QString::fromUtf8(program.readAllStandardError());
        run.exitCode = program.exitCode();
        run.status = program.exitStatus();
    }
    if (!run.reached)
        run.unreached = (outOfTime ? QStringLiteral("the suite's time ran out before the driver "
                                                    "reached its moment: ")
                                   : QStringLiteral("the driver ended before it reached its "
                                                    "moment: ")) +
                        run.out + run.errors;
    return run;
}

// Sends `signal` to `program`, which runs, and waits for the end well past
// the deadline. The run counts as reached.
inline Run signalAndEnd(QProcess& program, int signal) {
    Run run;
    run.reached = true;
    ::kill(pid_t(program.processId()), signal);
    Detail::untilTheEnd(program, run, {});
    return run;
}

// The run ended by itself after the signal: normally, and not by the
// deadline, which writes its line and ends with an exit code of its own.
inline void endedByItself(const Run& run) {
    QCOMPARE(run.status, QProcess::NormalExit);
    QVERIFY2(run.exitCode != QuitDeadline::kExitCode,
             qPrintable(QStringLiteral("ended by the deadline: ") + run.errors));
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors)); // a sanitizer says why
}

// The driver reached its moment, and the run ended by itself after the
// signal (not by the deadline), normally, and let go of the data folder.
inline void endedNormally(const Run& run) {
    QVERIFY2(run.reached, qPrintable(run.unreached));
    QVERIFY2(
        run.ended,
        qPrintable(QStringLiteral("still running %1 ms after the signal: ").arg(run.endedAfter) +
                   run.out + run.errors));
    endedByItself(run);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!QFile::exists(AppCore::lockPath()));
}

} // namespace DriverRun
