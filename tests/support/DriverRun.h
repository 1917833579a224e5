#pragma once

// A driver of the quit suites plays the program to a moment and says so on
// its standard output ("ready", "signalled"); the quit signal comes then,
// and the test waits for the end. Both waits are for a proof: the driver's
// line, and the process's end.

#include "base/QuitDeadline.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QtGlobal>

#include <algorithm>

namespace DriverRun {

// How long a test waits for the end after the signal: well past the
// program's deadline, so that an end by the deadline shows as such (its exit
// code and its line) and not as a program still running.
constexpr int kEndMs = int(QuitDeadline::kTime.count()) + 60000;

// Reads the driver's standard output until it holds one of `moments`, for as
// long as the driver runs: on a busy machine the moment may take long, and
// the suite's timeout bounds the wait (the line printed first says what it
// waited for). Answers what was read.
inline QByteArray untilMoment(QProcess& program, const QList<QByteArray>& moments) {
    qInfo("waiting for the driver to reach its moment (%s)", moments.join(" or ").constData());
    QByteArray out;
    const auto reached = [&] {
        return std::any_of(moments.cbegin(), moments.cend(),
                           [&](const QByteArray& moment) { return out.contains(moment); });
    };
    while (!reached() && program.state() == QProcess::Running) {
        program.waitForReadyRead(100);
        out += program.readAllStandardOutput();
    }
    out += program.readAllStandardOutput();
    return out;
}

} // namespace DriverRun
