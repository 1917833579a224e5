// The start of the program's data: preferences loaded or their defaults
// written, the database opened or created, and the shelter values read.

#include "app/AppCore.h"
#include "app/ModernPreferences.h"
#include "base/InstallSettings.h"
#include "text/Catalogue.h"
#include "text/strings/GeneralStrings.h"

#include "FailedStart.h"
#include "FakeServices.h"
#include "FileModes.h"
#include "Leftovers.h"
#include "ListData.h"
#include "TestHome.h"

#include "TestFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include <cerrno>
#include <memory>

namespace {

QString prefsFile() {
    return AppCore::dataFolder() + QStringLiteral("/com.quillmoor.pawtrail3.prefs");
}

// The animals' names in the database at `path`, or what the engine says of
// the file when it cannot read them.
QStringList petNames(const QString& path) {
    try {
        Database db;
        db.open(path, AppCore::databaseKey(), Database::OpenMode::ReadOnly);
        if (db.select(QStringLiteral("PRAGMA integrity_check")).value(0, 0).toString() !=
            QLatin1String("ok"))
            return {QStringLiteral("(damaged)")};
        const RowSet rows = db.select(QStringLiteral("SELECT name FROM pet ORDER BY name"));
        QStringList names;
        for (int row = 0; row < rows.rowCount(); ++row)
            names.append(rows.text(row, QStringLiteral("name")));
        return names;
    } catch (const DatabaseError& error) {
        return {error.message()};
    }
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<FakeServices> m_services;

private Q_SLOTS:
    void init() {
        m_home = std::make_unique<TestHome>();
        m_services = std::make_unique<FakeServices>();
        Catalogue::setInterfaceLanguage(QStringLiteral("en"));
    }
    void cleanup() {
        m_services.reset();
        m_home.reset();
        Catalogue::setInterfaceLanguage(QStringLiteral("en"));
    }

    void firstStart_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("numbering");
        QTest::newRow("English") << "en"
                                 << "YYYY-GENRE-xxxx";
        QTest::newRow("German") << "de"
                                << "JJJJ-ART-xxxx";
    }

    void firstStart() {
        QFETCH(QString, language);
        QFETCH(QString, numbering);
        Catalogue::setInterfaceLanguage(language);
        AppCore core;
        core.OpenPreferencesAndDatabase();

        // The eight first-start defaults, silently.
        QVERIFY(m_services->messages.isEmpty());
        const QJsonObject prefs = QJsonDocument::fromJson(readFile(prefsFile())).object();
        const QJsonObject expected{
            {QStringLiteral("Nav_Animal"), true},      {QStringLiteral("Nav_People"), true},
            {QStringLiteral("Nav_PDFFiles"), true},    {QStringLiteral("Nav_Prefs"), true},
            {QStringLiteral("MainWindowTop"), 45},     {QStringLiteral("MainWindowLeft"), 0},
            {QStringLiteral("MainWindowHeight"), 768}, {QStringLiteral("MainWindowWidth"), 1024},
        };
        QCOMPARE(prefs, expected);

        QVERIFY(core.mIsConnected);
        QCOMPARE(core.mPrefFolder, AppCore::dataFolder());
        // The seeded shelter: a name only, so two line ends and a blank follow it.
        QCOMPARE(core.mAddress, QStringLiteral("Demodata\n\n "));
        QCOMPARE(core.mCountry, QStringLiteral("DE"));
        QCOMPARE(core.mNumbering, numbering);
        QCOMPARE(core.mPetRegister, QString());
    }

    void aFilledAddressHasThreeLines() {
        {
            AppCore core;
            core.OpenPreferencesAndDatabase();
            core.DB().execute(QStringLiteral("UPDATE prefs SET name = ?, street = ?, zip = ?, city "
                                             "= ?, petregister = ?"),
                              {QStringLiteral("Tierhilfe Nord e.V."), QStringLiteral("Hafenweg 3"),
                               QStringLiteral("01067"), QStringLiteral("Dresden"),
                               QStringLiteral("TASSO")});
        }
        AppCore core;
        core.OpenPreferencesAndDatabase();
        QCOMPARE(core.mAddress, QStringLiteral("Tierhilfe Nord e.V.\nHafenweg 3\n01067 Dresden"));
        QCOMPARE(core.mPetRegister, QStringLiteral("TASSO"));
    }

    void aSecondStartKeepsThePreferences() {
        QVERIFY(writeFile(prefsFile(), R"({"Nav_Animal": false, "MainWindowTop": 200})"));
        const QByteArray before = readFile(prefsFile());
        AppCore core;
        core.OpenPreferencesAndDatabase();
        QCOMPARE(readFile(prefsFile()), before); // nothing set, nothing saved
        QCOMPARE(ModernPreferences::Preferences()->Get(QStringLiteral("Nav_Animal")).toBool(),
                 false);
    }

    void invalidPreferencesAreReplacedByTheDefaults() {
        QVERIFY(writeFile(prefsFile(), "{\"Nav_Animal\": fal"));
        AppCore core;
        core.OpenPreferencesAndDatabase();
        const QJsonObject prefs = QJsonDocument::fromJson(readFile(prefsFile())).object();
        QCOMPARE(prefs.size(), 8);
        QCOMPARE(prefs.value(QStringLiteral("Nav_Animal")).toBool(), true);
    }

    void aDatabaseThatWillNotOpenStopsTheStart() {
        {
            AppCore core;
            core.OpenPreferencesAndDatabase();
        }
        QFile file(AppCore::databasePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        {
            QSettings settings(m_home->settingsFile(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("DatabasePassword"), QStringLiteral("changed"));
        }
        InstallSettings::reload();

        AppCore core;
        const std::optional<StartupError> error = failedStart(core);
        QVERIFY2(error, "the start went on");
        QCOMPARE(error->text(), Strings::kError_DatabaseOpen());
        QVERIFY(error->explanation().contains(AppCore::databasePath()));
        QVERIFY(!error->explanation().contains(QStringLiteral("changed"))); // never the password
        QCOMPARE(readFile(AppCore::databasePath()), before);
        QCOMPARE(core.mAddress, QString());
    }

    void aFailedCreationStopsTheStartAndLeavesNoFile() {
        Database::setTracer([](const QString& sql) {
            if (sql.startsWith(QStringLiteral("INSERT INTO breed")))
                throw DatabaseError(13, QStringLiteral("database or disk is full"));
        });
        {
            AppCore core;
            const std::optional<StartupError> error = failedStart(core);
            QVERIFY2(error, "the start went on");
            QCOMPARE(error->text(), Strings::kError_DatabaseCreate());
            // The cause in words first, the engine's text as the detail.
            QVERIFY(error->explanation().startsWith(Strings::kError_DatabaseDiskFull()));
            QVERIFY(error->explanation().contains(
                Strings::kError_DatabaseDetail().arg("database or disk is full")));
        }
        Database::setTracer({});
        QVERIFY(!QFile::exists(AppCore::databasePath()));

        AppCore again;
        again.OpenPreferencesAndDatabase();
        QCOMPARE(again.mNumbering, QStringLiteral("YYYY-GENRE-xxxx"));
    }

    // Damaged set-ups end the start with a message that says what is wrong;
    // what is there is left as it is.
    void theDataFolderIsAFile() {
        QVERIFY(writeFile(AppCore::dataFolder(), "in the way"));
        AppCore core;
        const std::optional<StartupError> error = failedStart(core);
        QVERIFY2(error, "the start went on");
        QCOMPARE(error->text(), Strings::kError_DataFolder());
        QVERIFY(error->explanation().contains(AppCore::dataFolder()));
        QCOMPARE(readFile(AppCore::dataFolder()), QByteArray("in the way"));
    }

    // What killed writes and a killed backup left goes at the start, in the
    // data folder and in Documents, also where Documents is the home folder;
    // the user's files named like such leftovers stay, whatever their names,
    // and so do second names (hard links) of the user's files under the
    // program's own shapes.
    void leftoversGoAtTheStart_data() {
        QTest::addColumn<bool>("documentsAtHome");
        QTest::newRow("Documents of its own") << false;
        QTest::newRow("the home folder as Documents") << true;
    }

    void leftoversGoAtTheStart() {
        QFETCH(bool, documentsAtHome);
        if (documentsAtHome)
            QVERIFY(writeFile(m_home->path() + QStringLiteral("/.config/user-dirs.dirs"),
                              "XDG_DOCUMENTS_DIR=\"$HOME\"\n"));
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QCOMPARE(documents,
                 documentsAtHome ? m_home->path() : m_home->path() + QStringLiteral("/Documents"));
        QVERIFY(QDir().mkpath(documents));
        const QString data = AppCore::dataFolder();
        {
            AppCore first;
            first.OpenPreferencesAndDatabase();
        }
        const QStringList users = {
            documents + QStringLiteral("/.report.pdf.tmp"),
            documents + QStringLiteral("/.notes.txt.tmp"),
            documents + QStringLiteral("/.Pets_Export.csv.1a2b3c.tmp"), // an older version's
            documents + QStringLiteral("/.draft.ABC.tmp"),
            documents + QStringLiteral("/report.tmp"),
            documents + QStringLiteral("/.ptl3_backup_notes.sqlite.AbCdEf"),
            documents + QStringLiteral("/.PTL3_BACKUP_2025-06-30 21-00-00.sqlite.AbCdEf"),
            data + QStringLiteral("/.notes"),
            data + QStringLiteral("/.notes.txt.tmp"),
        };
        for (const QString& path : users)
            QVERIFY(writeFile(path, "the user's own"));
        // Second names (hard links) of the user's files, named as the
        // program's temporary files are: the program never gives one of
        // those a second name.
        UsersEntry secondNames[] = {
            {data + QStringLiteral("/.hard.pawtrail-abcdefabcdef.tmp"), UsersEntry::HardLink},
            {documents + QStringLiteral("/.hard.pawtrail-abcdefabcdef.tmp"), UsersEntry::HardLink},
            {documents + QStringLiteral("/.ptl3_backup_2025-06-30 21-00-00.sqlite.AbCdEf"),
             UsersEntry::HardLink},
        };
        for (UsersEntry& entry : secondNames)
            QVERIFY2(entry.make(), qPrintable(entry.path()));
        const QStringList before = folderEntries(documents);

        const QString prefs = killedWrite(data + QStringLiteral("/com.quillmoor.pawtrail3.prefs"));
        const QString report = killedWrite(documents + QStringLiteral("/Datenblatt Bello.pdf"),
                                           SafeFiles::Access::Document);
        const QStringList backup =
            killedBackup(AppCore::databasePath(),
                         documents + QStringLiteral("/ptl3_backup_2025-06-30 21-00-00.sqlite"));
        QVERIFY(!prefs.isEmpty() && !report.isEmpty() && !backup.isEmpty());
        const QStringList ours = newEntries(documents, before);
        QCOMPARE(ours.size(), 1 + backup.size());

        AppCore core;
        core.OpenPreferencesAndDatabase();
        QVERIFY(!QFileInfo::exists(data + QLatin1Char('/') + prefs));
        for (const QString& name : ours)
            QVERIFY2(!QFileInfo::exists(documents + QLatin1Char('/') + name), qPrintable(name));
        for (const QString& path : users)
            QVERIFY2(readFile(path) == "the user's own", qPrintable(path));
        for (const UsersEntry& entry : secondNames)
            QVERIFY2(entry.intact(), qPrintable(entry.path()));
    }

    // A first start killed while it builds the database leaves its unfinished
    // file; the next start removes it (and its journal) and builds anew. The
    // user's files beside it whose names begin the same way stay, and so do a
    // link and a second name (hard link) of the unfinished file's shape.
    void anUnfinishedDatabaseGoesAtTheNextStart() {
        const QString data = AppCore::dataFolder();
        QVERIFY(QDir().mkpath(data));
        QVERIFY(killedAfter([&](const auto& kill) {
            Database::setTracer([&](const QString& sql) {
                if (sql.startsWith(QStringLiteral("INSERT INTO breed")))
                    kill();
            });
            AppCore first;
            first.OpenPreferencesAndDatabase();
        }));
        const QStringList unfinished =
            folderEntries(data).filter(QStringLiteral("ptl3.sqlite.new-"));
        QVERIFY2(!unfinished.isEmpty(), qPrintable(folderEntries(data).join(' ')));
        UsersEntry newer(data + QStringLiteral("/ptl3.sqlite.newer"), UsersEntry::File);
        UsersEntry notes(data + QStringLiteral("/ptl3.sqlite.new-notes.txt"), UsersEntry::File);
        UsersEntry link(data + QStringLiteral("/ptl3.sqlite.new-link"), UsersEntry::Link);
        // The building file is made new; it never has a second name.
        UsersEntry second(data + QStringLiteral("/ptl3.sqlite.new-hardlink"), UsersEntry::HardLink);
        for (UsersEntry* entry : {&newer, &notes, &link, &second})
            QVERIFY(entry->make());

        AppCore core;
        core.OpenPreferencesAndDatabase();
        for (const QString& name : unfinished)
            QVERIFY2(!QFileInfo::exists(data + QLatin1Char('/') + name), qPrintable(name));
        for (const UsersEntry* entry : {&newer, &notes, &link, &second})
            QVERIFY2(entry->intact(), qPrintable(entry->path()));
        QVERIFY(ListData::count(core.DB(), QStringLiteral("breed")) > 100);
    }

    // A write killed before its commit leaves the engine's journal. Spent
    // (the header still zero, nothing written to the file yet), it goes at
    // the next start. Hot (killed after the engine had to write pages of the
    // unfinished transaction into the file), the engine rolls it back at the
    // next start: the database is what was last committed, sound, and the
    // journal gone; the file alone, as a blind removal of the journal would
    // leave it, is not.
    void aJournalOfAKilledWrite_data() {
        QTest::addColumn<bool>("hot");
        QTest::newRow("spent") << false;
        QTest::newRow("hot") << true;
    }

    void aJournalOfAKilledWrite() {
        QFETCH(bool, hot);
        const QString path = AppCore::databasePath();
        const QString journal = path + QStringLiteral("-journal");
        {
            AppCore first;
            first.OpenPreferencesAndDatabase();
            ListData::pet(first.DB(), {{QStringLiteral("name"), QStringLiteral("Rex")}});
        }
        const QByteArray committed = readFile(path);
        QVERIFY(killedAfter([&](const auto& kill) {
            Database db;
            db.open(path, AppCore::databaseKey(), Database::OpenMode::Existing);
            // A small page cache makes the engine write changed pages into
            // the file before the commit.
            db.execute(QStringLiteral("PRAGMA cache_size = %1").arg(hot ? 8 : 2000));
            Transaction transaction(db);
            db.execute(QStringLiteral("UPDATE pet SET name = 'Changed'"));
            for (int i = 0; i < (hot ? 400 : 1); ++i)
                ListData::pet(db, {{QStringLiteral("name"), QStringLiteral("Killed")},
                                   {QStringLiteral("note"), QString(2000, QLatin1Char('n'))}});
            kill(); // before the commit
        }));
        const QByteArray header = readFile(journal, 1);
        QCOMPARE(header.size(), 1);
        QCOMPARE(header.at(0) != '\0', hot);
        QCOMPARE(readFile(path) != committed, hot);
        if (hot) {
            const QString alone = m_home->path() + QStringLiteral("/alone.sqlite");
            QVERIFY(QFile::copy(path, alone));
            QVERIFY(petNames(alone) != QStringList{QStringLiteral("Rex")});
        }

        AppCore core;
        core.OpenPreferencesAndDatabase();
        QCOMPARE(core.DB().select(QStringLiteral("PRAGMA integrity_check")).value(0, 0).toString(),
                 QStringLiteral("ok"));
        QCOMPARE(ListData::count(core.DB(), QStringLiteral("pet")), 1);
        QCOMPARE(
            core.DB().select(QStringLiteral("SELECT name FROM pet")).text(QStringLiteral("name")),
            QStringLiteral("Rex"));
        QVERIFY(!QFileInfo::exists(journal));
    }

    // A start on a full disk says so, in the interface language, with the
    // system's own text as the detail, instead of sending the user to the
    // folder; nothing of the start is left on the disk.
    void aFullDisk_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("folderThere");
        QTest::newRow("English, first start") << "en" << false;
        QTest::newRow("English, the folder there") << "en" << true;
        QTest::newRow("German, the folder there") << "de" << true;
    }

    void aFullDisk() {
        QFETCH(QString, language);
        QFETCH(bool, folderThere);
        const SmallFileSystem disk(64);
        if (!disk.isMounted())
            QSKIP("this machine does not let the test mount a small file system");
        qputenv("XDG_DATA_HOME", disk.path().toUtf8());
        if (folderThere)
            QVERIFY(QDir().mkpath(AppCore::dataFolder()));
        disk.fill();
        Catalogue::setInterfaceLanguage(language);
        AppCore core;
        const std::optional<StartupError> error = failedStart(core);
        QVERIFY2(error, "the start went on");
        QCOMPARE(error->text(), Strings::kError_StartDiskFull());
        const QString folder = QDir::toNativeSeparators(AppCore::dataFolder());
        QVERIFY2(
            error->explanation().startsWith(Strings::kError_StartDiskFullExplanation().arg(folder)),
            qPrintable(error->explanation()));
        QVERIFY2(error->explanation().endsWith(
                     Strings::kError_SystemDetail().arg(qt_error_string(ENOSPC))),
                 qPrintable(error->explanation()));
        if (language == QLatin1String("de"))
            QCOMPARE(error->text(),
                     QStringLiteral("Pawtrail kann nicht starten: Der Datenträger ist voll."));
        QVERIFY(!core.hasDB());
        const QStringList left =
            QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QCOMPARE(left, (QStringList{QStringLiteral("com.quillmoor.pawtrail3"),
                                    QStringLiteral("filler")}));
        QVERIFY(QDir(AppCore::dataFolder())
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
    }

    void thePreferencesHoldAnArray() {
        QVERIFY(writeFile(prefsFile(), R"([{"Nav_Animal": true}])"));
        AppCore core;
        const std::optional<StartupError> error = failedStart(core);
        QVERIFY2(error, "the start went on");
        QCOMPARE(error->text(), Strings::kError_PrefsRead());
        QCOMPARE(error->explanation(), Strings::kError_PrefsNotObject().arg(prefsFile()));
        QCOMPARE(readFile(prefsFile()), QByteArray(R"([{"Nav_Animal": true}])"));
        QVERIFY(!QFile::exists(AppCore::databasePath()));
    }

    // A file of no bytes holds nothing: it is created anew, as a missing one.
    void anEmptyDatabaseFileIsCreatedAnew() {
        QVERIFY(writeFile(AppCore::databasePath(), QByteArray()));
        AppCore core;
        core.OpenPreferencesAndDatabase();
        QVERIFY(core.mIsConnected);
        QCOMPARE(core.mNumbering, QStringLiteral("YYYY-GENRE-xxxx"));
        core.ReleaseDataFolder();

        AppCore again; // and opens at the next start
        again.OpenPreferencesAndDatabase();
        QCOMPARE(again.mNumbering, QStringLiteral("YYYY-GENRE-xxxx"));
    }

    // A file that opens under the key but has none of the program's tables is
    // not taken for the program's database, and not written to.
    void aKeyedFileWithoutTheTables_data() {
        QTest::addColumn<QString>("table");
        QTest::newRow("no tables") << QString();
        QTest::newRow("a table of its own") << "notes";
        QTest::newRow("only a version table") << "version";
    }

    void aKeyedFileWithoutTheTables() {
        QFETCH(QString, table);
        QDir().mkpath(AppCore::dataFolder());
        {
            Database other;
            other.open(AppCore::databasePath(), AppCore::databaseKey(), Database::OpenMode::Create);
            other.execute(QStringLiteral("CREATE TABLE %1 (value TEXT)")
                              .arg(table.isEmpty() ? QStringLiteral("t") : table));
            if (table.isEmpty())
                other.execute(QStringLiteral("DROP TABLE t"));
        }
        const QByteArray before = fileHash(AppCore::databasePath());
        AppCore core;
        const std::optional<StartupError> error = failedStart(core);
        QVERIFY2(error, "the start went on");
        QCOMPARE(error->text(), Strings::kError_DatabaseOpen());
        QVERIFY(error->explanation().startsWith(Strings::kError_DatabaseNotPawtrail()));
        QVERIFY(error->explanation().contains(AppCore::databasePath()));
        QVERIFY(!core.mIsConnected);
        QCOMPARE(fileHash(AppCore::databasePath()), before);
    }

    // One program per data folder: a second start says so and ends; the first
    // runs on with its database.
    void aSecondStartEndsWhileTheFirstRuns() {
        AppCore first;
        first.OpenPreferencesAndDatabase();
        {
            AppCore second;
            const std::optional<StartupError> error = failedStart(second);
            QVERIFY2(error, "a second program started");
            QCOMPARE(error->text(), Strings::kError_AlreadyRunning());
            QCOMPARE(error->explanation(), Strings::kError_AlreadyRunningExplanation());
            QVERIFY(!second.hasDB());
        }
        // The second start's end did not take the first one's lock with it.
        QVERIFY(QFile::exists(AppCore::lockPath()));
        AppCore third;
        QVERIFY_THROWS_EXCEPTION(StartupError, third.OpenPreferencesAndDatabase());
        QCOMPARE(first.DB().select(QStringLiteral("SELECT count(*) AS n FROM breed")).integer("n"),
                 550);

        first.ReleaseDataFolder();
        third.OpenPreferencesAndDatabase();
        QVERIFY(third.mIsConnected);
    }

    // The German start-up message leads with German words; the engine's
    // English text comes after them as the detail.
    void databaseMessagesInGerman() {
        Catalogue::setInterfaceLanguage(QStringLiteral("de"));
        QVERIFY(writeFile(AppCore::databasePath(), QByteArray(4096, 'x')));
        AppCore core;
        const std::optional<StartupError> error = failedStart(core);
        QVERIFY2(error, "the start went on");
        QCOMPARE(error->text(), QStringLiteral("Die Datenbank konnte nicht geöffnet werden."));
        QVERIFY(error->explanation().startsWith(QStringLiteral("Die Datei ")));
        const qsizetype detail =
            error->explanation().indexOf(QStringLiteral("Meldung der Datenbank: "));
        QVERIFY(detail > 0);
        QVERIFY(error->explanation().indexOf(QStringLiteral("file is")) > detail ||
                error->explanation().indexOf(QStringLiteral("not a database")) > detail);
    }

    void currentLanguage() {
        QCOMPARE(AppCore::CurrentLanguage(), QString());
        QCOMPARE(AppCore::CurrentLanguage(QStringLiteral("de")), QStringLiteral("German"));
        Catalogue::setInterfaceLanguage(QStringLiteral("de"));
        QCOMPARE(AppCore::CurrentLanguage(), QStringLiteral("German"));
        QCOMPARE(AppCore::CurrentLanguage(QStringLiteral("en")), QString());
        QCOMPARE(AppCore::CurrentLanguage(QStringLiteral("fr")), QString());
    }

    void theOneApplicationObject() {
        QVERIFY(!AppCore::exists());
        QVERIFY_THROWS_EXCEPTION(NilObjectError, AppCore::instance());
        AppCore core;
        QCOMPARE(&AppCore::instance(), &core);
        QVERIFY_THROWS_EXCEPTION(NilObjectError, core.DB());
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
