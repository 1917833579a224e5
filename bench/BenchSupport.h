#pragma once

// What the benchmarks of the pages share: printing figures as they come,
// medians, timing a step, the memory the process holds, a silent desktop
// whose clock stands still, and stepping a statement through the Database
// wrapper as a list fill reads it.

#include "app/Services.h"
#include "db/Database.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace Bench {

inline void print(const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

inline double median(QList<double> samples) {
    if (samples.isEmpty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const qsizetype n = samples.size();
    return n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
}

inline double timeMs(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The process's resident memory in KiB, -1 where the system does not say.
inline long residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// A silent desktop whose clock stands at the fixture's day.
class FixedClock final : public Services {
public:
    explicit FixedClock(const QDateTime& now) : m_now(now) {}
    void beep() override {}
    void message(const QString&, const QString&, Icon) override {}
    int alert(Icon, const QString&, const QString&, const QString&, const QString&,
              const QString&) override {
        return Action;
    }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QDateTime now() const override { return m_now; }

protected:
    bool launch(const QUrl&) override { return false; }

private:
    QDateTime m_now;
};

// Steps a statement through the wrapper, reading every column as text, as a
// list fill reads it; answers the rows.
inline int stepThrough(Database& db, const QString& sql, const SqlValues& values) {
    Statement statement(db, sql);
    statement.bind(values);
    const int columns = statement.columnCount();
    int rows = 0;
    while (statement.step()) {
        for (int column = 0; column < columns; ++column)
            (void)statement.text(column);
        ++rows;
    }
    return rows;
}

} // namespace Bench
