#pragma once

// Whether a program that a test started has finished its start.

#include <QFile>
#include <QTest>

namespace ProgramIdle {

// The processor time /proc gives for a process (user and system, in clock
// ticks), or -1 when it cannot be read.
inline qint64 processorTicks(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The fields after the name, which stands in parentheses and may hold spaces.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields.at(11).toLongLong() + fields.at(12).toLongLong() : -1;
}

// A started program has finished its start once it waits for input: its
// processor time stands still. A fixed pause is too short on a slow machine
// (under the sanitizers a start takes several times as long).
inline bool waitUntilIdle(qint64 pid) {
    qint64 last = -1;
    int still = 0;
    for (int step = 0; step < 600 && still < 3; ++step) {
        QTest::qWait(200);
        const qint64 now = processorTicks(pid);
        if (now < 0)
            return false;
        still = now == last ? still + 1 : 0;
        last = now;
    }
    return still >= 3;
}

} // namespace ProgramIdle
