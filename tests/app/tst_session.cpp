// The end of a session: SIGTERM (logout, shutdown), SIGINT (Ctrl+C) and SIGHUP
// (a closed terminal) quit the running program the normal way: the main
// window's frame and the preferences are saved, the database is closed and
// the data folder let go.

#include "app/AppCore.h"
#include "db/Database.h"

#include "ListData.h"
#include "ProgramIdle.h"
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

// A value of the database the program left behind.
QString stored(const QString& sql, const SqlValues& values = {}) {
    Database db;
    db.open(AppCore::databasePath(), AppCore::databaseKey(), Database::OpenMode::Existing);
    return db.select(sql, values).value(0, 0).toString();
}

// Sends `signal` to the program and answers whether it ended within a few
// seconds; one still running then (waiting for a click) is killed.
bool endsAfter(QProcess& program, int signal) {
    ::kill(pid_t(program.processId()), signal);
    if (program.waitForFinished(20000))
        return true;
    program.kill();
    program.waitForFinished();
    return false;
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
        QVERIFY(ProgramIdle::waitUntilIdle(program.processId())); // running, its window shown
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
        QVERIFY(ProgramIdle::waitUntilIdle(program.processId()));
        QCOMPARE(program.state(), QProcess::Running);
        QVERIFY(QDir(AppCore::dataFolder()).removeRecursively());
        const bool ended = endsAfter(program, SIGTERM);
        const QString errors = QString::fromUtf8(program.readAllStandardError());
        QVERIFY2(ended, qPrintable(QStringLiteral("the program still runs, waiting for a click: ") +
                                   errors));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(errors.contains(QStringLiteral("Pawtrail: Could not save preferences.")),
                 qPrintable(errors));
    }

    // Unsaved edits when a quit signal comes: nobody answers a question, so none
    // is shown. The shown page is saved when it passes its checks (as the
    // question's Save would do) and left otherwise, a record dialog or a box
    // that stands open is closed as its own close does, and the error output
    // says what became of the edits. The program is played to its state by a
    // driver (quit_driver.cpp) and runs with its own services: a box that
    // waited for a click would keep it running, and the deadline catches that.
    void unsavedEditsAtASignal_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("edits");
        QTest::addColumn<QString>("open");
        QTest::addColumn<bool>("saved");
        const QString none = QStringLiteral("none");
        const QString pet = QStringLiteral("pet");
        const QString invalid = QStringLiteral("pet-invalid");
        QTest::newRow("SIGTERM, animal") << int(SIGTERM) << pet << none << true;
        QTest::newRow("SIGHUP, animal") << int(SIGHUP) << pet << none << true;
        QTest::newRow("SIGINT, animal") << int(SIGINT) << pet << none << true;
        QTest::newRow("SIGTERM, animal name too short") << int(SIGTERM) << invalid << none << false;
        QTest::newRow("SIGTERM, animal with a refused date being typed")
            << int(SIGTERM) << QStringLiteral("pet-date") << none << false;
        QTest::newRow("SIGHUP, person") << int(SIGHUP) << QStringLiteral("person") << none << true;
        QTest::newRow("SIGINT, preferences page")
            << int(SIGINT) << QStringLiteral("prefs") << none << true;
        QTest::newRow("SIGTERM, treatment dialog open over the animal")
            << int(SIGTERM) << pet << QStringLiteral("treatment") << true;
        QTest::newRow("SIGHUP, the user's close question open")
            << int(SIGHUP) << pet << QStringLiteral("close") << true;
        QTest::newRow("SIGINT, the close question open, name too short")
            << int(SIGINT) << invalid << QStringLiteral("close") << false;
        QTest::newRow("SIGTERM, the page change's question open")
            << int(SIGTERM) << pet << QStringLiteral("switch") << true;
    }

    void unsavedEditsAtASignal() {
        QFETCH(int, signal);
        QFETCH(QString, edits);
        QFETCH(QString, open);
        QFETCH(bool, saved);

        ListHome seed; // the database as a first start makes it, in a home of its own
        const QString animal =
            ListData::pet(seed.db(), {{QStringLiteral("name"), QStringLiteral("Bella")},
                                      {QStringLiteral("genre"), QStringLiteral("Dog")},
                                      {QStringLiteral("breed"), QStringLiteral("Beagle")},
                                      {QStringLiteral("state"), QStringLiteral("Shelter")},
                                      {QStringLiteral("colour"), QStringLiteral("tricolour")}});
        const QString person =
            ListData::person(seed.db(), {{QStringLiteral("lastname"), QStringLiteral("Berger")},
                                         {QStringLiteral("street"), QStringLiteral("Lindenweg 3")},
                                         {QStringLiteral("zip"), QStringLiteral("30159")},
                                         {QStringLiteral("city"), QStringLiteral("Hannover")},
                                         {QStringLiteral("status"), QStringLiteral("Adopter")}});
        seed.db().close();
        const QString record = edits == QLatin1String("person") ? person : animal;

        QProcess program;
        program.start(QStringLiteral(QUIT_DRIVER), {edits, open, record});
        QVERIFY(program.waitForStarted());
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += program.readAllStandardOutput()).contains("ready") ||
                                     program.state() != QProcess::Running,
                                 60000);
        QCOMPARE(program.state(), QProcess::Running);
        const bool ended = endsAfter(program, signal);
        const QString errors = QString::fromUtf8(program.readAllStandardError());
        QVERIFY2(ended, qPrintable(QStringLiteral("still running after the signal: ") + errors));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(!QFile::exists(AppCore::lockPath()));

        // The error output names the page and the record, and what became of
        // the edits; edits that failed their check say why.
        QString page = QStringLiteral("Preferences");
        if (edits.startsWith(QLatin1String("pet")))
            page = QStringLiteral("Animal details ") + animal;
        else if (edits == QLatin1String("person"))
            page = QStringLiteral("People details ") + person;
        const QString line =
            QStringLiteral("Pawtrail: Quit signal: the unsaved changes of \u201c%1\u201d were %2.")
                .arg(page, saved ? QStringLiteral("saved") : QStringLiteral("not saved"));
        QVERIFY2(errors.contains(line), qPrintable(errors));
        QCOMPARE(errors.contains(QStringLiteral("The data could not be saved")), !saved);

        if (edits.startsWith(QLatin1String("pet"))) {
            const SqlValues guid{animal};
            QCOMPARE(stored(QStringLiteral("SELECT colour FROM pet WHERE GUID = ?"), guid),
                     saved ? QStringLiteral("black and white") : QStringLiteral("tricolour"));
            QCOMPARE(stored(QStringLiteral("SELECT name FROM pet WHERE GUID = ?"), guid),
                     QStringLiteral("Bella"));
        } else if (edits == QLatin1String("person")) {
            QCOMPARE(stored(QStringLiteral("SELECT city FROM people WHERE GUID = ?"), {person}),
                     QStringLiteral("Neustadt"));
        } else {
            QCOMPARE(stored(QStringLiteral("SELECT city FROM prefs")), QStringLiteral("Neustadt"));
        }
        // A record dialog's edits go with it.
        QCOMPARE(stored(QStringLiteral("SELECT COUNT(*) FROM treatment")), QStringLiteral("0"));
    }
};

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
