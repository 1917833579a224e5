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

#include "DriverRun.h"
#include "EndsWithSuite.h"
#include "Patience.h"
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

    // The tool's standard output; a failed run gives an empty one, and the
    // caller asks again until a text of its own shows.
    QString ask(const QString& tool, const QStringList& arguments) const {
        return mDisplay.ask(tool, arguments).text;
    }

    // The content area as xwininfo gives it (the window without the frame
    // the window manager adds); empty while the window is not shown.
    QRect placeOf(quint64 window) const {
        const QString info =
            ask(QStringLiteral("xwininfo"), {"-id", QStringLiteral("0x%1").arg(window, 0, 16)});
        if (!info.contains(QLatin1String("IsViewable")))
            return {};
        auto number = [&](const char* label) {
            const QRegularExpression line(QString::fromLatin1(label) +
                                          QStringLiteral(":\\s*(-?\\d+)"));
            return line.match(info).captured(1).toInt();
        };
        return QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"),
                     number("Width"), number("Height"));
    }

    // The whole window as the screen shows it, title bar included: the
    // content's place widened by the frame extents. Empty while the window
    // is not shown or not yet decorated.
    QRect frameOf(quint64 window) const {
        const QRect place = placeOf(window);
        if (place.isEmpty())
            return {};
        const QString id = QStringLiteral("0x%1").arg(window, 0, 16);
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
        return place.adjusted(-left, -top, right, bottom);
    }

    // The edges of a place that the stored form and the X window share: the
    // content area the preferences hold lies below the menu bar, which is
    // part of the X window, so that only the top edges differ.
    static QList<int> sharedEdges(const QRect& place) {
        return {place.left(), place.right(), place.bottom()};
    }

    // The content area the preferences hold, as the next start places it.
    static QRect storedPlace(const QString& prefs) {
        const QJsonObject saved = QJsonDocument::fromJson(readFile(prefs)).object();
        return QRect(saved.value(QStringLiteral("MainWindowLeft")).toInt(),
                     saved.value(QStringLiteral("MainWindowTop")).toInt(),
                     saved.value(QStringLiteral("MainWindowWidth")).toInt(),
                     saved.value(QStringLiteral("MainWindowHeight")).toInt());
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
            EndsWithSuite::arrange(program);
            program.start(QStringLiteral(PAWTRAIL_BINARY), {});
            QVERIFY(program.waitForStarted(-1));
            // The start has shown the window, placed it where the preferences
            // say and the window manager has decorated it: the proofs that
            // the frame is there to be read, waited for as long as the start
            // takes (on a machine whose disk is busy, a first start waits for
            // its database's writes).
            const QRect stored = storedPlace(prefs);
            quint64 window = 0;
            WAIT_VERIFY((window = mDisplay.windowOf(program.processId())) != 0);
            WAIT_COMPARE(sharedEdges(placeOf(window)), sharedEdges(stored));
            QRect frame;
            WAIT_VERIFY(!(frame = frameOf(window)).isEmpty());
            frames.append(frame);

            const DriverRun::Run run = DriverRun::signalAndEnd(program, SIGTERM);
            QVERIFY(run.ended);
            QCOMPARE(run.exitCode, 0);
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
