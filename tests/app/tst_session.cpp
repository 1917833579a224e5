// The end of a session: SIGTERM (logout, shutdown), SIGINT (Ctrl+C) and SIGHUP
// (a closed terminal) quit the running program the normal way: the main
// window's frame and the preferences are saved, the database is closed and
// the data folder let go.

#include "app/AppCore.h"
#include "app/BackupRestore.h"
#include "base/QuitDeadline.h"
#include "db/Database.h"
#include "db/Indexes.h"
#include "text/strings/AdministrationStrings.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/ExportStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/ImportStrings.h"
#include "text/strings/PrefsStrings.h"
#include "text/strings/TreatmentStrings.h"
#include "text/strings/UsersStrings.h"

#include "DriverRun.h"
#include "EndsWithSuite.h"
#include "Leftovers.h"
#include "ListData.h"
#include "Patience.h"
#include "QuitSeed.h"
#include "TestFiles.h"
#include "TestHome.h"
#include "WindowManagerDisplay.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <csignal>

namespace {

// A value of the database file `file`, keyed as every database of the
// installation.
QString storedIn(const QString& file, const QString& sql, const SqlValues& values = {}) {
    Database db;
    db.open(file, AppCore::databaseKey(), Database::OpenMode::ReadOnly);
    return db.select(sql, values).value(0, 0).toString();
}

// A value of the database the program left behind.
QString stored(const QString& sql, const SqlValues& values = {}) {
    Database db;
    db.open(AppCore::databasePath(), AppCore::databaseKey(), Database::OpenMode::Existing);
    return db.select(sql, values).value(0, 0).toString();
}

// The line of the error output that tells what became of the page's edits,
// in `language` (empty: English).
QString editsLine(const QString& record, bool saved, const QString& language = {}) {
    return QStringLiteral("Pawtrail: ") +
           (saved ? Strings::kQuit_EditsSaved(language) : Strings::kQuit_EditsLeft(language))
               .arg(record);
}

// The record of that line as the worker saw it at the signal, in `language`
// ("de" or English): its page and its title line, a new one ("pet-new") by
// the words its state line shows. No identifier: the worker sees none.
QString recordNamed(const QString& edits, const QString& language) {
    const bool german = language == QLatin1String("de");
    if (edits == QLatin1String("pet-new"))
        return german
                   ? QStringLiteral("Tierdetails \u2013 Neuer, noch nicht gespeicherter Datensatz")
                   : QStringLiteral("Animal details \u2013 New, not yet saved record");
    if (edits.startsWith(QLatin1String("pet")))
        return (german ? QStringLiteral("Tierdetails") : QStringLiteral("Animal details")) +
               QStringLiteral(" \u2013 Bella (Dog - Beagle)");
    if (edits == QLatin1String("person"))
        return (german ? QStringLiteral("Personendetails") : QStringLiteral("People details")) +
               QStringLiteral(" \u2013 Berger (30159 Hannover)");
    return german ? QStringLiteral("Einstellungen") : QStringLiteral("Preferences");
}

// The animal "Bella" in a new database, as a first start makes it, with
// `animals` more for an export to write; answers its GUID.
QString seedAnimals(ListHome& seed, int animals) {
    const QString bella =
        ListData::pet(seed.db(), {{QStringLiteral("name"), QStringLiteral("Bella")},
                                  {QStringLiteral("genre"), QStringLiteral("Dog")},
                                  {QStringLiteral("breed"), QStringLiteral("Beagle")},
                                  {QStringLiteral("state"), QStringLiteral("Shelter")},
                                  {QStringLiteral("colour"), QStringLiteral("tricolour")}});
    Database::Transaction transaction(seed.db());
    for (int animal = 1; animal <= animals; ++animal)
        ListData::pet(seed.db(), {{QStringLiteral("name"), QStringLiteral("Stored %1").arg(animal)},
                                  {QStringLiteral("colour"), QStringLiteral("brown")}});
    transaction.commit();
    return bella;
}

// A run of the driver that sends itself the quit signal while its work is
// under way: what it wrote, and how it ended.
struct Run : DriverRun::Run {
    // The line "closes first: …" the driver printed, without its label.
    QString firstClosed() const {
        static const QRegularExpression line(QStringLiteral("closes first: (\\w+)"));
        return line.match(out).captured(1);
    }
    // The GUID of the new animal the driver typed in, when it did.
    QString newAnimal() const {
        static const QRegularExpression line(QStringLiteral("new animal: (\\w+)"));
        return line.match(out).captured(1);
    }
};

// The driver in the present home: once it says "ready", the test sends it
// `signal`; with work under way it sends the signal itself ("signalled").
// With `language` "de" the driver runs in a German locale: the program
// speaks German.
Run runDriver(const QStringList& arguments, int signal = SIGTERM, const QString& language = {}) {
    DriverRun::Driver driver{
        .program = QStringLiteral(QUIT_DRIVER), .arguments = arguments, .signal = signal};
    if (language == QLatin1String("de")) {
        for (const char* variable : {"LC_ALL", "LANG"})
            driver.environment.append({QLatin1String(variable), QStringLiteral("de_DE.UTF-8")});
        driver.environment.append({QStringLiteral("LANGUAGE"), QStringLiteral("de")});
    }
    return {DriverRun::run(driver)};
}

using DriverRun::endedNormally;

// The end of a run held past the driver's deadline of 2 s comes within
// this, a busy machine's delays included (2,009 to 2,093 ms beside
// scripts/busy-machine's disk load, 2,022 to 2,058 ms idle).
constexpr int kDeadlineBoundMs = 4000;

constexpr int kImportRows = 300; // as the driver lists them
constexpr int kExportAnimals = 3000;

} // namespace

namespace {

// A database made elsewhere: `animals` with pictures, and none of the list
// indexes. Enough rows that the opening shows its window while it builds
// them.
void withoutIndexes(Database& db, int animals) {
    Database::Transaction transaction(db);
    for (int animal = 0; animal < animals; ++animal)
        ListData::pet(db, {{QStringLiteral("name"), QStringLiteral("Tier %1").arg(animal)},
                           {QStringLiteral("genre"), QStringLiteral("Dog")},
                           {QStringLiteral("picture"), QByteArray(2000, char(animal))}});
    for (const QString& name : Indexes::names())
        db.execute(QStringLiteral("DROP INDEX ") + name);
    transaction.commit();
}

// The list indexes the database file `file` holds, by name.
QStringList indexesIn(const QString& file) {
    Database db;
    db.open(file, AppCore::databaseKey(), Database::OpenMode::ReadOnly);
    return ListData::indexNames(db);
}

QString journal() {
    return AppCore::databasePath() + QStringLiteral("-journal");
}

// How often the error output holds `line` as a line of its own.
int linesReading(const QString& errors, const QString& line) {
    return int(errors.split(QLatin1Char('\n')).count(line));
}

} // namespace

class TestSession : public QObject {
    Q_OBJECT

    // The seed of the moments at which the signals come (QuitSeed.h).
    quint32 m_seed = 0;
    QRandomGenerator m_moments;

    // The X server of the rows that start the program itself: its window on
    // the display is the proof that the start has ended.
    WindowManagerDisplay m_display;
    QString m_missingTool;

    // Starts the program on the test's display and waits until its main
    // window is there.
    void startShown(QProcess& program) {
        program.setProcessEnvironment(m_display.environment());
        EndsWithSuite::arrange(program);
        program.start(QStringLiteral(PAWTRAIL_BINARY), {});
        QVERIFY(program.waitForStarted(-1));
        // As long as the start takes (on a machine whose disk is busy, a
        // first start waits for its database's writes).
        QVERIFY2(Patience::until(
                     [&] {
                         return m_display.windowOf(program.processId()) != 0 ||
                                program.state() != QProcess::Running;
                     },
                     "the program's window", __FILE__, __LINE__),
                 "the program's window never showed");
        QVERIFY2(program.state() == QProcess::Running,
                 qPrintable(QStringLiteral("the program ended before its window showed: ") +
                            QString::fromUtf8(program.readAllStandardError())));
    }

    // One run with work under way (an import or an export) and unsaved edits
    // on the animal page (`edits`: pet or pet-new): the signal at `moment`
    // as the driver takes it (0: after the last rows). Documents holds an
    // older file of the export's name when `older` says so. `first` is the
    // window that the end's closing of all windows meets first (the
    // import's runs). The program speaks `language` ("de" or English).
    // Checks the end and what the database, the Documents folder and the
    // error output hold afterwards.
    void workAtASignal(int signal, const QString& work, const QString& edits, int moment,
                       const QString& language, bool older = true, const QString& first = {}) {
        ListHome seed;
        const QString bella =
            seedAnimals(seed, work == QLatin1String("export") ? kExportAnimals : 0);
        seed.db().close();
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(QDir().mkpath(documents));
        const QString exported = QDir(documents).filePath(QStringLiteral("Pets_Export.csv"));
        if (older)
            QVERIFY(writeFile(exported, "older"));

        qInfo("%s, signal %d, moment %d", qPrintable(work), signal, moment);
        const Run run =
            runDriver({edits, work, bella, QString::number(signal), QString::number(moment), first},
                      signal, language);
        endedNormally(run);
        if (QTest::currentTestFailed())
            return;

        // The work: cancelled while its rows were written, whole after.
        const bool whole = moment == 0;
        if (work == QLatin1String("import")) {
            QCOMPARE(stored(QStringLiteral("SELECT COUNT(*) FROM pet WHERE petID LIKE 'Q-%'")),
                     QString::number(whole ? kImportRows : 0));
            QVERIFY2(run.errors.contains(Strings::kFile_Success(language)) == whole,
                     qPrintable(run.errors));
            QVERIFY2(run.errors.contains(Strings::kQuit_ImportCancelled(language)) == !whole,
                     qPrintable(run.errors));
            // Read where the driver put it: inside the import's handler while
            // its progress window shows, else once the import has returned.
            QVERIFY2(run.out.contains(moment > 0 ? QLatin1String("signal read during the import")
                                                 : QLatin1String("signal read after the import")),
                     qPrintable(run.out));
            // Cancelled, the import window stays open until the end, which
            // meets the windows in the row's order.
            if (!whole)
                QCOMPARE(run.firstClosed(), first);
        } else {
            const QByteArray written = readFile(exported);
            const QString nothingWritten =
                (older ? Strings::kExport_NothingWritten() : Strings::kExport_NoFileWritten())
                    .arg(QDir::toNativeSeparators(exported));
            if (whole) {
                QVERIFY(written.startsWith("\"ID\";\"GUID\";"));
                QCOMPARE(written.count('\r'), kExportAnimals + 1);
                QVERIFY2(run.errors.contains(Strings::kQuit_ExportWritten().arg(
                             QDir::toNativeSeparators(exported))),
                         qPrintable(run.errors));
            } else if (older) {
                QCOMPARE(written, QByteArray("older"));
                QVERIFY2(run.errors.contains(Strings::kQuit_ExportCancelled() + QLatin1Char(' ') +
                                             nothingWritten),
                         qPrintable(run.errors));
            } else {
                // No older file was there to be kept, and none is said to be.
                QVERIFY(!QFile::exists(exported));
                QVERIFY2(run.errors.contains(Strings::kQuit_ExportCancelled() + QLatin1Char(' ') +
                                             nothingWritten),
                         qPrintable(run.errors));
                QVERIFY2(!run.errors.contains(Strings::kExport_NothingWritten().arg(
                             QDir::toNativeSeparators(exported))),
                         qPrintable(run.errors));
            }
            QCOMPARE(folderEntries(documents), whole || older
                                                   ? QStringList{QStringLiteral("Pets_Export.csv")}
                                                   : QStringList());
        }

        // The edits: saved after the work had ended, as the error output says,
        // naming the record as the worker saw it (a new one's title line is
        // written by that save).
        const QString animal = edits == QLatin1String("pet-new") ? run.newAnimal() : bella;
        QVERIFY(!animal.isEmpty());
        QCOMPARE(linesReading(run.errors, editsLine(recordNamed(edits, language), true, language)),
                 1);
        QVERIFY2(!run.errors.contains(animal), qPrintable(run.errors));
        QCOMPARE(stored(QStringLiteral("SELECT colour FROM pet WHERE GUID = ?"), {animal}),
                 QStringLiteral("black and white"));
        if (edits == QLatin1String("pet-new"))
            QCOMPARE(stored(QStringLiteral("SELECT name FROM pet WHERE GUID = ?"), {animal}),
                     QStringLiteral("Bruno"));
    }

    // A moment while the rows are written: an INSERT statement of the import
    // (it writes its 300 rows in at least ten), or a progress report of the
    // export (13, the first before any row). Drawn from the seed in the
    // order of the rows, so that the seed repeats a run.
    int duringTheRows(const QString& work) {
        return int(m_moments.bounded(1, work == QLatin1String("import") ? 11 : 13));
    }

private Q_SLOTS:
    void initTestCase() {
        m_seed = quitSeed();
        m_moments.seed(m_seed);
        m_missingTool = WindowManagerDisplay::missingTool();
        if (m_missingTool.isEmpty())
            m_display.start();
    }

    void cleanupTestCase() { m_display.stop(); }

    void signalsQuitNormally_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void signalsQuitNormally() {
        QFETCH(int, signal);
        if (!m_missingTool.isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(m_missingTool)));
        const TestHome home;
        // Preferences without a frame: only a window that closes writes one.
        const QString prefs =
            AppCore::dataFolder() + QStringLiteral("/com.quillmoor.pawtrail3.prefs");
        QVERIFY(writeFile(prefs, R"({"Nav_Animal": true, "Nav_People": true, "Nav_PDFFiles": true,
                             "Nav_Prefs": false})"));

        QProcess program;
        startShown(program);
        if (QTest::currentTestFailed())
            return;
        const DriverRun::Run run = DriverRun::signalAndEnd(program, signal);
        QVERIFY2(run.ended,
                 qPrintable(QStringLiteral("still running after the signal: ") + run.errors));
        DriverRun::endedByItself(run);
        if (QTest::currentTestFailed())
            return;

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
        if (!m_missingTool.isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(m_missingTool)));
        const TestHome home;
        QProcess program;
        // Started: the database made, the window shown.
        startShown(program);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(QDir(AppCore::dataFolder()).removeRecursively());
        const DriverRun::Run run = DriverRun::signalAndEnd(program, SIGTERM);
        const QString& errors = run.errors;
        QVERIFY2(
            run.ended,
            qPrintable(QStringLiteral("the program still runs, waiting for a click: ") + errors));
        DriverRun::endedByItself(run);
        if (QTest::currentTestFailed())
            return;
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
    // The record is named as the worker saw it, in the interface language:
    // some rows run in German.
    void unsavedEditsAtASignal_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("edits");
        QTest::addColumn<QString>("open");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("language");
        const QString none = QStringLiteral("none");
        const QString pet = QStringLiteral("pet");
        const QString invalid = QStringLiteral("pet-invalid");
        const QString en = QStringLiteral("en");
        const QString de = QStringLiteral("de");
        QTest::newRow("SIGTERM, animal") << int(SIGTERM) << pet << none << true << en;
        QTest::newRow("SIGHUP, animal") << int(SIGHUP) << pet << none << true << en;
        QTest::newRow("SIGINT, animal, in German") << int(SIGINT) << pet << none << true << de;
        QTest::newRow("SIGTERM, animal name too short")
            << int(SIGTERM) << invalid << none << false << en;
        QTest::newRow("SIGTERM, animal with a refused date being typed")
            << int(SIGTERM) << QStringLiteral("pet-date") << none << false << en;
        QTest::newRow("SIGHUP, person")
            << int(SIGHUP) << QStringLiteral("person") << none << true << en;
        QTest::newRow("SIGINT, preferences page")
            << int(SIGINT) << QStringLiteral("prefs") << none << true << en;
        QTest::newRow("SIGTERM, treatment dialog open over the animal")
            << int(SIGTERM) << pet << QStringLiteral("treatment") << true << en;
        QTest::newRow("SIGHUP, the user's close question open, in German")
            << int(SIGHUP) << pet << QStringLiteral("close") << true << de;
        QTest::newRow("SIGINT, the close question open, name too short, in German")
            << int(SIGINT) << invalid << QStringLiteral("close") << false << de;
        QTest::newRow("SIGTERM, the page change's question open")
            << int(SIGTERM) << pet << QStringLiteral("switch") << true << en;
        QTest::newRow("SIGHUP, a worker thread busy in an event")
            << int(SIGHUP) << pet << QStringLiteral("worker") << true << en;
    }

    void unsavedEditsAtASignal() {
        QFETCH(int, signal);
        QFETCH(QString, edits);
        QFETCH(QString, open);
        QFETCH(bool, saved);
        QFETCH(QString, language);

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

        const Run run = runDriver({edits, open, record}, signal, language);
        endedNormally(run);
        if (QTest::currentTestFailed())
            return;
        const QString& errors = run.errors;

        // The error output names the page and the record as the worker saw
        // it (the title line before the save rewrote it; a name typed into a
        // field that failed its check is not there yet), and what became of
        // the edits; edits that failed their check say why. No identifier.
        QCOMPARE(linesReading(errors, editsLine(recordNamed(edits, language), saved, language)), 1);
        QVERIFY2(!errors.contains(record), qPrintable(errors));
        QCOMPARE(errors.contains(Strings::kError_NoSave(language)), !saved);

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
        // A record dialog's edits go with it, and the error output says so.
        QCOMPARE(stored(QStringLiteral("SELECT COUNT(*) FROM treatment")), QStringLiteral("0"));
        QCOMPARE(errors.contains(
                     Strings::kQuit_EntriesLeft(language).arg(Strings::kTreatment(language))),
                 open == QLatin1String("treatment"));
    }

    // A context menu open at the signal (it runs an event loop of its own
    // until it closes) is closed: the program ends all the same.
    void aContextMenuAtASignal() {
        ListHome seed;
        seedAnimals(seed, 3);
        seed.db().close();
        endedNormally(runDriver({QStringLiteral("none"), QStringLiteral("menu")}));
    }

    // A quit signal during an import cancels it as its Cancel button does:
    // it stores none of its rows; one after the last rows leaves it whole.
    // The signal is read where the row puts it: inside the import's handler
    // while its progress window shows (a report lets events in, the
    // transaction open), or once the import has returned (it came before
    // the window showed, and the import stopped at its first report; or
    // after the last rows). The end's closing of all windows meets the main
    // window or the import window first, as the row says: Qt's own order
    // changes from run to run. Either way the program ends within seconds,
    // the error output says what became of the import, and the animal
    // page's edits are saved once the import's transaction has ended, as
    // the error output says, in the interface language.
    void anImportAtASignal_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("edits");
        QTest::addColumn<QString>("when"); // "shown", "unshown", "after the last rows"
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("language");
        const QString stored = QStringLiteral("pet");
        const QString fresh = QStringLiteral("pet-new");
        const QString shown = QStringLiteral("shown");
        const QString unshown = QStringLiteral("unshown");
        const QString main = QStringLiteral("MainWindow");
        const QString import = QStringLiteral("ImportWindow");
        const QString en = QStringLiteral("en");
        const QString de = QStringLiteral("de");
        QTest::newRow("SIGTERM in a report, stored animal, the main window first")
            << int(SIGTERM) << stored << shown << main << en;
        QTest::newRow("SIGHUP in a report, stored animal, the import window first, in German")
            << int(SIGHUP) << stored << shown << import << de;
        QTest::newRow("SIGINT in a report, new animal, the main window first")
            << int(SIGINT) << fresh << shown << main << en;
        QTest::newRow("SIGTERM in a report, new animal, the import window first, in German")
            << int(SIGTERM) << fresh << shown << import << de;
        QTest::newRow("SIGINT before the window shows, stored animal, the main window first")
            << int(SIGINT) << stored << unshown << main << en;
        QTest::newRow("SIGHUP before the window shows, stored animal, the import window first")
            << int(SIGHUP) << stored << unshown << import << en;
        QTest::newRow("SIGTERM after the last rows, new animal")
            << int(SIGTERM) << fresh << QStringLiteral("after the last rows") << main << en;
    }

    void anImportAtASignal() {
        QFETCH(int, signal);
        QFETCH(QString, edits);
        QFETCH(QString, when);
        QFETCH(QString, first);
        QFETCH(QString, language);
        const QString import = QStringLiteral("import");
        const int moment = when == QLatin1String("shown")     ? duringTheRows(import)
                           : when == QLatin1String("unshown") ? -1
                                                              : 0;
        workAtASignal(signal, import, edits, moment, language, true, first);
    }

    // A quit signal while an export writes its rows cancels it as its Cancel
    // button does: it writes no file (an older one stays as it was, and
    // without one there is none; nothing beside it). One after the last rows
    // leaves the export whole. Either way the program ends within seconds,
    // the error output says what became of the export, and the animal page's
    // edits are saved once it has ended, as the error output says.
    void workUnderWayAtASignal_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("edits");
        QTest::addColumn<bool>("afterTheLastRows");
        QTest::addColumn<bool>("olderFile"); // of the export's name, in Documents
        const QString exporting = QStringLiteral("export");
        const QString stored = QStringLiteral("pet");
        const QString fresh = QStringLiteral("pet-new");
        QTest::newRow("export, SIGTERM, stored animal")
            << int(SIGTERM) << exporting << stored << false << true;
        QTest::newRow("export, SIGINT, new animal")
            << int(SIGINT) << exporting << fresh << false << true;
        QTest::newRow("export, SIGHUP, stored animal")
            << int(SIGHUP) << exporting << stored << false << true;
        QTest::newRow("export, SIGHUP after the last rows, new animal")
            << int(SIGHUP) << exporting << fresh << true << true;
        QTest::newRow("export, SIGTERM, no older file, stored animal")
            << int(SIGTERM) << exporting << stored << false << false;
    }

    void workUnderWayAtASignal() {
        QFETCH(int, signal);
        QFETCH(QString, work);
        QFETCH(QString, edits);
        QFETCH(bool, afterTheLastRows);
        QFETCH(bool, olderFile);
        workAtASignal(signal, work, edits, afterTheLastRows ? 0 : duringTheRows(work), {},
                      olderFile);
    }

    // A backup under way at the signal is cancelled: no backup file and
    // nothing beside it in the Documents folder, and the error output does
    // not say that one was written; the page's edits are saved after it.
    void aBackupAtASignal() {
        ListHome seed;
        const QString bella = seedAnimals(seed, 500);
        seed.db().close();
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(QDir().mkpath(documents));

        const Run run = runDriver(
            {QStringLiteral("pet"), QStringLiteral("backup"), bella, QString::number(SIGTERM)});
        endedNormally(run);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(folderEntries(documents), QStringList());
        QVERIFY2(!run.errors.contains(Strings::kPrefs_BackupFinished()), qPrintable(run.errors));
        QVERIFY2(run.errors.contains(Strings::kBackup_Cancelled()), qPrintable(run.errors));
        QCOMPARE(linesReading(run.errors, editsLine(recordNamed(QStringLiteral("pet"), {}), true)),
                 1);
        QVERIFY2(!run.errors.contains(bella), qPrintable(run.errors));
        QCOMPARE(stored(QStringLiteral("SELECT colour FROM pet WHERE GUID = ?"), {bella}),
                 QStringLiteral("black and white"));
    }

    // A restore under way at the signal is cancelled as its Cancel button
    // does: the database stays as it was, nothing of the restore is left
    // beside it, and the error output says that it was not replaced, naming
    // the safety backup when that had been written (it holds the database as
    // it was). One as the checked copy takes the database file's place, when
    // nothing can be cancelled any more, restores whole and says so.
    void aRestoreAtASignal_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("moment"); // as quit_driver takes it
        QTest::addColumn<bool>("safetyWritten");
        QTest::addColumn<bool>("restored");
        QTest::newRow("SIGTERM during the safety backup") << int(SIGTERM) << 1 << false << false;
        QTest::newRow("SIGINT while the backup is copied beside the database")
            << int(SIGINT) << 2 << true << false;
        QTest::newRow("SIGHUP as the database file is replaced")
            << int(SIGHUP) << 0 << true << true;
    }

    void aRestoreAtASignal() {
        QFETCH(int, signal);
        QFETCH(int, moment);
        QFETCH(bool, safetyWritten);
        QFETCH(bool, restored);

        // The chosen backup holds Bella as "tricolour"; the database since
        // then has her as "sable".
        ListHome seed;
        const QString bella = seedAnimals(seed, 500);
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(QDir().mkpath(documents));
        const BackupRestore::Outcome chosen = BackupRestore::backup(
            seed.core, documents, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
        QVERIFY2(chosen.done(), qPrintable(chosen.reason));
        seed.db().execute(QStringLiteral("UPDATE pet SET colour = 'sable' WHERE GUID = ?"),
                          {bella});
        seed.db().close();
        const QStringList dataFolder = folderEntries(AppCore::dataFolder());
        const QString colour = QStringLiteral("SELECT colour FROM pet WHERE GUID = ?");

        const Run run =
            runDriver({QStringLiteral("none"), QStringLiteral("restore"), chosen.fileName,
                       QString::number(signal), QString::number(moment)});
        endedNormally(run);
        if (QTest::currentTestFailed())
            return;

        QCOMPARE(stored(colour, {bella}),
                 restored ? QStringLiteral("tricolour") : QStringLiteral("sable"));
        // The preferences come at the end; nothing of the restore stays.
        QCOMPARE(newEntries(AppCore::dataFolder(), dataFolder),
                 QStringList{QStringLiteral("com.quillmoor.pawtrail3.prefs")});

        // Beside the chosen backup, the safety backup when it was written: the
        // database as it was before the restore.
        QStringList safety = folderEntries(documents);
        QVERIFY2(safety.removeOne(chosen.fileName), qPrintable(safety.join(QLatin1Char(' '))));
        QCOMPARE(safety.size(), safetyWritten ? 1 : 0);
        if (safetyWritten) {
            QVERIFY(BackupRestore::list(documents).contains(safety.first()));
            QCOMPARE(storedIn(QDir(documents).filePath(safety.first()), colour, {bella}),
                     QStringLiteral("sable"));
        }

        // A cancelled restore is never said to be done, nor a done one
        // cancelled; the safety backup is named when there is one.
        const QString& errors = run.errors;
        QVERIFY2(errors.contains(Strings::kRestore_Done().arg(chosen.fileName)) == restored,
                 qPrintable(errors));
        QVERIFY2(errors.contains(Strings::kRestore_Cancelled()) == !restored, qPrintable(errors));
        if (restored) {
            QVERIFY2(errors.contains(Strings::kRestore_DoneExplanation().arg(safety.first())),
                     qPrintable(errors));
        } else if (safetyWritten) {
            QVERIFY2(errors.contains(Strings::kRestore_Cancelled() + QLatin1Char(' ') +
                                     Strings::kRestore_CancelledSafety().arg(safety.first())),
                     qPrintable(errors));
        } else {
            const QString backedUp =
                Strings::kRestore_CancelledSafety().section(QStringLiteral("%1"), 0, 0);
            QVERIFY2(!errors.contains(backedUp), qPrintable(errors));
        }
    }

    // A quit signal while the first opening builds the list indexes the file
    // lacks stops the build at once, also inside one index: none of them is
    // kept, the run ends as after any signal and says so, and the next
    // start builds them all. The signal comes as the chosen index statement
    // begins on the build's thread (the first is the animal list's index),
    // which the driver holds there until the program has seen the signal.
    // One as the last index begins, over a table without rows, comes when
    // the build is as good as done: every index is kept, and nothing said.
    void theFirstIndexingStoppedByASignal_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("moment"); // the index statement, from 1; 0: seeded
        QTest::addColumn<bool>("stopped");
        const int statements = int(Indexes::statements().size());
        QTest::newRow("SIGTERM inside the animal list's index") << int(SIGTERM) << 1 << true;
        QTest::newRow("SIGINT at a seeded index") << int(SIGINT) << 0 << true;
        QTest::newRow("SIGHUP inside the last animal index")
            << int(SIGHUP) << int(Indexes::names().indexOf(QStringLiteral("pet_rehomed")) + 1)
            << true;
        QTest::newRow("SIGTERM as the last index begins") << int(SIGTERM) << statements << false;
    }

    void theFirstIndexingStoppedByASignal() {
        QFETCH(int, signal);
        QFETCH(int, moment);
        QFETCH(bool, stopped);
        if (moment == 0)
            moment = int(m_moments.bounded(2, int(Indexes::statements().size())));
        qInfo("the signal at index statement %d", moment);
        ListHome seed;
        withoutIndexes(seed.db(), 4000);
        seed.db().close();

        const Run run = runDriver({QStringLiteral("none"), QStringLiteral("indexes"), QString(),
                                   QString::number(signal), QString::number(moment)});
        endedNormally(run);
        if (QTest::currentTestFailed())
            return;
        // What is left proves the stop; how soon it came is a figure only.
        qInfo("ended %lld ms after the signal", run.endedAfter);
        QCOMPARE(
            linesReading(run.errors, QStringLiteral("Pawtrail: ") + Strings::kQuit_IndexesLeft()),
            stopped ? 1 : 0);
        QVERIFY2(!run.errors.contains(QStringLiteral("could not be made")), qPrintable(run.errors));
        QCOMPARE(indexesIn(AppCore::databasePath()),
                 stopped ? QStringList() : ListData::everyIndex());
        QVERIFY(!QFile::exists(journal()));

        // The next start builds every one.
        endedNormally(runDriver({QStringLiteral("none"), QStringLiteral("none")}));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(indexesIn(AppCore::databasePath()), ListData::everyIndex());
        QCOMPARE(stored(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        QVERIFY(!QFile::exists(journal()));
    }

    // The restore's opening builds the indexes the same way: a backup
    // without them, restored as the signal comes, is used without them for
    // the rest of the run, and the next start builds them.
    void aRestoredFileWithoutIndexesAtASignal() {
        ListHome seed;
        const QString bella = seedAnimals(seed, 0);
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(QDir().mkpath(documents));
        for (const QString& name : Indexes::names())
            seed.db().execute(QStringLiteral("DROP INDEX ") + name);
        const BackupRestore::Outcome chosen = BackupRestore::backup(
            seed.core, documents, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
        QVERIFY2(chosen.done(), qPrintable(chosen.reason));
        seed.core.DB_Connect(); // the live database has them again
        seed.db().close();
        QCOMPARE(indexesIn(AppCore::databasePath()), ListData::everyIndex());

        const Run run = runDriver({QStringLiteral("none"), QStringLiteral("restore"),
                                   chosen.fileName, QString::number(SIGTERM), QString::number(0)});
        endedNormally(run);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(run.errors.contains(Strings::kRestore_Done().arg(chosen.fileName)),
                 qPrintable(run.errors));
        QCOMPARE(
            linesReading(run.errors, QStringLiteral("Pawtrail: ") + Strings::kQuit_IndexesLeft()),
            1);
        QCOMPARE(indexesIn(AppCore::databasePath()), QStringList());

        endedNormally(runDriver({QStringLiteral("none"), QStringLiteral("none")}));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(indexesIn(AppCore::databasePath()), ListData::everyIndex());
        QCOMPARE(stored(QStringLiteral("SELECT name FROM pet WHERE GUID = ?"), {bella}),
                 QStringLiteral("Bella"));
    }

    // The end has a deadline: whatever holds it (a window that will not
    // close, a handler that keeps the window's thread and lets no event in,
    // one in the middle of a write), the process ends that long after the
    // first signal, as a kill ends it, with one line naming what was still
    // open or running and an exit code of its own. The line is the
    // interface language's throughout: each row runs in English and in
    // German. The driver shortens the deadline to 2 s.
    void theEndHasADeadline_data() {
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("running"); // as the line names it
        for (const QString& language : {QStringLiteral("en"), QStringLiteral("de")}) {
            const char* in = language == QLatin1String("de") ? ", in German" : "";
            QTest::addRow("a window that will not close%s", in)
                << QStringLiteral("refuse") << language
                << Strings::kQuit_DeadlineWindow(language).arg(QStringLiteral("Refusing window"));
            QTest::addRow("the window's thread held%s", in)
                << QStringLiteral("hold") << language << Strings::kQuit_DeadlineHeld(language);
            QTest::addRow("the window's thread held inside a write%s", in)
                << QStringLiteral("hold-write") << language
                << Strings::kQuit_DeadlineHeld(language);
        }
    }

    void theEndHasADeadline() {
        QFETCH(QString, open);
        QFETCH(QString, language);
        QFETCH(QString, running);
        ListHome seed;
        seedAnimals(seed, 0);
        seed.db().close();

        const Run run = runDriver({QStringLiteral("none"), open}, SIGTERM, language);
        QVERIFY2(run.reached, qPrintable(run.unreached));
        QVERIFY2(run.ended, qPrintable(QStringLiteral("still running after the signal: ") +
                                       run.out + run.errors));
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.exitCode, QuitDeadline::kExitCode);
        qInfo("ended %lld ms after the signal", run.endedAfter);
        QVERIFY2(run.endedAfter < kDeadlineBoundMs, qPrintable(QString::number(run.endedAfter)));
        // One line, naming it among what was open (closeAllWindows stops at
        // the first window that stays, so the main window may stay too).
        const QString deadline = Strings::kQuit_Deadline(language);
        const QString opening =
            QStringLiteral("Pawtrail: ") +
            deadline.section(QStringLiteral("%2"), 0, 0).arg(QStringLiteral("2"));
        const QString closing = deadline.section(QStringLiteral("%2"), 1);
        QStringList lines;
        for (const QString& line : run.errors.split(QLatin1Char('\n')))
            if (line.startsWith(opening))
                lines.append(line);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().endsWith(closing), qPrintable(lines.first()));
        const QStringList named =
            lines.first().mid(opening.size()).chopped(closing.size()).split(QStringLiteral("; "));
        QVERIFY2(named.contains(running), qPrintable(lines.first()));
        // Each of them in the row's language: a window by its title, or one
        // of the catalogue's own phrases.
        const QString window = Strings::kQuit_DeadlineWindow(language);
        for (const QString& part : named) {
            const bool aWindow = part.startsWith(window.section(QStringLiteral("%1"), 0, 0)) &&
                                 part.endsWith(window.section(QStringLiteral("%1"), 1));
            QVERIFY2(aWindow || part == Strings::kQuit_DeadlineHeld(language) ||
                         part == Strings::kQuit_DeadlineWork(language) ||
                         part == Strings::kQuit_DeadlineClosing(language),
                     qPrintable(part));
        }
        if (open != QLatin1String("hold-write"))
            return;

        // The write had reached the file; its journal undoes it at the next
        // start, which takes the data folder over without a word.
        QVERIFY(QFile::exists(journal()));
        const Run next = runDriver({QStringLiteral("none"), QStringLiteral("none")});
        endedNormally(next);
        QVERIFY2(!next.errors.contains(Strings::kError_AlreadyRunning()), qPrintable(next.errors));
        QCOMPARE(stored(QStringLiteral("SELECT COUNT(*) FROM pet WHERE name = 'Held'")),
                 QStringLiteral("0"));
        QCOMPARE(stored(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        QVERIFY(!QFile::exists(journal()));
    }

    // A box that the end of a work shows (the import done, a backup or a
    // restore finished) and that the signal closes puts its text on the
    // error output, once: whoever logs out before reading it has the
    // record. A box closed by its OK before any signal says nothing there.
    void aBoxClosedByASignal_data() {
        QTest::addColumn<QString>("work");
        QTest::addColumn<bool>("closedByOk");
        for (const char* work : {"import-box", "backup-box", "restore-box"}) {
            QTest::addRow("%s, closed by the signal", work) << QString::fromLatin1(work) << false;
            QTest::addRow("%s, closed by OK", work) << QString::fromLatin1(work) << true;
        }
    }

    void aBoxClosedByASignal() {
        QFETCH(QString, work);
        QFETCH(bool, closedByOk);
        ListHome seed;
        seedAnimals(seed, 20);
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(QDir().mkpath(documents));
        QString chosen;
        if (work == QLatin1String("restore-box")) {
            const BackupRestore::Outcome backup = BackupRestore::backup(
                seed.core, documents, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
            QVERIFY2(backup.done(), qPrintable(backup.reason));
            chosen = backup.fileName;
        }
        seed.db().close();

        const Run run = runDriver({QStringLiteral("none"), work, chosen, QString::number(SIGTERM),
                                   closedByOk ? QStringLiteral("1") : QStringLiteral("0")});
        endedNormally(run);
        if (QTest::currentTestFailed())
            return;
        QString text = Strings::kFile_Success();
        if (work == QLatin1String("backup-box"))
            text = Strings::kPrefs_BackupFinished();
        else if (work == QLatin1String("restore-box"))
            text = Strings::kRestore_Done().arg(chosen);
        QCOMPARE(run.errors.count(text), closedByOk ? 0 : 1);
        if (closedByOk)
            return;
        // The whole box: its explanation beside its text.
        if (work == QLatin1String("restore-box")) {
            QStringList safety = folderEntries(documents);
            safety.removeOne(chosen);
            QCOMPARE(safety.size(), 1);
            QVERIFY2(run.errors.contains(QStringLiteral("Pawtrail: ") + text + QLatin1Char(' ') +
                                         Strings::kRestore_DoneExplanation().arg(safety.first())),
                     qPrintable(run.errors));
        } else if (work == QLatin1String("backup-box")) {
            const QStringList written = folderEntries(documents);
            QCOMPARE(written.size(), 1);
            QCOMPARE(
                linesReading(run.errors, QStringLiteral("Pawtrail: ") + text + written.first()), 1);
        } else {
            QCOMPARE(linesReading(run.errors, QStringLiteral("Pawtrail: ") + text), 1);
        }
    }
};

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
