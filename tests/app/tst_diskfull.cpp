// A refused database write as the user meets it: the fixed English line, and
// beside it the cause in the interface language where it is known. A full
// disk says "The disk is full." (the disk is a small file system filled to
// the last block), and a backup onto it says so, the engine's text after it;
// a data folder that takes no file says so and names the folder; a database
// file moved or replaced while the program runs says so. Any other cause:
// the line alone.

#include "FakeServices.h"
#include "FileModes.h"
#include "FileRights.h"
#include "ListData.h"
#include "TestFiles.h"
#include "TestHome.h"

#include "app/AppCore.h"
#include "app/BackupRestore.h"
#include "base/Services.h"
#include "db/Database.h"
#include "db/PetStore.h"
#include "db/WriteErrors.h"
#include "text/Catalogue.h"
#include "text/strings/GeneralStrings.h"

#include <QDir>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// A started program's data with one black animal, and its colour saved as
// the record page saves it: through the store, a refusal shown with the
// page's line.
class StartedStore {
public:
    StartedStore() {
        core.OpenPreferencesAndDatabase();
        m_guid = ListData::pet(core.DB(), {{"name", "Rex"}, {"colour", "black"}});
    }
    ~StartedStore() { core.DB().close(); }

    // The engine's refusal, shown; nothing when the save went through.
    std::optional<DatabaseError> saveColour(const QString& colour) {
        try {
            PetStore(core.DB()).update(m_guid, {{"name", "Rex"}, {"colour", colour}});
        } catch (const DatabaseError& error) {
            Services::get().writeFailed(
                WriteErrors::line(WriteErrors::Updating, QStringLiteral("pet"), {}), error);
            return error;
        }
        return std::nullopt;
    }
    QString colour() { return core.DB().select("SELECT colour FROM pet").text("colour"); }

    TestHome home;
    FakeServices services;
    AppCore core;

private:
    QString m_guid;
};

} // namespace

class TestDiskFull : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { Catalogue::setInterfaceLanguage(QStringLiteral("en")); }

    void aDatabaseWrite_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("explanation");
        QTest::newRow("English") << "en"
                                 << "The disk is full.";
        QTest::newRow("German") << "de"
                                << "Der Datenträger ist voll.";
    }

    void aDatabaseWrite() {
        QFETCH(QString, language);
        QFETCH(QString, explanation);
        const SmallFileSystem disk(256);
        if (!disk.isMounted())
            QSKIP("this machine does not let the test mount a small file system");
        const TestHome home;
        const FakeServices services;
        Catalogue::setInterfaceLanguage(language);
        Database db;
        db.open(disk.path() + QStringLiteral("/ptl3.sqlite"), AppCore::databaseKey(),
                Database::OpenMode::Create);
        db.execute(QStringLiteral("CREATE TABLE files (GUID TEXT, data BLOB)"));
        disk.fill();
        try {
            db.execute(QStringLiteral("INSERT INTO files (GUID, data) VALUES (?, ?)"),
                       {QStringLiteral("A1"), QByteArray(512 * 1024, 'p')});
            QFAIL("the write went through");
        } catch (const DatabaseError& error) {
            QCOMPARE(error.primaryCode(), 13); // SQLITE_FULL
            QCOMPARE(error.systemErrno(), ENOSPC);
            Services::get().writeFailed(QStringLiteral("Error inserting into files: "), error);
        }
        QCOMPARE(services.messages, QStringList{QStringLiteral("Error inserting into files: ") +
                                                QStringLiteral("database or disk is full")});
        QCOMPARE(services.explanations, QStringList{explanation});
        // Nothing was stored; the database still answers.
        QCOMPARE(db.select(QStringLiteral("SELECT count(*) AS n FROM files")).integer("n"), 0);
    }

    // Any other refusal keeps the box as it was: the line alone.
    void otherRefusalsHaveNoExplanation_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("systemErrno");
        QTest::addColumn<QString>("message");
        QTest::newRow("a constraint") << 19 << 0 << "constraint failed";
        QTest::newRow("a file opened for reading only")
            << 8 << 0 << "attempt to write a readonly database";
        QTest::newRow("a file that cannot be opened, for another reason")
            << 14 << ENOENT << "unable to open database file";
        QTest::newRow("an I/O error") << 10 << EIO << "disk I/O error";
        QTest::newRow("another program's lock") << 5 << 0 << "database is locked";
        QTest::newRow("no permission, without a database file to name")
            << 14 << EACCES << "unable to open database file";
    }

    void otherRefusalsHaveNoExplanation() {
        QFETCH(int, code);
        QFETCH(int, systemErrno);
        QFETCH(QString, message);
        const FakeServices services;
        Services::get().writeFailed(QStringLiteral("Error updating pet: "),
                                    DatabaseError(code, message, systemErrno));
        QCOMPARE(services.messages, QStringList{QStringLiteral("Error updating pet: ") + message});
        QCOMPARE(services.explanations, QStringList{QString()});
    }

    // The data folder takes no new file, so the engine cannot make its
    // journal: an animal's save through its store fails with the engine's
    // "unable to open database file", and the box names the cause and the
    // folder. Nothing is written; once the folder takes files again, the save
    // goes through. As the superuser the folder's rights hold only while the
    // overriding capabilities are set aside.
    void aFolderThatCannotBeWritten_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("explanation"); // %1: the folder
        const QString english = "There is no permission to write to Pawtrail's data folder %1. "
                                "Please check that the folder belongs to you and that its disk "
                                "can be written.";
        const QString german = "Pawtrail darf nicht in seinen Datenordner %1 schreiben. Bitte "
                               "prüfen Sie, ob der Ordner Ihnen gehört und ob sein Datenträger "
                               "beschrieben werden kann.";
        QTest::newRow("no permission, English") << "en"
                                                << "no permission" << english;
        QTest::newRow("no permission, German") << "de"
                                               << "no permission" << german;
        QTest::newRow("a disk that can only be read") << "en"
                                                      << "read-only" << english;
    }

    void aFolderThatCannotBeWritten() {
        QFETCH(QString, language);
        QFETCH(QString, way);
        QFETCH(QString, explanation);
        StartedStore started;
        Catalogue::setInterfaceLanguage(language);
        const QString folder = AppCore::dataFolder();
        std::optional<DatabaseError> refused;
        {
            std::unique_ptr<ReadOnlyView> view;
            std::unique_ptr<FileRightsHold> rights;
            if (way == "read-only") {
                view = std::make_unique<ReadOnlyView>(folder);
                if (!view->isMounted())
                    QSKIP("this machine does not let the test mount a folder read-only");
            } else {
                QVERIFY(
                    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
                rights = std::make_unique<FileRightsHold>();
            }
            refused = started.saveColour(QStringLiteral("brown"));
            rights.reset();
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
        }
        QVERIFY(refused);
        QCOMPARE(refused->systemErrno(), way == "read-only" ? EROFS : EACCES);
        QCOMPARE(started.services.messages,
                 QStringList{QStringLiteral("Error updating pet: unable to open database file")});
        QCOMPARE(started.services.explanations,
                 QStringList{explanation.arg(QDir::toNativeSeparators(folder))});
        QCOMPARE(started.colour(), QStringLiteral("black"));
        QVERIFY(!started.saveColour(QStringLiteral("brown")));
        QCOMPARE(started.colour(), QStringLiteral("brown"));
    }

    // The database file was moved away or replaced by another while the
    // program runs: the engine refuses the next write ("attempt to write a
    // readonly database"), and the box says what happened and what to do.
    void aMovedOrReplacedDatabaseFile_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<QString>("explanation");
        const QString english = "The database file was moved or replaced while Pawtrail was "
                                "running. Please quit Pawtrail and start it again.";
        QTest::newRow("moved away") << "en" << false << english;
        QTest::newRow("replaced") << "en" << true << english;
        QTest::newRow("replaced, German")
            << "de" << true
            << "Die Datenbankdatei wurde verschoben oder ersetzt, während Pawtrail lief. Bitte "
               "beenden Sie Pawtrail und starten Sie es neu.";
    }

    void aMovedOrReplacedDatabaseFile() {
        QFETCH(QString, language);
        QFETCH(bool, replaced);
        QFETCH(QString, explanation);
        StartedStore started;
        Catalogue::setInterfaceLanguage(language);
        const QString live = AppCore::databasePath();
        const QString other = live + QStringLiteral(".other");
        if (replaced)
            QVERIFY(QFile::copy(live, other));
        QCOMPARE(std::rename(QFile::encodeName(replaced ? other : live).constData(),
                             QFile::encodeName(replaced ? live : other).constData()),
                 0);
        const std::optional<DatabaseError> refused = started.saveColour(QStringLiteral("brown"));
        QVERIFY(refused);
        QCOMPARE(refused->code(), 8 | 4 << 8); // SQLITE_READONLY_DBMOVED
        QCOMPARE(started.services.messages,
                 QStringList{
                     QStringLiteral("Error updating pet: attempt to write a readonly database")});
        QCOMPARE(started.services.explanations, QStringList{explanation});
    }

    // A backup onto a full disk names the cause, and leaves nothing there.
    void aBackup_data() { aDatabaseWrite_data(); }

    void aBackup() {
        QFETCH(QString, language);
        QFETCH(QString, explanation);
        const SmallFileSystem disk(64);
        if (!disk.isMounted())
            QSKIP("this machine does not let the test mount a small file system");
        const TestHome home;
        const FakeServices services;
        Catalogue::setInterfaceLanguage(language);
        QDir().mkpath(AppCore::dataFolder());
        AppCore core;
        core.DB_Connect();
        disk.fill();
        const BackupRestore::Outcome outcome =
            BackupRestore::backup(core, disk.path(), QDateTime(QDate(2025, 6, 30), QTime(21, 0)));
        QCOMPARE(outcome.status, BackupRestore::Status::Failed);
        QVERIFY2(outcome.reason.startsWith(explanation), qPrintable(outcome.reason));
        QVERIFY2(outcome.reason.endsWith(QStringLiteral("(database or disk is full)")),
                 qPrintable(outcome.reason));
        QCOMPARE(entries(disk.path()), QStringList{QStringLiteral("filler")});
        core.DB().close();
    }
};

QTEST_GUILESS_MAIN(TestDiskFull)
#include "tst_diskfull.moc"
