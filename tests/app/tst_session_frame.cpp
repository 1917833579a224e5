// The main window opens where it closed: on an X server with a window manager
// that decorates it (Xvfb and openbox, started here for the test), the
// window's frame is read from outside the program (xwininfo, and the frame
// extents the window manager announces) over three starts in a row with
// nothing moved, and stays where it was. The stored frame keeps its form:
// the content area's place and size.
//
// Offscreen there is no frame to drift, so the test needs the programs
// (WindowManagerDisplay.h) and skips without them.

#include "app/AppCore.h"

#include "ProgramIdle.h"
#include "TestFiles.h"
#include "TestHome.h"
#include "WindowManagerDisplay.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTest>

#include <csignal>

class TestSessionFrame : public QObject {
    Q_OBJECT

    WindowManagerDisplay mDisplay;

    QString ask(const QString& tool, const QStringList& arguments) const {
        return mDisplay.ask(tool, arguments);
    }

    // The X window of the program's main window (the one whose _NET_WM_PID is
    // the program's), once the window manager manages it; 0 before.
    quint64 windowOf(qint64 pid) const {
        for (const quint64 window :
             mDisplay.windows({"-root"}, QStringLiteral("_NET_CLIENT_LIST"))) {
            const QString id = QStringLiteral("0x%1").arg(window, 0, 16);
            const QString owner = ask(QStringLiteral("xprop"), {"-id", id, "_NET_WM_PID"});
            if (owner.section(QLatin1Char('='), 1).trimmed() == QString::number(pid))
                return window;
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
        const QString missing = WindowManagerDisplay::missingTool();
        if (!missing.isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(missing)));
        mDisplay.start();
    }

    void cleanupTestCase() { mDisplay.stop(); }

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
            program.setProcessEnvironment(mDisplay.environment());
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
