// The end of a session: SIGTERM (logout, shutdown), SIGINT (Ctrl+C) and SIGHUP
// (a closed terminal) quit the running program the normal way: the main
// window's frame and the preferences are saved, the database is closed and
// the data folder let go.

#include "app/AppCore.h"
#include "db/Database.h"

#include "TestFiles.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <csignal>

namespace {

// The processor time /proc gives for a process (user and system, in clock
// ticks), or -1 when it cannot be read.
qint64 processorTicks(qint64 pid) {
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
bool waitUntilIdle(qint64 pid) {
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

} // namespace

class TestSession : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void signalsQuitNormally_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void signalsQuitNormally() {
        QFETCH(int, signal);
        const TestHome home;
        // Preferences without a frame: only a window that closes writes one.
        const QString prefs =
            AppCore::dataFolder() + QStringLiteral("/com.quillmoor.pawtrail3.prefs");
        QVERIFY(writeFile(prefs, R"({"Nav_Animal": true, "Nav_People": true, "Nav_PDFFiles": true,
                             "Nav_Prefs": false})"));

        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(PAWTRAIL_BINARY), {});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(AppCore::lockPath()), 30000);
        QVERIFY(waitUntilIdle(program.processId())); // running, its window shown
        QCOMPARE(program.state(), QProcess::Running);
        ::kill(pid_t(program.processId()), signal);
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        const QJsonObject saved = QJsonDocument::fromJson(readFile(prefs)).object();
        for (const char* key :
             {"MainWindowTop", "MainWindowLeft", "MainWindowHeight", "MainWindowWidth"})
            QVERIFY2(saved.value(QLatin1String(key)).isDouble(), key);
        QCOMPARE(saved.value(QStringLiteral("MainWindowWidth")).toInt(), 1024);
        QCOMPARE(saved.value(QStringLiteral("Nav_Prefs")).toBool(true), false);
        QVERIFY(!QFile::exists(AppCore::lockPath()));
        QVERIFY(!QFile::exists(AppCore::databasePath() + QStringLiteral("-journal")));

        // The file the whole program made (its web engine brings plain
        // libsqlite3 along) is SQLCipher's: encrypted from its first page.
        QFile made(AppCore::databasePath());
        QVERIFY(made.open(QIODevice::ReadOnly));
        QVERIFY(!made.read(16).startsWith("SQLite format 3"));
        Database db;
        db.open(AppCore::databasePath(), AppCore::databaseKey(), Database::OpenMode::Existing);
        QVERIFY(!db.cipherVersion().isEmpty());
    }

    // The data folder removed while the program runs (the preferences cannot
    // be written at the end): after a quit signal nobody may be there to
    // answer a message box, so the failure goes to the error output and the
    // program ends all the same.
    void aFailureAtTheEndAfterASignal() {
        const TestHome home;
        QProcess program;
        program.start(QStringLiteral(PAWTRAIL_BINARY), {});
        QVERIFY(program.waitForStarted());
        // Started: the database made, the window shown.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(AppCore::databasePath()), 30000);
        QVERIFY(waitUntilIdle(program.processId()));
        QCOMPARE(program.state(), QProcess::Running);
        QVERIFY(QDir(AppCore::dataFolder()).removeRecursively());
        ::kill(pid_t(program.processId()), SIGTERM);
        const bool ended = program.waitForFinished(30000);
        if (!ended) {
            program.kill();
            program.waitForFinished();
        }
        const QString errors = QString::fromUtf8(program.readAllStandardError());
        QVERIFY2(ended, qPrintable(QStringLiteral("the program still runs, waiting for a click: ") +
                                   errors));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(errors.contains(QStringLiteral("Pawtrail: Could not save preferences.")),
                 qPrintable(errors));
    }
};

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
