// Backups and the restore of one, without a window: the backup's name from
// the clock, a keyed private copy with the same tables and rows, progress and
// cancelling, the listing of a folder's backups; a restore of a good backup
// (its rows and shelter values in use, one safety backup more, nothing left
// over), and of files that are no backup of this installation, each leaving
// the live file byte for byte as it was and open; a failure at each step of
// the replacement leaving a complete database in place; every refusal after
// the safety backup naming it; what an interrupted restore leaves, gone at the
// next start (the kept file also as a second name of the live file), and the
// user's files of such names staying; sleep leaving the connection to a
// running backup. A backup stamped by a newer version is restored only when
// the question says so; nothing starts while an export or a print holds the
// database; a database of an earlier build restores under another library's
// defaults.

#include "FileModes.h"
#include "Leftovers.h"
#include "ListData.h"

#include "app/BackupRestore.h"
#include "app/SleepNotification.h"
#include "db/Schema.h"
#include "db/Seeds.h"
#include "db/VersionStore.h"
#include "text/strings/AdministrationStrings.h"
#include "text/strings/GeneralStrings.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using BackupRestore::Status;
using BackupRestore::Step;

Q_DECLARE_METATYPE(std::function<QString(const QString&)>)
Q_DECLARE_METATYPE(BackupRestore::Step)

namespace {

const QDateTime kNine(QDate(2025, 6, 30), QTime(21, 0, 0));
const QDateTime kLater(QDate(2025, 7, 1), QTime(8, 30, 15));

QByteArray bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the engine's quick check says of the file at `path` under the
// installation's key ("ok" for a sound database).
QString quickCheck(const QString& path) {
    try {
        Database db;
        db.open(path, AppCore::databaseKey(), Database::OpenMode::ReadOnly);
        return db.select("PRAGMA quick_check").value(0, 0).toString();
    } catch (const DatabaseError& error) {
        return error.message();
    }
}

QStringList petNames(Database& db) {
    const RowSet rows = db.select("SELECT name FROM pet ORDER BY name");
    QStringList names;
    for (int row = 0; row < rows.rowCount(); ++row)
        names.append(rows.text(row, "name"));
    return names;
}

// The library's defaults for keys and pages (process-wide), set through an
// open connection: those of another SQLCipher version, or 3.4's own.
void setLibraryDefaults(Database& any, bool other) {
    any.execute(QStringLiteral("PRAGMA cipher_default_kdf_iter = %1").arg(other ? 4000 : 64000));
    any.execute(QStringLiteral("PRAGMA cipher_default_page_size = %1").arg(other ? 4096 : 1024));
    any.execute(QStringLiteral("PRAGMA cipher_default_use_hmac = %1").arg(other ? "OFF" : "ON"));
}

// A backup of the live database made by the engine, named `name` in `folder`,
// for a test to spoil; answers its path.
QString backupCopy(const QString& folder, const QString& name) {
    Database source;
    source.open(AppCore::databasePath(), AppCore::databaseKey(), Database::OpenMode::ReadOnly);
    source.backupTo(folder + '/' + name, AppCore::databaseKey());
    return folder + '/' + name;
}

// The entry at `path` itself (a link not followed); zeros when there is none.
struct stat entryOf(const QString& path) {
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info;
}

QDBusConnection noBus() {
    return QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/pawtrail-bus"),
                                         QStringLiteral("pawtrail-backup-nobus"));
}

} // namespace

class TestBackup : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ListHome> m_home;
    int m_announced = 0;

    AppCore& core() { return m_home->core; }
    Database& db() { return core().DB(); }
    QString live() const { return AppCore::databasePath(); }
    QStringList backups() const { return BackupRestore::list(documents()); }
    // Files of a restore beside the live one (the lock and preferences are
    // not the restore's).
    QStringList leftovers() const {
        QStringList found;
        for (const QString& name :
             QDir(AppCore::dataFolder()).entryList(QDir::Files | QDir::Hidden))
            if (name.contains(".restore") || name.contains(".kept"))
                found.append(name);
        for (const QString& name : QDir(documents()).entryList(QDir::Files | QDir::Hidden))
            if (name.startsWith('.'))
                found.append(name);
        return found;
    }
    // The shelter before its backup: Rex and the name "Tierhilfe".
    QString backupOfRex(const QDateTime& when = kNine) {
        const BackupRestore::Outcome made = BackupRestore::backup(core(), documents(), when);
        if (!made.done())
            qWarning("backup failed: %s", qPrintable(made.reason));
        return made.fileName;
    }
    // The animals of the safety backup a restore names, read from the file
    // in Documents.
    QStringList safetyPets(const BackupRestore::Outcome& outcome) const {
        if (!QFileInfo(documents() + '/' + outcome.fileName).isFile())
            return {};
        Database safety;
        safety.open(documents() + '/' + outcome.fileName, AppCore::databaseKey(),
                    Database::OpenMode::ReadOnly);
        return petNames(safety);
    }
    // What happens after the backup: another animal and another name.
    void laterChanges() {
        ListData::pet(db(), {{"name", "Later"}});
        db().execute("UPDATE prefs SET name = 'Renamed'");
    }

private Q_SLOTS:
    void init() {
        m_home = std::make_unique<ListHome>();
        QDir().mkpath(documents());
        ListData::pet(db(), {{"name", "Rex"}});
        db().execute("UPDATE prefs SET name = 'Tierhilfe', street = 'Weg 1', zip = '12345', "
                     "city = 'Stadt'");
        core().LoadShelterValues();
        m_announced = 0;
        core().addDatabaseListener([this] { ++m_announced; });
    }
    void cleanup() {
        BackupRestore::setFaultHook({});
        Database::setTracer({});
        if (core().hasDB() && db().isOpen())
            setLibraryDefaults(db(), false);
        m_home.reset();
    }

    // ---- backups

    void nameFromTheClock() {
        QCOMPARE(BackupRestore::fileName(kNine),
                 QStringLiteral("ptl3_backup_2025-06-30 21-00-00.sqlite"));
        QCOMPARE(BackupRestore::fileName(QDateTime(QDate(2024, 3, 7), QTime(9, 5, 30))),
                 QStringLiteral("ptl3_backup_2024-03-07 09-05-30.sqlite"));
    }

    void backupIsAKeyedPrivateCopy() {
        const UmaskScope umask(022);
        QList<std::pair<qint64, qint64>> reports;
        const BackupRestore::Outcome made =
            BackupRestore::backup(core(), documents(), kNine, [&](qint64 done, qint64 total) {
                reports.append({done, total});
                return true;
            });
        QVERIFY2(made.done(), qPrintable(made.reason));
        QCOMPARE(made.fileName, QStringLiteral("ptl3_backup_2025-06-30 21-00-00.sqlite"));
        const QString path = documents() + '/' + made.fileName;
        QCOMPARE(fileMode(path), 0600);
        QVERIFY(!bytes(path).startsWith("SQLite format 3"));
        // The same tables with the same rows.
        Database copy;
        copy.open(path, AppCore::databaseKey(), Database::OpenMode::ReadOnly);
        for (const QString& table : Schema::tableNames())
            QCOMPARE(ListData::count(copy, table), ListData::count(db(), table));
        QVERIFY(ListData::count(copy, "breed") > 100);
        // Progress in steps, forward only, ending complete.
        QVERIFY(reports.size() > 1);
        for (int i = 1; i < reports.size(); ++i)
            QVERIFY(reports.at(i).first >= reports.at(i - 1).first);
        QCOMPARE(reports.last().first, reports.last().second);
        QVERIFY(leftovers().isEmpty());
    }

    void backupCancelledLeavesNothing() {
        int calls = 0;
        const BackupRestore::Outcome made = BackupRestore::backup(
            core(), documents(), kNine, [&](qint64, qint64) { return ++calls < 2; });
        QCOMPARE(made.status, Status::Cancelled);
        QVERIFY(backups().isEmpty());
        QVERIFY(leftovers().isEmpty());
        QVERIFY(db().isOpen());
    }

    void backupIntoAFolderThatIsNotThere() {
        const BackupRestore::Outcome made =
            BackupRestore::backup(core(), documents() + "/missing", kNine);
        QCOMPARE(made.status, Status::Failed);
        QVERIFY(!made.reason.isEmpty());
        QVERIFY(!QFile::exists(documents() + "/missing"));
    }

    void sleepLeavesARunningBackupAlone() {
        SleepNotification sleep(core(), noBus());
        bool openDuring = true;
        const BackupRestore::Outcome made =
            BackupRestore::backup(core(), documents(), kNine, [&](qint64, qint64) {
                sleep.Event_Sleep(SleepNotification::kSystemWillSleep);
                openDuring = openDuring && db().isOpen();
                return true;
            });
        QVERIFY(made.done());
        QVERIFY(openDuring);
        QCOMPARE(quickCheck(documents() + '/' + made.fileName), QStringLiteral("ok"));
        // Without a backup running, sleep closes it as before.
        sleep.Event_Sleep(SleepNotification::kSystemWillSleep);
        QVERIFY(!db().isOpen());
    }

    // ---- the listing

    void listing() {
        const QDir folder(documents());
        const QDateTime noon(QDate(2025, 6, 30), QTime(12, 0));
        // A file written at `minutesBefore` noon; false when it was not.
        const auto file = [&](const QString& name, int minutesBefore) {
            QFile f(folder.filePath(name));
            return f.open(QIODevice::WriteOnly) && f.write("x") == 1 &&
                   f.flush() && // so that closing writes nothing more
                   f.setFileTime(noon.addSecs(-60 * minutesBefore),
                                 QFileDevice::FileModificationTime) &&
                   f.fileTime(QFileDevice::FileModificationTime) ==
                       noon.addSecs(-60 * minutesBefore);
        };
        QVERIFY(file("ptl3_backup_2025-06-29 10-00-00.sqlite", 30));
        QVERIFY(file("PTL3_BACKUP_upper.sqlite", 10));
        QVERIFY(file("ptl3_backup.txt", 20));
        QVERIFY(file("ptl3_backupX", 40));
        QVERIFY(file("my ptl3_backup.sqlite", 5));
        QVERIFY(file("notes.txt", 1));
        QVERIFY(folder.mkdir("ptl3_backups"));
        QVERIFY(folder.mkdir("sub"));
        QVERIFY(file("sub/ptl3_backup_inside.sqlite", 1));
        QVERIFY(
            QFile::link(folder.filePath("ptl3_backup.txt"), folder.filePath("ptl3_backup_link")));
        QVERIFY(QFile::link(folder.filePath("gone"), folder.filePath("ptl3_backup_dangling")));
        QStringList listed = backups();
        // The link shares its target's time: the two are ordered by name.
        QCOMPARE(listed,
                 (QStringList{"PTL3_BACKUP_upper.sqlite", "ptl3_backup_link", "ptl3_backup.txt",
                              "ptl3_backup_2025-06-29 10-00-00.sqlite", "ptl3_backupX"}));
        QVERIFY(BackupRestore::list(QString()).isEmpty());
        QVERIFY(BackupRestore::list(documents() + "/none").isEmpty());
    }

    // ---- restores

    void restoreOfAGoodBackup() {
        const QString chosen = backupOfRex();
        laterChanges();
        core().LoadShelterValues();
        QVERIFY(core().mAddress.startsWith("Renamed"));
        QList<qint64> reports;
        const BackupRestore::Outcome outcome = BackupRestore::restore(
            core(), documents(), chosen, kLater, [&](qint64 done, qint64 total) {
                reports.append(total == 1000 ? done : -1);
                return true;
            });
        QVERIFY2(outcome.done(), qPrintable(outcome.reason));
        // The restored rows and shelter values are in use.
        QCOMPARE(petNames(db()), QStringList{"Rex"});
        QCOMPARE(core().mAddress, QStringLiteral("Tierhilfe\nWeg 1\n12345 Stadt"));
        QCOMPARE(m_announced, 1);
        // The safety backup holds what was replaced.
        QCOMPARE(outcome.fileName, BackupRestore::fileName(kLater));
        QCOMPARE(backups().size(), 2);
        Database safety;
        safety.open(documents() + '/' + outcome.fileName, AppCore::databaseKey(),
                    Database::OpenMode::ReadOnly);
        QCOMPARE(petNames(safety), (QStringList{"Later", "Rex"}));
        // Nothing beside the live file; the file is private and sound.
        QVERIFY2(leftovers().isEmpty(), qPrintable(leftovers().join(' ')));
        QCOMPARE(fileMode(live()) & 077, 0);
        QCOMPARE(quickCheck(live()), QStringLiteral("ok"));
        // The chosen backup is still there, unchanged.
        QCOMPARE(quickCheck(documents() + '/' + chosen), QStringLiteral("ok"));
        // Progress ran forward to the end.
        QVERIFY(!reports.isEmpty() && !reports.contains(-1));
        for (int i = 1; i < reports.size(); ++i)
            QVERIFY(reports.at(i) >= reports.at(i - 1));
        QCOMPARE(reports.last(), 1000);
    }

    // A database whose version table lost its row runs as before; the start
    // stamps it again, so that its backups are complete and restore.
    void backupOfADatabaseThatLostItsStamp() {
        db().execute("DELETE FROM version");
        core().DB_Update();
        const QString chosen = backupOfRex();
        QVERIFY(!chosen.isEmpty());
        laterChanges();
        const BackupRestore::Outcome outcome =
            BackupRestore::restore(core(), documents(), chosen, kLater);
        QVERIFY2(outcome.done(), qPrintable(outcome.reason));
        QCOMPARE(petNames(db()), QStringList{"Rex"});
    }

    void safetyBackupNeverOverTheChosenFile() {
        // A backup of this very second is chosen: the safety backup takes
        // another name.
        const QString chosen = backupOfRex(kLater);
        laterChanges();
        const BackupRestore::Outcome outcome =
            BackupRestore::restore(core(), documents(), chosen, kLater);
        QVERIFY2(outcome.done(), qPrintable(outcome.reason));
        QCOMPARE(outcome.fileName, QStringLiteral("ptl3_backup_2025-07-01 08-30-15 (2).sqlite"));
        QCOMPARE(petNames(db()), QStringList{"Rex"});
        Database safety;
        safety.open(documents() + '/' + outcome.fileName, AppCore::databaseKey(),
                    Database::OpenMode::ReadOnly);
        QCOMPARE(petNames(safety), (QStringList{"Later", "Rex"}));
    }

    void restoreRefused_data() {
        QTest::addColumn<std::function<QString(const QString&)>>("make"); // folder → name
        QTest::addColumn<QString>("reason");

        QTest::newRow("the file gone")
            << std::function<QString(const QString&)>(
                   [](const QString&) { return QStringLiteral("ptl3_backup_gone.sqlite"); })
            << Strings::kRestore_Unreadable().arg(QString()).trimmed();
        QTest::newRow("a folder") << std::function<QString(const QString&)>(
                                         [](const QString& folder) {
                                             QDir(folder).mkdir("ptl3_backup_folder");
                                             return QStringLiteral("ptl3_backup_folder");
                                         })
                                  << Strings::kRestore_Unreadable().arg(QString()).trimmed();
        // Never opened: nothing waits for a writer.
        QTest::newRow("a named pipe")
            << std::function<QString(const QString&)>([](const QString& folder) {
                   ::mkfifo(QFile::encodeName(folder + "/ptl3_backup_pipe.sqlite").constData(),
                            0600);
                   return QStringLiteral("ptl3_backup_pipe.sqlite");
               })
            << Strings::kRestore_Unreadable().arg(Strings::kError_NotAPlainFile());
        QTest::newRow("another installation's key")
            << std::function<QString(const QString&)>([](const QString& folder) {
                   Database other;
                   other.open(folder + "/ptl3_backup_other.sqlite", "aes256:another password",
                              Database::OpenMode::Create);
                   for (const QString& statement : Schema::tableStatements())
                       other.execute(statement);
                   other.execute(Schema::versionStampStatement());
                   return QStringLiteral("ptl3_backup_other.sqlite");
               })
            << Strings::kRestore_WrongKey();
        QTest::newRow("plain SQLite") << std::function<QString(const QString&)>([](const QString&
                                                                                       folder) {
            // A database of plain SQLite 3 (two pages of 512 bytes, the
            // table `version` with its stamp), as zlib data.
            const QByteArray plain = qUncompress(QByteArray::fromBase64(
                "AAAEAHjaCw70ySxJVUjLL8pNLFEwZmBiYGRkcFBQYGAAMiEYBhiBmAWNTwgwMeglM/KCFDMuZQCiUU"
                "AOiGRkF5eWZmzkLElMykktSy0qzszPg1JMzkGujiGuCiGOTj6uClBBBQ1PFwVPvxBXd9cghYAgT1/H"
                "oEgFb9dIHbgCqKQmJG5+MgDRKBhJgJWRmYGp1BAA9zEmCA=="));
            QFile file(folder + "/ptl3_backup_plain.sqlite");
            file.open(QIODevice::WriteOnly);
            file.write(plain);
            return QStringLiteral("ptl3_backup_plain.sqlite");
        }) << Strings::kRestore_WrongKey();
        QTest::newRow("a text file")
            << std::function<QString(const QString&)>([](const QString& folder) {
                   QFile text(folder + "/ptl3_backup.txt");
                   text.open(QIODevice::WriteOnly);
                   text.write(QByteArray("Not a database, but a shopping list.\n").repeated(200));
                   return QStringLiteral("ptl3_backup.txt");
               })
            << Strings::kRestore_WrongKey();
        QTest::newRow("an empty file")
            << std::function<QString(const QString&)>([](const QString& folder) {
                   QFile empty(folder + "/ptl3_backup_empty.sqlite");
                   empty.open(QIODevice::WriteOnly);
                   return QStringLiteral("ptl3_backup_empty.sqlite");
               })
            << Strings::kRestore_Empty();
        // The check finds a page for each row of the breed table that nothing
        // uses any more: dozens of findings, of which the first is told.
        QTest::newRow("a damaged file")
            << std::function<QString(const QString&)>([](const QString& folder) {
                   const QString name = "ptl3_backup_damaged.sqlite";
                   Database copy;
                   copy.open(backupCopy(folder, name), AppCore::databaseKey(),
                             Database::OpenMode::Existing);
                   copy.execute("PRAGMA writable_schema = ON");
                   copy.execute("DELETE FROM sqlite_master WHERE tbl_name = 'breed'");
                   return name;
               })
            << Strings::kRestore_Damaged().arg(QStringLiteral("Page ")).chopped(2);
        QTest::newRow("a truncated copy")
            << std::function<QString(const QString&)>([](const QString& folder) {
                   const QString name = "ptl3_backup_cut.sqlite";
                   QFile cut(backupCopy(folder, name));
                   cut.resize(cut.size() / 2);
                   return name;
               })
            << Strings::kRestore_Damaged().section('(', 0, 0).trimmed();
        QTest::newRow("a keyed database without the tables")
            << std::function<QString(const QString&)>([](const QString& folder) {
                   Database keyed;
                   keyed.open(folder + "/ptl3_backup_bare.sqlite", AppCore::databaseKey(),
                              Database::OpenMode::Create);
                   keyed.execute("CREATE TABLE shopping (item TEXT)");
                   return QStringLiteral("ptl3_backup_bare.sqlite");
               })
            << Strings::kRestore_Incomplete().section(':', 0, 0);
        QTest::newRow("no version stamp")
            << std::function<QString(const QString&)>([](const QString& folder) {
                   const QString name = "ptl3_backup_unstamped.sqlite";
                   Database copy;
                   copy.open(backupCopy(folder, name), AppCore::databaseKey(),
                             Database::OpenMode::Existing);
                   copy.execute("DELETE FROM version");
                   return name;
               })
            << Strings::kRestore_VersionRow();
    }

    void restoreRefused() {
        QFETCH(std::function<QString(const QString&)>, make);
        QFETCH(QString, reason);
        const QString chosen = make(documents());
        if (QString(QTest::currentDataTag()) == "plain SQLite")
            QVERIFY(bytes(documents() + '/' + chosen).startsWith("SQLite format 3"));
        const QByteArray before = bytes(live());
        const int backupsBefore = backups().size();

        const BackupRestore::Outcome outcome =
            BackupRestore::restore(core(), documents(), chosen, kLater);
        QCOMPARE(outcome.status, Status::Failed);
        QVERIFY2(outcome.reason.contains(reason), qPrintable(outcome.reason));
        // One line of why, then the line that nothing changed and where the
        // safety backup is: a message box of that fits on any screen.
        QVERIFY2(outcome.reason.count('\n') == 2, qPrintable(outcome.reason));
        QVERIFY2(outcome.reason.endsWith(
                     Strings::kRestore_Unchanged() + ' ' +
                     Strings::kRestore_CancelledSafety().arg(BackupRestore::fileName(kLater))),
                 qPrintable(outcome.reason));
        QCOMPARE(outcome.fileName, BackupRestore::fileName(kLater));
        QVERIFY2(!outcome.reason.contains("***"), qPrintable(outcome.reason));
        // The live database: byte for byte as it was, open and in use.
        QVERIFY(bytes(live()) == before);
        QVERIFY(db().isOpen());
        QCOMPARE(petNames(db()), QStringList{"Rex"});
        QCOMPARE(m_announced, 0);
        // The safety backup came first and holds the database; nothing else
        // is left.
        QCOMPARE(backups().size(), backupsBefore + 1);
        QCOMPARE(safetyPets(outcome), QStringList{"Rex"});
        QVERIFY2(leftovers().isEmpty(), qPrintable(leftovers().join(' ')));
    }

    void safetyBackupFailureStopsTheRestore() {
        const QString chosen = backupOfRex();
        laterChanges();
        const QByteArray before = bytes(live());
        // The safety backup's new file will not open (the first opening of
        // the restore is the safety backup's).
        bool failed = false;
        Database::setTracer([&](const QString& sql) {
            if (!failed && sql.startsWith("SELECT count(*) FROM sqlite_master")) {
                failed = true;
                throw DatabaseError(13, "database or disk is full");
            }
        });
        const BackupRestore::Outcome outcome =
            BackupRestore::restore(core(), documents(), chosen, kLater);
        Database::setTracer({});
        QCOMPARE(outcome.status, Status::Failed);
        QVERIFY2(outcome.reason.startsWith(Strings::kRestore_SafetyFailed().section(':', 0, 0)),
                 qPrintable(outcome.reason));
        QVERIFY(outcome.reason.contains("database or disk is full"));
        QVERIFY(bytes(live()) == before);
        QCOMPARE(petNames(db()), (QStringList{"Later", "Rex"}));
        QCOMPARE(backups(), QStringList{chosen});
        QVERIFY2(leftovers().isEmpty(), qPrintable(leftovers().join(' ')));
    }

    void restoreCancelled_data() {
        QTest::addColumn<int>("at"); // the progress value from which the user cancels
        QTest::newRow("while backing up first") << 0;
        QTest::newRow("while copying") << 460;
        QTest::newRow("while checking") << 660;
    }

    void restoreCancelled() {
        QFETCH(int, at);
        const QString chosen = backupOfRex();
        laterChanges();
        const QByteArray before = bytes(live());
        const BackupRestore::Outcome outcome = BackupRestore::restore(
            core(), documents(), chosen, kLater, [&](qint64 done, qint64) { return done < at; });
        QCOMPARE(outcome.status, Status::Cancelled);
        QVERIFY(bytes(live()) == before);
        QVERIFY(db().isOpen());
        QCOMPARE(petNames(db()), (QStringList{"Later", "Rex"}));
        QCOMPARE(m_announced, 0);
        QVERIFY2(leftovers().isEmpty(), qPrintable(leftovers().join(' ')));
    }

    void failureWhileReplacing_data() {
        QTest::addColumn<QList<BackupRestore::Step>>("failing");
        QTest::addColumn<QStringList>("pets"); // what the database then holds
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("unchanged"); // said to be open and unchanged
        const QStringList before{"Later", "Rex"};
        QTest::newRow("closing") << QList<Step>{Step::Close} << before
                                 << Strings::kRestore_ReplaceFailed().section(':', 0, 0) << true;
        QTest::newRow("keeping the live file")
            << QList<Step>{Step::Keep} << before
            << Strings::kRestore_ReplaceFailed().section(':', 0, 0) << true;
        QTest::newRow("renaming the copy")
            << QList<Step>{Step::Replace} << before
            << Strings::kRestore_ReplaceFailed().section(':', 0, 0) << true;
        // The previous one put back says so itself.
        QTest::newRow("opening the restored file")
            << QList<Step>{Step::Open} << before
            << Strings::kRestore_OpenFailed().section(':', 0, 0) << false;
        QTest::newRow("stamping it") << QList<Step>{Step::Update} << before
                                     << Strings::kRestore_OpenFailed().section(':', 0, 0) << false;
        QTest::newRow("reading its shelter values")
            << QList<Step>{Step::Load} << before
            << Strings::kRestore_OpenFailed().section(':', 0, 0) << false;
        // The kept file cannot be put back: the restored one, complete, stays.
        QTest::newRow("putting the kept file back")
            << QList<Step>{Step::Open, Step::PutBack} << QStringList{"Rex"}
            << Strings::kRestore_PutBackFailed().section(':', 0, 0) << false;
    }

    void failureWhileReplacing() {
        QFETCH(QList<BackupRestore::Step>, failing);
        QFETCH(QStringList, pets);
        QFETCH(QString, reason);
        QFETCH(bool, unchanged);
        const QString chosen = backupOfRex();
        laterChanges();
        BackupRestore::setFaultHook([&](Step step) { return failing.contains(step); });
        const BackupRestore::Outcome outcome =
            BackupRestore::restore(core(), documents(), chosen, kLater);
        BackupRestore::setFaultHook({});
        QCOMPARE(outcome.status, Status::Failed);
        QVERIFY2(outcome.reason.startsWith(reason), qPrintable(outcome.reason));
        // The safety backup is named last, and holds the database as it was:
        // after a failed put-back the user's one copy of it.
        QVERIFY2(outcome.reason.endsWith(
                     Strings::kRestore_CancelledSafety().arg(BackupRestore::fileName(kLater))),
                 qPrintable(outcome.reason));
        QCOMPARE(outcome.reason.contains(Strings::kRestore_Unchanged()), unchanged);
        QCOMPARE(safetyPets(outcome), (QStringList{"Later", "Rex"}));
        // A complete database is in place, open, holding what it should.
        QCOMPARE(quickCheck(live()), QStringLiteral("ok"));
        QVERIFY(db().isOpen());
        QCOMPARE(petNames(db()), pets);
        QCOMPARE(m_announced, 0);
        // What is left goes at the next start.
        BackupRestore::removeLeftovers(AppCore::dataFolder(), documents());
        QVERIFY2(leftovers().isEmpty(), qPrintable(leftovers().join(' ')));
        QCOMPARE(quickCheck(live()), QStringLiteral("ok"));
    }

    void newerBackup_data() {
        QTest::addColumn<qint64>("stamp");
        QTest::addColumn<int>("answer"); // 1 restore anyway, 0 cancel, -1 nobody asked
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("restored");
        QTest::newRow("newer, restored anyway") << qint64(99999) << 1 << true << true;
        QTest::newRow("newer, cancelled") << qint64(99999) << 0 << true << false;
        QTest::newRow("newer, nobody to ask") << qint64(99999) << -1 << false << false;
        QTest::newRow("this version's") << qint64(Schema::kVersion) << 0 << false << true;
        QTest::newRow("older") << qint64(30000) << 0 << false << true;
    }

    // A backup stamped by a newer version passes its checks and is then
    // asked about: only a yes replaces the live file, which keeps the newer
    // stamp (the start accepts it). Cancelled, the live file stays byte for
    // byte as it was.
    void newerBackup() {
        QFETCH(qint64, stamp);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, restored);
        const QString chosen = backupOfRex();
        {
            Database copy;
            copy.open(documents() + '/' + chosen, AppCore::databaseKey(),
                      Database::OpenMode::Existing);
            copy.execute("UPDATE version SET version = ?", {stamp});
        }
        laterChanges();
        const QByteArray before = bytes(live());
        QList<qint64> questions;
        BackupRestore::NewerQuestion question;
        if (answer >= 0) {
            question = [&](qint64 newer) {
                questions.append(newer);
                return answer == 1;
            };
        }
        const BackupRestore::Outcome outcome =
            BackupRestore::restore(core(), documents(), chosen, kLater, {}, question);
        QCOMPARE(questions, asked ? QList<qint64>{stamp} : QList<qint64>{});
        QVERIFY(db().isOpen());
        if (restored) {
            QVERIFY2(outcome.done(), qPrintable(outcome.reason));
            QCOMPARE(petNames(db()), QStringList{"Rex"});
            QCOMPARE(VersionStore(db()).version(), qMax<qint64>(stamp, Schema::kVersion));
            QCOMPARE(m_announced, 1);
        } else {
            QCOMPARE(outcome.status, Status::Cancelled);
            QVERIFY(bytes(live()) == before);
            QCOMPARE(petNames(db()), (QStringList{"Later", "Rex"}));
            QCOMPARE(VersionStore(db()).version(), qint64(Schema::kVersion));
            QCOMPARE(m_announced, 0);
        }
        QVERIFY2(leftovers().isEmpty(), qPrintable(leftovers().join(' ')));
    }

    // An export or a print reads through the program's connection: while it
    // holds the database busy, neither a backup nor a restore starts, and
    // nothing changes; once it has ended, they do.
    void nothingStartsWhileTheDatabaseIsBusy() {
        const QString chosen = backupOfRex();
        laterChanges();
        const QByteArray before = bytes(live());
        const QStringList backupsBefore = backups();
        {
            const AppCore::DatabaseBusy exporting(core());
            const BackupRestore::Outcome made = BackupRestore::backup(core(), documents(), kLater);
            QCOMPARE(made.status, Status::Failed);
            QCOMPARE(made.reason, Strings::kError_DatabaseInUse());
            const BackupRestore::Outcome outcome =
                BackupRestore::restore(core(), documents(), chosen, kLater);
            QCOMPARE(outcome.status, Status::Failed);
            QVERIFY2(outcome.reason.startsWith(Strings::kError_DatabaseInUse()),
                     qPrintable(outcome.reason));
            QVERIFY(outcome.reason.contains(Strings::kRestore_Unchanged()));
            QVERIFY(core().databaseBusy());
        }
        QVERIFY(!core().databaseBusy());
        QVERIFY(db().isOpen());
        QVERIFY(bytes(live()) == before);
        QCOMPARE(backups(), backupsBefore);
        QCOMPARE(m_announced, 0);
        QVERIFY(BackupRestore::restore(core(), documents(), chosen, kLater).done());
        QCOMPARE(petNames(db()), QStringList{"Rex"});
    }

    // A database made by an earlier build, restored while the library's
    // defaults are another version's: the safety backup, the check of the
    // copy and the reopened connection all read and write with the settings
    // every file of the program has.
    void anEarlierBuildsDatabaseRestoresUnderOtherLibraryDefaults() {
        const QString chosen = QStringLiteral("ptl3_backup_2025-06-30 21-00-00.sqlite");
        QVERIFY(QFile::copy(QStringLiteral(PAWTRAIL_SOURCE_DIR "/tests/db/data/ptl3_3.2.2.sqlite"),
                            documents() + '/' + chosen));
        setLibraryDefaults(db(), true);
        const BackupRestore::Outcome outcome =
            BackupRestore::restore(core(), documents(), chosen, kLater);
        QVERIFY2(outcome.done(), qPrintable(outcome.reason));
        QCOMPARE(petNames(db()), QStringList{"Fixture Rex"});
        QVERIFY(core().mAddress.startsWith("Tierhilfe Fixture"));
        Database safety;
        safety.open(documents() + '/' + outcome.fileName, AppCore::databaseKey(),
                    Database::OpenMode::ReadOnly);
        QCOMPARE(petNames(safety), QStringList{"Rex"});
    }

    // Under a file-size limit (ulimit -f) a backup larger than the limit
    // fails with a message that names the cause, and the program lives on:
    // the application object makes such writes fail instead of letting the
    // system end the program. Without that (the system's default) the same
    // backup kills the process, which the second row shows. Run in a child
    // process, which alone gets the limit.
    void aFileSizeLimit_data() {
        QTest::addColumn<bool>("program");
        QTest::newRow("as the program runs") << true;
        QTest::newRow("the system's default") << false;
    }

    void aFileSizeLimit() {
        QFETCH(bool, program);
        int channel[2];
        QCOMPARE(::pipe(channel), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(channel[0]);
            std::signal(SIGXFSZ, SIG_DFL);
            if (program)
                AppCore started; // what the program's application object does
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 16 * 1024; // the database is far larger
            ::setrlimit(RLIMIT_FSIZE, &limit);
            const BackupRestore::Outcome outcome =
                BackupRestore::backup(core(), documents(), kNine);
            // Living on: the database still answers.
            const QByteArray report =
                (outcome.done() ? QByteArray("done") : outcome.reason.toUtf8()) + '\n' +
                QByteArray::number(db().select("SELECT count(*) AS n FROM pet").integer("n"));
            [[maybe_unused]] const ssize_t written =
                ::write(channel[1], report.constData(), size_t(report.size()));
            ::_exit(0);
        }
        ::close(channel[1]);
        QByteArray report;
        char buffer[4096];
        for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
            report.append(buffer, qsizetype(got));
        ::close(channel[0]);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);

        if (!program) {
            QVERIFY(WIFSIGNALED(status));
            QCOMPARE(WTERMSIG(status), SIGXFSZ);
            // The killed backup's temporary file goes at the next start.
            BackupRestore::removeLeftovers(AppCore::dataFolder(), documents());
        } else {
            QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, report.constData());
            const QList<QByteArray> lines = report.split('\n');
            QCOMPARE(lines.size(), 2);
            const QString reason = QString::fromUtf8(lines.first());
            QVERIFY2(reason.startsWith(Strings::kError_WriteTooLarge()), qPrintable(reason));
            // The engine's own text follows as the detail.
            QVERIFY2(reason.endsWith(QStringLiteral("(disk I/O error)")), qPrintable(reason));
            QCOMPARE(lines.last(), QByteArray("1"));
        }
        // Neither way leaves a backup or a part of one.
        QVERIFY(backups().isEmpty());
        QVERIFY2(leftovers().isEmpty(), qPrintable(leftovers().join(' ')));
    }

    // What an interrupted backup and an interrupted restore leave, each made
    // by the program's own code in a process killed on the way, goes at the
    // next start; the live file is complete and nothing else is touched.
    void leftoversOfInterruptedBackupsAndRestores() {
        const QString chosen = backupOfRex(kLater);
        const QStringList documentsBefore = folderEntries(documents());
        const QStringList dataBefore = folderEntries(AppCore::dataFolder());
        // A backup killed while it copies: its hidden temporary file and the
        // journal of that file.
        const QStringList backup =
            killedBackup(live(), documents() + '/' + BackupRestore::fileName(kNine));
        QVERIFY(!backup.isEmpty());
        // A restore killed once its safety backup (of the same second as the
        // chosen backup, so named " (2)") has made its file.
        QVERIFY(killedAfter([&](const auto& kill) {
            Database::setTracer([&](const QString&) {
                if (!newEntries(documents(), documentsBefore + backup).isEmpty())
                    kill();
            });
            BackupRestore::restore(core(), documents(), chosen, kLater);
        }));
        const QStringList safety = newEntries(documents(), documentsBefore + backup);
        QVERIFY(!safety.isEmpty());
        QVERIFY2(safety.first().contains(" (2).sqlite."), qPrintable(safety.first()));
        // A restore killed while it replaces the live file: the checked copy
        // and the kept file beside it.
        QVERIFY(killedAfter([&](const auto& kill) {
            BackupRestore::setFaultHook([&](Step step) {
                if (step == Step::Replace)
                    kill();
                return false;
            });
            BackupRestore::restore(core(), documents(), chosen, kLater.addSecs(1));
        }));
        QCOMPARE(newEntries(AppCore::dataFolder(), dataBefore),
                 (QStringList{"ptl3.sqlite.kept", "ptl3.sqlite.restore"}));
        const QByteArray before = bytes(live());
        db().close();

        BackupRestore::removeLeftovers(AppCore::dataFolder(), documents());
        QCOMPARE(folderEntries(AppCore::dataFolder()), dataBefore);
        // The safety backup of the second restore is complete: it stays.
        QCOMPARE(newEntries(documents(), documentsBefore),
                 QStringList{BackupRestore::fileName(kLater.addSecs(1))});
        QVERIFY(bytes(live()) == before);
        QCOMPARE(quickCheck(live()), QStringLiteral("ok"));
    }

    // The kept file of a restore killed on the way goes at the next start,
    // also while it is a second name (hard link) of the live file, as it is
    // between keeping and replacing: the live file then keeps its content
    // under its one name. Killed once the copy has taken the live file's
    // place, the kept file is the old database's one name; the restored file
    // stays.
    void theKeptFileOfAKilledRestore_data() {
        QTest::addColumn<BackupRestore::Step>("at");
        QTest::addColumn<bool>("secondName");  // the kept file a name of the live one
        QTest::addColumn<QStringList>("pets"); // what the live file holds then
        QTest::newRow("between keeping and replacing")
            << Step::Replace << true << QStringList{"Later", "Rex"};
        QTest::newRow("once replaced") << Step::Open << false << QStringList{"Rex"};
    }

    void theKeptFileOfAKilledRestore() {
        QFETCH(BackupRestore::Step, at);
        QFETCH(bool, secondName);
        QFETCH(QStringList, pets);
        const QString chosen = backupOfRex();
        laterChanges();
        const QByteArray before = bytes(live());
        QVERIFY(killedAfter([&](const auto& kill) {
            BackupRestore::setFaultHook([&](Step step) {
                if (step == at)
                    kill();
                return false;
            });
            BackupRestore::restore(core(), documents(), chosen, kLater);
        }));
        const QString kept = live() + ".kept";
        QVERIFY(S_ISREG(entryOf(kept).st_mode));
        QCOMPARE(entryOf(kept).st_ino == entryOf(live()).st_ino, secondName);
        QCOMPARE(entryOf(live()).st_nlink, nlink_t(secondName ? 2 : 1));
        db().close();

        BackupRestore::removeLeftovers(AppCore::dataFolder(), documents());
        QCOMPARE(entryOf(kept).st_mode, mode_t(0)); // nothing there
        QCOMPARE(entryOf(live()).st_nlink, nlink_t(1));
        if (secondName)
            QVERIFY(bytes(live()) == before);
        QCOMPARE(quickCheck(live()), QStringLiteral("ok"));
        Database after;
        after.open(live(), AppCore::databaseKey(), Database::OpenMode::ReadOnly);
        QCOMPARE(petNames(after), pets);
        QVERIFY2(leftovers().isEmpty(), qPrintable(leftovers().join(' ')));
    }

    // The user's entries named like what a backup or a restore leaves, or
    // like it but for a detail, stay; so do a symbolic link, a second name
    // (hard link), a folder and another user's file of such a very name. The real leftover beside
    // them goes. `name` turns the name of a second real leftover (a killed backup's temporary file)
    // into the entry's name.
    void usersFilesNamedLikeLeftoversStay_data() {
        QTest::addColumn<std::function<QString(const QString&)>>("name");
        QTest::addColumn<UsersEntry::Kind>("kind");
        QTest::addColumn<bool>("inData"); // in the data folder, not in Documents
        using Name = std::function<QString(const QString&)>;
        const auto fixed = [](const char* name) {
            return Name([name](const QString&) { return QString::fromUtf8(name); });
        };
        const auto changed = [](const std::function<void(QString&)>& change) {
            return Name([change](const QString& real) {
                QString name = real;
                change(name);
                return name;
            });
        };
        const Name same = [](const QString& real) { return real; };
        const UsersEntry::Kind file = UsersEntry::File;

        QTest::newRow("not a time") << fixed(".ptl3_backup_notes.sqlite.AbCdEf") << file << false;
        QTest::newRow("no random part")
            << fixed(".ptl3_backup_2025-06-30 21-00-00.sqlite") << file << false;
        QTest::newRow("not hidden") << changed([](QString& n) { n.remove(0, 1); }) << file << false;
        QTest::newRow("the name in capitals")
            << changed([](QString& n) { n.replace("ptl3_backup", "PTL3_BACKUP"); }) << file
            << false;
        QTest::newRow("a random part one short")
            << changed([](QString& n) { n.chop(1); }) << file << false;
        QTest::newRow("a random part one long")
            << changed([](QString& n) { n.append('x'); }) << file << false;
        QTest::newRow("a digit in the random part")
            << changed([](QString& n) { n.replace(n.size() - 1, 1, '7'); }) << file << false;
        QTest::newRow("not a number in brackets")
            << changed([](QString& n) { n.replace(".sqlite.", " (copy).sqlite."); }) << file
            << false;
        QTest::newRow("something after the journal's name")
            << changed([](QString& n) { n.append("-journal.bak"); }) << file << false;
        QTest::newRow("another ending")
            << changed([](QString& n) { n.append(".tmp"); }) << file << false;
        QTest::newRow("a link to the user's file") << same << UsersEntry::Link << false;
        QTest::newRow("a link to nothing") << same << UsersEntry::BrokenLink << false;
        QTest::newRow("a folder") << same << UsersEntry::Folder << false;
        QTest::newRow("another user's file") << same << UsersEntry::OtherUsers << false;
        // The engine makes the backup's files new; they never have a second
        // name.
        QTest::newRow("a second name of the user's file") << same << UsersEntry::HardLink << false;
        QTest::newRow("a second name of the user's file, as the journal")
            << changed([](QString& n) { n.append("-journal"); }) << UsersEntry::HardLink << false;
        QTest::newRow("a link as the kept file")
            << fixed("ptl3.sqlite.kept") << UsersEntry::Link << true;
        QTest::newRow("a folder as the restore's copy")
            << fixed("ptl3.sqlite.restore") << UsersEntry::Folder << true;
        QTest::newRow("another user's file as the restore's copy")
            << fixed("ptl3.sqlite.restore") << UsersEntry::OtherUsers << true;
    }

    void usersFilesNamedLikeLeftoversStay() {
        QFETCH(std::function<QString(const QString&)>, name);
        QFETCH(UsersEntry::Kind, kind);
        QFETCH(bool, inData);
        if (kind == UsersEntry::OtherUsers && !mayGiveAway())
            QSKIP("only the superuser can give a file to another user");
        const QStringList before = folderEntries(documents());
        const QStringList ours =
            killedBackup(live(), documents() + '/' + BackupRestore::fileName(kNine));
        QVERIFY(!ours.isEmpty());
        const QStringList second =
            killedBackup(live(), documents() + '/' + BackupRestore::fileName(kLater));
        QVERIFY(!second.isEmpty());
        for (const QString& left : second)
            QVERIFY(QFile::remove(documents() + '/' + left));
        const QString folder = inData ? AppCore::dataFolder() : documents();
        UsersEntry users(folder + '/' + name(second.first()), kind);
        QVERIFY(users.make());

        BackupRestore::removeLeftovers(AppCore::dataFolder(), documents());
        QVERIFY2(users.intact(), qPrintable(users.path()));
        for (const QString& left : ours)
            QVERIFY2(!QFileInfo::exists(documents() + '/' + left), qPrintable(left));
        if (!inData)
            QCOMPARE(newEntries(documents(), before),
                     QStringList{QFileInfo(users.path()).fileName()});
    }

    // ---- a journal beside the live file

    // A write cut short before its commit (here: another connection's,
    // killed) left a journal with nothing to roll back. It does not stop a
    // restore, which makes one safety backup and goes through.
    void aSpentJournalDoesNotStopARestore() {
        const QString chosen = backupOfRex();
        laterChanges();
        QVERIFY(killedAfter([&](const auto& kill) {
            Database other;
            other.open(live(), AppCore::databaseKey(), Database::OpenMode::Existing);
            Transaction transaction(other);
            ListData::pet(other, {{"name", "Killed"}});
            kill();
        }));
        const QString journal = live() + "-journal";
        const QByteArray header = bytes(journal).left(12);
        QCOMPARE(header, QByteArray(12, '\0'));
        const int backupsBefore = backups().size();

        const BackupRestore::Outcome outcome =
            BackupRestore::restore(core(), documents(), chosen, kLater);
        QVERIFY2(outcome.done(), qPrintable(outcome.reason));
        QCOMPARE(petNames(db()), QStringList{"Rex"});
        QCOMPARE(backups().size(), backupsBefore + 1);
        QVERIFY(!QFileInfo::exists(journal));
        QVERIFY2(leftovers().isEmpty(), qPrintable(leftovers().join(' ')));
    }

    // A journal that cannot go refuses the restore before anything is
    // written, saying what the user can do: another program's unfinished
    // write, a link, another user's file (each with nothing to roll back, so
    // the engine passes over it). No safety backup is made, and the live file
    // stays as it was; once the other program has ended its write, the
    // restore goes through.
    void aJournalInTheWay_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("another program's unfinished write") << "writing";
        QTest::newRow("a link") << "link";
        QTest::newRow("another user's file") << "other user";
    }

    void aJournalInTheWay() {
        QFETCH(QString, kind);
        if (kind == "other user" && !mayGiveAway())
            QSKIP("only the superuser can give a file to another user");
        const QString chosen = backupOfRex();
        laterChanges();
        const QString journal = live() + "-journal";
        const QByteArray spent(1024, '\0');
        const QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath("zeros");
        std::unique_ptr<Database> writer;
        if (kind == "writing") {
            writer = std::make_unique<Database>();
            writer->open(live(), AppCore::databaseKey(), Database::OpenMode::Existing);
            writer->execute("BEGIN IMMEDIATE");
            ListData::pet(*writer, {{"name", "Unfinished"}});
            QVERIFY(QFileInfo::exists(journal));
        } else if (kind == "link") {
            QVERIFY(writeFile(target, spent));
            QVERIFY(QFile::link(target, journal));
        } else {
            QVERIFY(writeFile(journal, spent));
            QCOMPARE(::chown(QFile::encodeName(journal).constData(), 65534, 65534), 0);
        }
        const QByteArray before = bytes(live());
        const int backupsBefore = backups().size();

        const BackupRestore::Outcome outcome =
            BackupRestore::restore(core(), documents(), chosen, kLater);
        QCOMPARE(outcome.status, Status::Failed);
        QVERIFY2(outcome.reason.startsWith(Strings::kRestore_ReplaceFailed().arg(journal)),
                 qPrintable(outcome.reason));
        QVERIFY(outcome.reason.contains(Strings::kRestore_JournalLeft()));
        QVERIFY(outcome.reason.endsWith(Strings::kRestore_Unchanged()));
        QCOMPARE(backups().size(), backupsBefore);
        QVERIFY(bytes(live()) == before);
        QVERIFY(db().isOpen());
        QCOMPARE(petNames(db()), (QStringList{"Later", "Rex"}));
        QCOMPARE(m_announced, 0);

        if (writer) {
            writer->execute("ROLLBACK");
            writer.reset();
            QVERIFY(BackupRestore::restore(core(), documents(), chosen, kLater).done());
            QCOMPARE(petNames(db()), QStringList{"Rex"});
        } else {
            QVERIFY(QFileInfo(journal).isSymLink() == (kind == "link"));
            QCOMPARE(bytes(kind == "link" ? target : journal), spent);
        }
    }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
