#pragma once

// An X server of the test's own with a window manager that decorates and
// stacks the windows as a desktop does (Xvfb and openbox), for the suites
// that run the program on it and read its windows from outside (xprop,
// xwininfo). The test itself stays offscreen; the program gets the display
// through environment().
//
// Offscreen there is no frame and no stacking, so such a suite needs the
// programs (scripts/packages.txt installs them) and skips without them.

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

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
    // manager on it; fails the test when either does not come up.
    void start() {
        mServer.start(QStringLiteral("Xvfb"),
                      {"-displayfd", "1", "-screen", "0", "1920x1200x24", "-nolisten", "tcp"});
        QVERIFY(mServer.waitForStarted());
        // The server names its display when it is ready; on a busy machine
        // that may take long, and the suite's timeout bounds the wait.
        QByteArray number;
        while (!number.contains('\n') && mServer.state() == QProcess::Running) {
            mServer.waitForReadyRead(100);
            number += mServer.readAllStandardOutput();
        }
        QVERIFY2(number.contains('\n'), "the X server ended before it named its display");
        mDisplay = QLatin1Char(':') + QString::fromLatin1(number.trimmed());

        QProcessEnvironment managerEnvironment = environment();
        managerEnvironment.insert(QStringLiteral("HOME"), mManagerHome.path());
        managerEnvironment.insert(QStringLiteral("XDG_CONFIG_HOME"), mManagerHome.path());
        managerEnvironment.insert(QStringLiteral("XDG_CACHE_HOME"), mManagerHome.path());
        mManager.setProcessEnvironment(managerEnvironment);
        mManager.start(QStringLiteral("openbox"), {"--sm-disable"});
        QVERIFY(mManager.waitForStarted());
        // The window manager names its check window on the root once it
        // manages the screen.
        const auto managing = [this] {
            return ask(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"})
                .contains(QLatin1String("window id"));
        };
        while (!managing() && mManager.state() == QProcess::Running)
            mManager.waitForFinished(100);
        QVERIFY2(managing(), qPrintable(QStringLiteral("the window manager ended: ") +
                                        QString::fromUtf8(mManager.readAllStandardError())));
    }

    void stop() {
        for (QProcess* process : {&mManager, &mServer}) {
            if (process->state() == QProcess::NotRunning)
                continue;
            process->terminate();
            if (!process->waitForFinished(10000)) {
                process->kill();
                process->waitForFinished();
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

    // What an X tool answers about the test's X server.
    QString ask(const QString& tool, const QStringList& arguments) const {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(tool, arguments);
        if (!process.waitForFinished(10000))
            return {};
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // The windows that a property of `window` (xprop's -id, or the root
    // window with -root) names, in its order.
    QList<quint64> windows(const QStringList& window, const QString& property) const {
        const QString answer = ask(QStringLiteral("xprop"), window + QStringList{property});
        static const QRegularExpression ids(QStringLiteral("0x[0-9a-f]+"));
        QList<quint64> found;
        for (auto match = ids.globalMatch(answer); match.hasNext();)
            found.append(match.next().captured().toULongLong(nullptr, 16));
        return found;
    }

    // The X window of the process `pid`'s main window (the one whose
    // _NET_WM_PID is the process's), once the window manager manages it: the
    // proof that the program's start has shown its window. 0 before.
    quint64 windowOf(qint64 pid) const {
        for (const quint64 window : windows({"-root"}, QStringLiteral("_NET_CLIENT_LIST"))) {
            const QString id = QStringLiteral("0x%1").arg(window, 0, 16);
            const QString owner = ask(QStringLiteral("xprop"), {"-id", id, "_NET_WM_PID"});
            if (owner.section(QLatin1Char('='), 1).trimmed() == QString::number(pid))
                return window;
        }
        return 0;
    }

private:
    QProcess mServer;
    QProcess mManager;
    QTemporaryDir mManagerHome;
    QString mDisplay;
};
