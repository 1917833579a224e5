// What the X suites read from the X tools (WindowManagerDisplay.h): a
// premise about a window holds only on a positive answer. With stand-ins
// for xwininfo and xprop first on PATH, each answering its runs as a row
// says: an answer that takes longer than any bound of its own is still read;
// a window is gone on an unmapped or unviewable state or on xwininfo's own
// error for a window that no longer exists; a run that printed nothing,
// failed otherwise or crashed proves nothing, and the tool is asked again.

#include "WindowManagerDisplay.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(WindowManagerDisplay::MapState)

namespace {

using MapState = WindowManagerDisplay::MapState;

const QByteArray kViewable = "echo '  Map State: IsViewable'";
const QByteArray kUnmapped = "echo '  Map State: IsUnMapped'";
const QByteArray kNoSuchWindow =
    "echo 'xwininfo: error: No such window with id 0x4a00007.' >&2; exit 1";
const QByteArray kTwoWindows =
    "echo '_NET_CLIENT_LIST_STACKING(WINDOW): window id # 0x400007, 0x600003'";

} // namespace

class TestWindowAnswers : public QObject {
    Q_OBJECT

    QTemporaryDir mTools;          // the stand-ins, first on PATH
    WindowManagerDisplay mDisplay; // not started: the stand-ins need no server

    // The stand-in `tool`: its first run does `first`, every later one
    // `later`; each run is counted in the file <tool>.runs.
    bool standIn(const QString& tool, const QByteArray& first, const QByteArray& later) {
        const QString runs = mTools.filePath(tool + QStringLiteral(".runs"));
        QFile::remove(runs);
        QFile script(mTools.filePath(tool));
        if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        script.write("#!/bin/sh\n"
                     "echo run >> '" +
                     runs.toUtf8() +
                     "'\n"
                     "if [ \"$(wc -l < '" +
                     runs.toUtf8() + "')\" -eq 1 ]; then\n" + first + "\nelse\n" + later +
                     "\nfi\n");
        script.close();
        return script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    int runs(const QString& tool) const {
        QFile file(mTools.filePath(tool + QStringLiteral(".runs")));
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(mTools.isValid());
        qputenv("PATH", QFile::encodeName(mTools.path()) + ':' + qgetenv("PATH"));
    }

    // A run's end is waited for, and a failed run is told from an answer.
    void askTellsAFailedRun_data() {
        QTest::addColumn<QByteArray>("run");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("text");
        QTest::newRow("an answer")
            << QByteArray("echo 'Map State: IsViewable'") << true << "Map State: IsViewable\n";
        QTest::newRow("exit 1") << QByteArray("echo 'half'; exit 1") << false << "half\n";
        QTest::newRow("a crash") << QByteArray("kill -SEGV $$") << false << "";
    }
    void askTellsAFailedRun() {
        QFETCH(QByteArray, run);
        QFETCH(bool, ok);
        QFETCH(QString, text);
        QVERIFY(standIn(QStringLiteral("xwininfo"), run, run));
        const WindowManagerDisplay::Answer answer =
            mDisplay.ask(QStringLiteral("xwininfo"), {"-id", "0x4a00007"});
        QCOMPARE(answer.ok(), ok);
        QCOMPARE(answer.text, text);
        QCOMPARE(runs(QStringLiteral("xwininfo")), 1);
    }

    void mapState_data() {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("later");
        QTest::addColumn<MapState>("state");
        QTest::addColumn<int>("runs"); // of xwininfo

        QTest::newRow("viewable after 15 s")
            << "sleep 15; " + kViewable << kUnmapped << MapState::Viewable << 1;
        QTest::newRow("viewable") << kViewable << kUnmapped << MapState::Viewable << 1;
        QTest::newRow("unmapped") << kUnmapped << kViewable << MapState::Gone << 1;
        QTest::newRow("unviewable")
            << QByteArray("echo '  Map State: IsUnviewable'") << kViewable << MapState::Gone << 1;
        QTest::newRow("no such window") << kNoSuchWindow << kViewable << MapState::Gone << 1;
        // No answer: asked again.
        QTest::newRow("nothing, then viewable")
            << QByteArray("exit 0") << kViewable << MapState::Viewable << 2;
        QTest::newRow("nothing and exit 1, then gone")
            << QByteArray("exit 1") << kNoSuchWindow << MapState::Gone << 2;
        QTest::newRow("another error, then viewable")
            << QByteArray("echo 'xwininfo: unable to open display' >&2; exit 1") << kViewable
            << MapState::Viewable << 2;
        QTest::newRow("the error on the output, then viewable")
            << QByteArray("echo 'No such window with id 0x4a00007.'; exit 1") << kViewable
            << MapState::Viewable << 2;
        QTest::newRow("a crash, then unmapped")
            << QByteArray("kill -SEGV $$") << kUnmapped << MapState::Gone << 2;
    }
    void mapState() {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, later);
        QFETCH(MapState, state);
        QFETCH(int, runs);
        QVERIFY(standIn(QStringLiteral("xwininfo"), first, later));
        QCOMPARE(mDisplay.mapState(QStringLiteral("0x4a00007")), state);
        QCOMPARE(this->runs(QStringLiteral("xwininfo")), runs);
    }

    // The windows a property names: an empty list only on xprop's answer.
    void windows_data() {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QList<quint64>>("windows");
        QTest::addColumn<int>("runs"); // of xprop

        const QList<quint64> both{0x400007, 0x600003};
        QTest::newRow("two") << kTwoWindows << both << 1;
        QTest::newRow("two after 15 s") << "sleep 15; " + kTwoWindows << both << 1;
        QTest::newRow("none") << QByteArray("echo '_NET_CLIENT_LIST_STACKING:  not found.'")
                              << QList<quint64>{} << 1;
        QTest::newRow("nothing and exit 1, then two") << QByteArray("exit 1") << both << 2;
        QTest::newRow("a crash, then two") << QByteArray("kill -SEGV $$") << both << 2;
    }
    void windows() {
        QFETCH(QByteArray, first);
        QFETCH(QList<quint64>, windows);
        QFETCH(int, runs);
        QVERIFY(standIn(QStringLiteral("xprop"), first, kTwoWindows));
        QCOMPARE(mDisplay.windows({"-root"}, QStringLiteral("_NET_CLIENT_LIST_STACKING")), windows);
        QCOMPARE(this->runs(QStringLiteral("xprop")), runs);
    }
};

QTEST_GUILESS_MAIN(TestWindowAnswers)
#include "tst_window_answers.moc"
