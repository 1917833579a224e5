#pragma once

// An X server of the test's own with a window manager that decorates and
// stacks the windows as a desktop does (Xvfb and openbox), for the suites
// that run the program on it and read its windows from outside (xprop,
// xwininfo). The test itself stays offscreen; the program gets the display
// through environment().
//
// Offscreen there is no frame and no stacking, so such a suite needs the
// programs (scripts/packages.txt installs them) and skips without them.

#include "EndsWithSuite.h"
#include "Patience.h"

#include <QMap>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <source_location>

class WindowManagerDisplay {
public:
    WindowManagerDisplay() = default;
    ~WindowManagerDisplay() { stop(); }
    Q_DISABLE_COPY(WindowManagerDisplay)

    // The first of the programs needed (the server, the window manager, the
    // X tools and `more`) that is not installed; empty when all are.
    static QString missingTool(const QStringList& more = {}) {
        for (const QString& tool : QStringList{"Xvfb", "openbox", "xwininfo", "xprop"} + more) {
            if (QStandardPaths::findExecutable(tool).isEmpty())
                return tool;
        }
        return {};
    }

    // Starts the server, large enough for a window anywhere, and the window
    // manager on it; fails the test when either does not come up. Both end
    // with the suite, killed alone too. Call it from the suite's main thread
    // (EndsWithSuite.h).
    void start() {
        EndsWithSuite::arrange(mServer);
        mServer.start(QStringLiteral("Xvfb"),
                      {"-displayfd", "1", "-screen", "0", "1920x1200x24", "-nolisten", "tcp"});
        QVERIFY(mServer.waitForStarted(-1));
        // The server names its display when it is ready; on a busy machine
        // that may take long, and only the suite's time bounds the wait.
        const QByteArray number =
            Patience::nextLine(mServer, "the X server's display number", __FILE__, __LINE__);
        if (number.isEmpty()) {
            const bool ended = mServer.state() == QProcess::NotRunning;
            mServer.kill();              // given up on: a stopped server heeds no SIGTERM
            mServer.waitForFinished(-1); // killed, it ends: no bound needed
            QFAIL(ended ? "the X server ended before it named its display"
                        : "the X server never named its display");
        }
        mDisplay = QLatin1Char(':') + QString::fromLatin1(number);

        QProcessEnvironment managerEnvironment = environment();
        managerEnvironment.insert(QStringLiteral("HOME"), mManagerHome.path());
        managerEnvironment.insert(QStringLiteral("XDG_CONFIG_HOME"), mManagerHome.path());
        managerEnvironment.insert(QStringLiteral("XDG_CACHE_HOME"), mManagerHome.path());
        mManager.setProcessEnvironment(managerEnvironment);
        // The window manager names its check window on the root once it
        // manages the screen. Beside ten sanitized suites starting their
        // displays at once, openbox was seen to end before that now and then
        // (exit code 1, nothing said: about 1 start in 30; never in the plain
        // build). Nothing of the test has run on the display yet, so such a
        // window manager is started again, a few times at most.
        const auto managing = [this] {
            return ask(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"})
                .text.contains(QLatin1String("window id"));
        };
        QString ends;
        Patience::Watch watch("the window manager managing the screen", __FILE__, __LINE__);
        for (int start = 1; start <= 5; ++start) {
            EndsWithSuite::arrange(mManager);
            mManager.start(QStringLiteral("openbox"), {"--sm-disable"});
            QVERIFY(mManager.waitForStarted(-1));
            while (!managing() && mManager.state() == QProcess::Running && serverRuns()) {
                if (!watch.goOn()) {
                    qWarning("%s:%d: %s", watch.file(), watch.line(), watch.failure().constData());
                    mManager.kill();              // given up on: a stopped one heeds no SIGTERM
                    mManager.waitForFinished(-1); // killed, it ends: no bound needed
                    stop();
                    QFAIL("the window manager never managed the screen");
                }
                mManager.waitForFinished(100);
            }
            // Another suite's server may take the number of one that ended,
            // with a window manager of its own: a screen managed there
            // proves nothing of this suite's.
            if (!serverRuns()) {
                const QString end = serverEnd();
                stop();
                QFAIL(qPrintable(
                    QStringLiteral("the X server ended before the window manager managed the "
                                   "screen: ") +
                    end));
            }
            if (mManager.state() == QProcess::Running)
                return; // it manages the screen
            const QString end =
                QStringLiteral("start %1: %2, exit code %3: %4")
                    .arg(start)
                    .arg(mManager.exitStatus() == QProcess::CrashExit
                             ? QStringLiteral("crashed")
                             : QStringLiteral("ended by itself"))
                    .arg(mManager.exitCode())
                    .arg(QString::fromUtf8(mManager.readAllStandardError()).trimmed());
            qInfo("the window manager ended before it managed the screen: %s", qPrintable(end));
            ends += QStringLiteral("\n  ") + end;
        }
        QFAIL(qPrintable(QStringLiteral("the window manager ended at each start:") + ends));
    }

    void stop() {
        for (QProcess* process : {&mManager, &mServer}) {
            if (process->state() == QProcess::NotRunning)
                continue;
            process->terminate();
            // Clean-up: an X server or window manager that does not end at
            // its SIGTERM is killed after a while; nothing is checked here.
            if (!process->waitForFinished(10000)) {
                process->kill();
                process->waitForFinished(-1); // killed, it ends: no bound needed
            }
        }
    }

    // The environment of a program on the test's X server.
    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), mDisplay);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return environment;
    }

    // How a run of an X tool ended: what it printed, and whether it ran to
    // an end of its own with exit code 0. A tool that failed (no server, a
    // window that is gone, a crash) is told from one that answered.
    struct Answer {
        bool ended = false; // it ended by itself (not a crash, not stopped)
        int exitCode = -1;
        QString text;  // the standard output
        QString error; // the standard error
        bool ok() const { return ended && exitCode == 0; }
    };

    // What an X tool answers about the test's X server. It waits while the
    // tool runs: on a busy machine a run may take long, and only the
    // suite's timeout bounds it (once that is nearly spent the tool is
    // stopped and the answer is a failed one).
    Answer ask(const QString& tool, const QStringList& arguments,
               std::source_location where = std::source_location::current()) const {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(tool, arguments);
        Answer answer;
        if (!process.waitForStarted(-1)) {
            answer.error = process.errorString();
            return answer;
        }
        Patience::Watch watch(tool.toUtf8() + ' ' + arguments.join(' ').toUtf8(), where.file_name(),
                              int(where.line()));
        while (!process.waitForFinished(100)) {
            if (process.state() == QProcess::NotRunning)
                break;
            if (!watch.goOn()) {
                qWarning("%s:%d: %s", watch.file(), watch.line(), watch.failure().constData());
                process.kill();
                process.waitForFinished(-1); // killed, it ends: no bound needed
                return answer;
            }
        }
        answer.ended = process.exitStatus() == QProcess::NormalExit;
        answer.exitCode = process.exitCode();
        answer.text = QString::fromUtf8(process.readAllStandardOutput());
        answer.error = QString::fromUtf8(process.readAllStandardError());
        return answer;
    }

    // Whether an X window is shown, as xwininfo answers it; it asks again
    // until the answer says one or the other, so that a slow or failed run
    // proves nothing. Gone: unmapped, not viewable (a parent unmapped), or
    // no longer there (xwininfo's own error for a destroyed window: the
    // dialogs deleted on close and the print dialog are destroyed).
    enum class MapState { Viewable, Gone };
    // For QCOMPARE's report.
    friend char* toString(MapState state) {
        return qstrdup(state == MapState::Viewable ? "Viewable" : "Gone");
    }
    MapState mapState(const QString& windowId,
                      std::source_location where = std::source_location::current()) const {
        Patience::Watch watch("a map state of " + windowId.toUtf8() + " from xwininfo",
                              where.file_name(), int(where.line()));
        for (;;) {
            const Answer answer = ask(QStringLiteral("xwininfo"), {"-id", windowId}, where);
            if (answer.ok() && answer.text.contains(QLatin1String("Map State: IsViewable")))
                return MapState::Viewable;
            if (answer.ok() && (answer.text.contains(QLatin1String("Map State: IsUnMapped")) ||
                                answer.text.contains(QLatin1String("Map State: IsUnviewable"))))
                return MapState::Gone;
            if (answer.ended && answer.exitCode == 1 && answer.text.isEmpty() &&
                answer.error.contains(QLatin1String("No such window with id")))
                return MapState::Gone;
            if (!watch.goOn()) {
                // No answer within the suite's time: the row fails here; the
                // state answered lets the caller's premise fail as well.
                QTest::qFail(watch.failure().constData(), watch.file(), watch.line());
                return MapState::Gone;
            }
            QTest::qSleep(10);
        }
    }

    // The windows that a property of `window` (xprop's -id, or the root
    // window with -root) names, in its order, as xprop answers it: it asks
    // again while xprop fails, so that an empty list is an answer (no
    // window named), not a failed run.
    QList<quint64> windows(const QStringList& window, const QString& property) const {
        const Answer answer = answered(QStringLiteral("xprop"), window + QStringList{property});
        static const QRegularExpression ids(QStringLiteral("0x[0-9a-f]+"));
        QList<quint64> found;
        for (auto match = ids.globalMatch(answer.text); match.hasNext();)
            found.append(match.next().captured().toULongLong(nullptr, 16));
        return found;
    }

    // Where an X window is on the screen now, as the X server has it: its
    // own area, and that area with the window manager's frame around it
    // (_NET_FRAME_EXTENTS; none for a window without a frame). It asks again
    // until both tools have answered with the numbers.
    struct Placement {
        QRect area;
        QRect framed;
    };
    Placement placement(const QString& windowId,
                        std::source_location where = std::source_location::current()) const {
        static const QRegularExpression number(QStringLiteral(
            "(Absolute upper-left X|Absolute upper-left Y|Width|Height):\\s+(-?\\d+)"));
        static const QRegularExpression extents(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"));
        Patience::Watch watch("the placement of " + windowId.toUtf8() + " from xwininfo and xprop",
                              where.file_name(), int(where.line()));
        for (;;) {
            const Answer info = ask(QStringLiteral("xwininfo"), {"-id", windowId}, where);
            const Answer frame =
                ask(QStringLiteral("xprop"), {"-id", windowId, "_NET_FRAME_EXTENTS"}, where);
            QMap<QString, int> values;
            for (auto match = number.globalMatch(info.text); match.hasNext();) {
                const QRegularExpressionMatch found = match.next();
                values.insert(found.captured(1), found.captured(2).toInt());
            }
            const QRegularExpressionMatch framed = extents.match(frame.text);
            const bool frameAnswered =
                frame.ok() &&
                (framed.hasMatch() || frame.text.contains(QLatin1String("not found")));
            if (info.ok() && values.size() == 4 && frameAnswered) {
                Placement placement;
                placement.area = QRect(values.value("Absolute upper-left X"),
                                       values.value("Absolute upper-left Y"), values.value("Width"),
                                       values.value("Height"));
                placement.framed = placement.area;
                if (framed.hasMatch()) {
                    placement.framed.adjust(-framed.captured(1).toInt(),
                                            -framed.captured(3).toInt(), framed.captured(2).toInt(),
                                            framed.captured(4).toInt());
                }
                return placement;
            }
            if (!watch.goOn()) {
                QTest::qFail(watch.failure().constData(), watch.file(), watch.line());
                return {};
            }
            QTest::qSleep(10);
        }
    }

    // The X window of the process `pid`'s main window (the one whose
    // _NET_WM_PID is the process's), once the window manager manages it: the
    // proof that the program's start has shown its window. 0 before.
    quint64 windowOf(qint64 pid) const {
        for (const quint64 window : windows({"-root"}, QStringLiteral("_NET_CLIENT_LIST"))) {
            const QString id = QStringLiteral("0x%1").arg(window, 0, 16);
            const QString owner = ask(QStringLiteral("xprop"), {"-id", id, "_NET_WM_PID"}).text;
            if (owner.section(QLatin1Char('='), 1).trimmed() == QString::number(pid))
                return window;
        }
        return 0;
    }

private:
    // Whether the X server still runs: its end is read here, as nothing
    // else may run the event loop meanwhile.
    bool serverRuns() {
        return mServer.state() == QProcess::Running && !mServer.waitForFinished(0);
    }

    // How the X server ended: its exit and what it said.
    QString serverEnd() {
        return QStringLiteral("%1, exit code %2: %3")
            .arg(mServer.exitStatus() == QProcess::CrashExit ? QStringLiteral("crashed")
                                                             : QStringLiteral("ended by itself"))
            .arg(mServer.exitCode())
            .arg(QString::fromUtf8(mServer.readAllStandardError()).trimmed());
    }

    // The answer of a run that ended with exit code 0: asks again until one
    // comes (the suite's timeout bounds it; the failed answer then).
    Answer answered(const QString& tool, const QStringList& arguments,
                    std::source_location where = std::source_location::current()) const {
        Patience::Watch watch(tool.toUtf8() + ' ' + arguments.join(' ').toUtf8() + " answered",
                              where.file_name(), int(where.line()));
        for (;;) {
            Answer answer = ask(tool, arguments, where);
            if (answer.ok() || !watch.goOn())
                return answer;
            QTest::qSleep(10);
        }
    }

    QProcess mServer;
    QProcess mManager;
    QTemporaryDir mManagerHome;
    QString mDisplay;
};
