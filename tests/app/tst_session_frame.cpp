// The main window opens where it closed: on an X server with a window manager
// that decorates it (Xvfb and openbox, started here for the test), the
// window's frame is read from outside the program (xwininfo, and the frame
// extents the window manager announces) over three starts in a row with
// nothing moved, and stays where it was. The stored frame keeps its form:
// the content area's place and size.
//
// Offscreen there is no frame to drift, so the test needs the programs
// (scripts/packages.txt installs them) and skips without them.

#include "app/AppCore.h"

#include "ProgramIdle.h"
#include "TestFiles.h"
#include "TestHome.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

class TestSessionFrame : public QObject {
    Q_OBJECT

    QProcess mServer;
    QProcess mManager;
    QTemporaryDir mManagerHome;
    QString mDisplay;

    // The environment of a program on the test's X server.
    QProcessEnvironment onDisplay() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), mDisplay);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return environment;
    }

    // What an X tool answers about the test's X server.
    QString ask(const QString& tool, const QStringList& arguments) const {
        QProcess process;
        process.setProcessEnvironment(onDisplay());
        process.start(tool, arguments);
        if (!process.waitForFinished(10000))
            return {};
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // The X window of the program's main window (the one whose _NET_WM_PID is
    // the program's), once the window manager manages it; 0 before.
    quint64 windowOf(qint64 pid) const {
        const QString list = ask(QStringLiteral("xprop"), {"-root", "_NET_CLIENT_LIST"});
        static const QRegularExpression ids(QStringLiteral("0x[0-9a-f]+"));
        for (auto match = ids.globalMatch(list); match.hasNext();) {
            const QString id = match.next().captured();
            const QString owner = ask(QStringLiteral("xprop"), {"-id", id, "_NET_WM_PID"});
            if (owner.section(QLatin1Char('='), 1).trimmed() == QString::number(pid))
                return id.toULongLong(nullptr, 16);
        }
        return 0;
    }

    // The whole window as the screen shows it, title bar included: the
    // content's place as xwininfo gives it, widened by the frame extents.
    // Empty while the window is not shown or not yet decorated.
    QRect frameOf(quint64 window) const {
        const QString id = QStringLiteral("0x%1").arg(window, 0, 16);
        const QString info = ask(QStringLiteral("xwininfo"), {"-id", id});
        if (!info.contains(QLatin1String("IsViewable")))
            return {};
        auto number = [&](const char* label) {
            const QRegularExpression line(QString::fromLatin1(label) +
                                          QStringLiteral(":\\s*(-?\\d+)"));
            return line.match(info).captured(1).toInt();
        };
        const QStringList extents = ask(QStringLiteral("xprop"), {"-id", id, "_NET_FRAME_EXTENTS"})
                                        .section(QLatin1Char('='), 1)
                                        .split(QLatin1Char(','));
        if (extents.size() != 4)
            return {};
        const int left = extents[0].trimmed().toInt();
        const int right = extents[1].trimmed().toInt();
        const int top = extents[2].trimmed().toInt();
        const int bottom = extents[3].trimmed().toInt();
        if (top <= 0)
            return {}; // not decorated (yet): nothing to measure
        return QRect(number("Absolute upper-left X") - left, number("Absolute upper-left Y") - top,
                     number("Width") + left + right, number("Height") + top + bottom);
    }

private Q_SLOTS:
    void initTestCase() {
        for (const char* tool : {"Xvfb", "openbox", "xwininfo", "xprop"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(tool)));
        }
        // A server of its own, large enough for the window anywhere: the
        // server names its display when it is ready.
        mServer.start(QStringLiteral("Xvfb"),
                      {"-displayfd", "1", "-screen", "0", "1920x1200x24", "-nolisten", "tcp"});
        QVERIFY(mServer.waitForStarted());
        QByteArray number;
        QTRY_VERIFY_WITH_TIMEOUT((number += mServer.readAllStandardOutput()).contains('\n'), 30000);
        mDisplay = QLatin1Char(':') + QString::fromLatin1(number.trimmed());

        QProcessEnvironment environment = onDisplay();
        environment.insert(QStringLiteral("HOME"), mManagerHome.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), mManagerHome.path());
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), mManagerHome.path());
        mManager.setProcessEnvironment(environment);
        mManager.start(QStringLiteral("openbox"), {"--sm-disable"});
        QVERIFY(mManager.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(ask(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"})
                                     .contains(QLatin1String("window id")),
                                 30000);
    }

    void cleanupTestCase() {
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

    void windowOpensWhereItClosed() {
        const TestHome home;
        const QString prefs =
            AppCore::dataFolder() + QStringLiteral("/com.quillmoor.pawtrail3.prefs");
        QVERIFY(writeFile(prefs, R"({"Nav_Animal": true, "Nav_People": true, "Nav_PDFFiles": true,
                             "Nav_Prefs": true, "MainWindowLeft": 160, "MainWindowTop": 200,
                             "MainWindowWidth": 1024, "MainWindowHeight": 768})"));

        QList<QRect> frames;
        for (int start = 1; start <= 3; ++start) {
            QProcess program;
            program.setProcessEnvironment(onDisplay());
            program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            program.start(QStringLiteral(PAWTRAIL_BINARY), {});
            QVERIFY(program.waitForStarted());
            quint64 window = 0;
            QTRY_VERIFY_WITH_TIMEOUT((window = windowOf(program.processId())) != 0, 60000);
            QRect frame;
            QTRY_VERIFY_WITH_TIMEOUT(!(frame = frameOf(window)).isEmpty(), 30000);
            // Placed and decorated: the start has ended once it waits for input.
            QVERIFY(ProgramIdle::waitUntilIdle(program.processId()));
            frame = frameOf(window);
            frames.append(frame);

            ::kill(pid_t(program.processId()), SIGTERM);
            QVERIFY(program.waitForFinished(30000));
            QCOMPARE(program.exitCode(), 0);
            // The stored form: the content area's place and size, as before.
            const QJsonObject saved = QJsonDocument::fromJson(readFile(prefs)).object();
            QCOMPARE(saved.value(QStringLiteral("MainWindowLeft")).toInt(), 160);
            QCOMPARE(saved.value(QStringLiteral("MainWindowTop")).toInt(), 200);
            QCOMPARE(saved.value(QStringLiteral("MainWindowWidth")).toInt(), 1024);
            QCOMPARE(saved.value(QStringLiteral("MainWindowHeight")).toInt(), 768);
        }
        qInfo() << "frames over three starts:" << frames;
        QCOMPARE(frames.at(1), frames.at(0));
        QCOMPARE(frames.at(2), frames.at(0));
    }
};

QTEST_GUILESS_MAIN(TestSessionFrame)
#include "tst_session_frame.moc"
