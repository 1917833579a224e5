// Opening and creating the database: the encrypted file, its 19 tables and seed
// rows in both languages, creation as all or nothing, a file that will not open,
// the version stamp and closing.

#include "app/AppCore.h"
#include "base/Guid.h"
#include "base/InstallSettings.h"
#include "db/Indexes.h"
#include "db/Schema.h"
#include "db/Seeds.h"
#include "text/Catalogue.h"

#include "FakeServices.h"
#include "TestHome.h"

#include "TestFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>

#include <memory>

namespace {

// The table name is joined into the text because SQLite binds values only, not names. Any name the
// engine can read from works, so tests also count the rows of sqlite_master this way.
qint64 count(Database& db, const QString& table) {
    return db.select(QStringLiteral("SELECT count(*) AS n FROM ") + table)
        .integer(QStringLiteral("n"));
}

// Creation statements are the CREATE TABLE and INSERT/REPLACE of a new file.
bool isCreationStatement(const QString& sql) {
    return sql.startsWith(QStringLiteral("CREATE TABLE")) ||
           sql.startsWith(QStringLiteral("INSERT")) || sql.startsWith(QStringLiteral("REPLACE"));
}

// Collects the statements that reach the engine while it lives; with `failAt`,
// the failAt-th creation statement fails as a full disk would.
class StatementLog {
public:
    // The tracer is a single static hook that captures this object, so one log at a time can
    // listen. With failAt left at 0 nothing fails: the counter is raised before it is compared, so
    // its first value is 1.
    explicit StatementLog(int failAt = 0) : m_failAt(failAt) {
        Database::setTracer([this](const QString& sql) {
            // Recorded before the possible throw, so the failing statement is in the list as well.
            statements.append(sql);
            // The counter moves only for creation statements, as && stops early for others. The
            // test is for equality, so just one statement fails; if the code under test carried on
            // after it, the later statements would pass and be recorded.
            if (isCreationStatement(sql) && ++m_creation == m_failAt)
                throw DatabaseError(13, QStringLiteral("database or disk is full"));
        });
    }
    // Without this the static tracer would keep a pointer to a dead object and the next statement
    // would call through it.
    ~StatementLog() { Database::setTracer({}); }

    // The statements that write: table creation and rows.
    QStringList writes() const {
        // Recomputed from the whole list at each call. CREATE INDEX is left out, since every
        // opening may issue it; tests that must rule out any change to the file compare its hash
        // too.
        QStringList out;
        for (const QString& sql : statements) {
            if (isCreationStatement(sql) || sql.startsWith(QStringLiteral("UPDATE")))
                out.append(sql);
        }
        return out;
    }

    // In the order they were issued, creation statements and all others alike.
    QStringList statements;

private:
    // Counted from 1; 0 stands for no failure.
    int m_failAt;
    int m_creation = 0;
};

} // namespace

// The tests drive AppCore from outside. DB_Connect goes by the file it finds: a missing or empty
// one is created and seeded, one with content is opened as it is. DB_Update is a separate step
// that looks after the version stamp, so tests of the stamp call it themselves.
class TestBootstrap : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init and cleanup around every data row, not just around every test function, so
    // a database made by one row is not there for the next.
    void init() {
        m_home = std::make_unique<TestHome>();
        m_services = std::make_unique<FakeServices>();
        // The language is static state and decides which seed rows are written. Tests that do not
        // set it rely on English, for instance where they expect 550 breeds.
        Catalogue::setInterfaceLanguage(QStringLiteral("en"));
    }
    void cleanup() {
        // Taken down in the reverse order of init.
        m_services.reset();
        m_home.reset();
        Catalogue::setInterfaceLanguage(QStringLiteral("en"));
    }

    void firstStartCreatesTheEncryptedDatabase_data() {
        // The language changes the number of breeds and the numbering pattern. The other counts
        // checked below are the same for both rows.
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("breeds");
        QTest::addColumn<QString>("numbering");
        QTest::newRow("English") << "en" << 550 << "YYYY-GENRE-xxxx";
        QTest::newRow("German") << "de" << 829 << "JJJJ-ART-xxxx";
    }

    void firstStartCreatesTheEncryptedDatabase() {
        QFETCH(QString, language);
        QFETCH(int, breeds);
        QFETCH(QString, numbering);
        // Must come before DB_Connect, because the seed rows are chosen while the file is created.
        Catalogue::setInterfaceLanguage(language);
        QDir().mkpath(AppCore::dataFolder()); // the preferences store makes it at start

        AppCore core;
        core.DB_Connect();
        QVERIFY(core.mIsConnected);

        QFile file(AppCore::databasePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A plain SQLite file starts with these 15 characters and a zero byte, 16 bytes in all.
        // Their absence shows that the header is encrypted too.
        QVERIFY(!file.read(16).startsWith("SQLite format 3"));
        // No file under the temporary name may remain once the database is in place.
        QVERIFY(!QFile::exists(AppCore::databasePath() + QStringLiteral(".new")));

        Database& db = core.DB();
        // An engine without encryption has no cipher version to report, so this tells apart a
        // keyed database from a key that was silently ignored.
        QVERIFY(!db.cipherVersion().isEmpty());

        // The 19 tables, each exactly as its statement wrote it.
        const RowSet tables = db.select(QStringLiteral(
            "SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
        // Sorting by rowid gives the order of creation, which lets row i be compared with
        // statement i of the schema.
        QCOMPARE(tables.rowCount(), 19);
        for (int i = 0; i < 19; ++i) {
            QString expected = Schema::tableStatements().at(i);
            // SQLite keeps the text of a CREATE TABLE without IF NOT EXISTS and without the
            // closing semicolon. Both are taken off the expected text; the rest must match to the
            // character, spaces included.
            expected.replace(QStringLiteral(" IF NOT EXISTS"), QString()).chop(1);
            QCOMPARE(tables.text(i, QStringLiteral("sql")), expected);
        }
        // No views or triggers; the list indexes, which every opening makes.
        const RowSet others = db.select(QStringLiteral(
            "SELECT type, name FROM sqlite_master WHERE type <> 'table' ORDER BY rowid"));
        // SQLite also lists the automatic index of a UNIQUE constraint here, so adding such a
        // constraint to a table would break this count and the order of the names.
        QCOMPARE(others.rowCount(), Indexes::names().size());
        for (int i = 0; i < others.rowCount(); ++i) {
            QCOMPARE(others.text(i, QStringLiteral("type")), QStringLiteral("index"));
            QCOMPARE(others.text(i, QStringLiteral("name")), Indexes::names().at(i));
        }

        const RowSet version = db.select(QStringLiteral("SELECT ID, version FROM version"));
        QCOMPARE(version.rowCount(), 1);
        QCOMPARE(version.integer(QStringLiteral("ID")), 1);
        QCOMPARE(version.integer(QStringLiteral("version")), 30001);

        const RowSet user = db.select(QStringLiteral("SELECT * FROM user"));
        QCOMPARE(user.rowCount(), 1);
        QCOMPARE(user.text(QStringLiteral("name")), QStringLiteral("Administrator"));
        // Compared with the installation's default setting, so the expected value follows that
        // setting instead of being repeated here.
        QCOMPARE(user.text(QStringLiteral("hash")),
                 InstallSettings::defaultValue(QStringLiteral("AdminHash")));
        QCOMPARE(user.text(QStringLiteral("salt")),
                 QStringLiteral("C4E92B17-5D3F-4A6C-9E21-8B7F03D6A54C"));
        // The type is checked apart from the number: a port stored as text could still read back
        // as 465.
        QCOMPARE(user.value(0, QStringLiteral("smtp_port")).typeId(), int(QMetaType::LongLong));
        QCOMPARE(user.integer(QStringLiteral("smtp_port")), 465);
        // These must be NULL, which is not the same as an empty text.
        for (const char* column : {"smtp_password", "smtp_server", "smtp_user"})
            QVERIFY(user.value(0, QString::fromLatin1(column)).isNull());
        for (const char* column : {"ux_foster", "ux_medic", "ux_people", "ux_pet", "ux_prefs"})
            QCOMPARE(user.integer(0, QString::fromLatin1(column)), 15);
        const QString adminGuid = user.text(QStringLiteral("GUID"));
        // 32 characters is the length without hyphens; the usual written form with its four
        // hyphens has 36.
        QCOMPARE(adminGuid.size(), 32);

        const RowSet values =
            db.select(QStringLiteral("SELECT ID, value, name FROM valuelist ORDER BY ID"));
        // IDs run from 1 without a gap, so the row with ID i + 1 is seed i. Inserting a seed in
        // the middle shifts the IDs of all later ones, among them ID 70, which another test looks
        // up.
        QCOMPARE(values.rowCount(), 166);
        const auto seeds = Seeds::valueLists();
        for (int i = 0; i < values.rowCount(); ++i) {
            QCOMPARE(values.integer(i, QStringLiteral("ID")), i + 1);
            QCOMPARE(values.text(i, QStringLiteral("value")), QString::fromUtf8(seeds[i].list));
            QCOMPARE(values.text(i, QStringLiteral("name")), QString::fromUtf8(seeds[i].entry));
        }

        const RowSet prefs = db.select(QStringLiteral("SELECT * FROM prefs"));
        QCOMPARE(prefs.rowCount(), 1);
        QCOMPARE(prefs.text(QStringLiteral("country")), QStringLiteral("DE"));
        QCOMPARE(prefs.text(QStringLiteral("name")), QStringLiteral("Demodata"));
        QCOMPARE(prefs.text(QStringLiteral("numbering")), numbering);
        // Each of the two rows gets an identifier of its own, not one shared by the whole
        // creation.
        QVERIFY(prefs.text(QStringLiteral("GUID")) != adminGuid);
        QVERIFY(prefs.value(0, QStringLiteral("petregister")).isNull());

        QCOMPARE(count(db, QStringLiteral("breed")), breeds);
        // These 14 tables start empty. With version, user, valuelist, prefs and breed, which are
        // seeded, they make up the 19.
        for (const char* table :
             {"com", "contact", "diary", "files", "medication", "people", "people_x_pet", "pet",
              "picture", "tasso", "test", "treatment", "reminder", "vaccination"})
            QCOMPARE(count(db, QString::fromLatin1(table)), 0);
        // A creation that succeeds neither beeps nor shows a message.
        QCOMPARE(m_services->beeps, 0);
        QVERIFY(m_services->messages.isEmpty());
    }

    void breedsAreSeededInOrder_data() {
        // The IDs sit at the edges between genres, where a lost, doubled or moved row shows at
        // once. In English the dogs end at 480 and the cats run from 481 to 550, which is 70 cats.
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("genre");
        QTest::addColumn<QString>("breed");
        QTest::newRow("de first") << "de" << 1 << "Hund"
                                  << "Mischling";
        QTest::newRow("de 3") << "de" << 3 << "Hund"
                              << "Afghane";
        QTest::newRow("de first cat") << "de" << 715 << "Katze"
                                      << "Abessinier";
        QTest::newRow("de first goat") << "de" << 812 << "Ziege"
                                       << "Bunte Deutsche Edelziege";
        QTest::newRow("de first bird") << "de" << 818 << "Vogel"
                                       << "Ara";
        QTest::newRow("de last") << "de" << 829 << "Vogel"
                                 << "Grünwangenamazone";
        QTest::newRow("en first") << "en" << 1 << "Dog"
                                  << "Cross";
        QTest::newRow("en last dog") << "en" << 480 << "Dog"
                                     << "Yorkshire Terrier";
        QTest::newRow("en first cat") << "en" << 481 << "Cat"
                                      << "Abyssinian";
        QTest::newRow("en last") << "en" << 550 << "Cat"
                                 << "Ukrainian Levkoy";
    }

    void breedsAreSeededInOrder() {
        QFETCH(QString, language);
        QFETCH(int, id);
        QFETCH(QString, genre);
        QFETCH(QString, breed);
        Catalogue::setInterfaceLanguage(language);
        QDir().mkpath(AppCore::dataFolder());
        AppCore core;
        core.DB_Connect();
        // The ID is given out in the order of insertion, so looking a breed up by ID checks its
        // place in the seed list.
        const RowSet row =
            core.DB().select(QStringLiteral("SELECT genre, breed FROM breed WHERE ID = ?"), {id});
        QCOMPARE(row.text(QStringLiteral("genre")), genre);
        QCOMPARE(row.text(QStringLiteral("breed")), breed);
    }

    void textsOutsideAsciiReadBackUnchanged() {
        Catalogue::setInterfaceLanguage(QStringLiteral("de"));
        QDir().mkpath(AppCore::dataFolder());
        AppCore core;
        core.DB_Connect();
        // SQLite compares text byte by byte here, so a count of 1 means the name was stored in
        // exactly this spelling, and once. Letters such as ş and Č lie outside Latin-1 and would
        // be lost in a conversion through it.
        for (const char* name : {"Akbaş", "Alano Español", "Český horský pes", "Ägyptische Mau"})
            QCOMPARE(core.DB()
                         .select(QStringLiteral("SELECT count(*) AS n FROM breed WHERE breed = ?"),
                                 {QString::fromUtf8(name)})
                         .integer(QStringLiteral("n")),
                     1);
        QCOMPARE(core.DB()
                     .select(QStringLiteral("SELECT name FROM valuelist WHERE ID = 70"))
                     .text(QStringLiteral("name")),
                 QStringLiteral("Übernahme von TSV"));
    }

    void secondStartOnlyOpens() {
        QDir().mkpath(AppCore::dataFolder());
        {
            // The inner block destroys this core, so the file is no longer in use when it is
            // hashed.
            AppCore core;
            core.DB_Connect();
        }
        const QByteArray before = fileHash(AppCore::databasePath());

        // Set up after the first start, so it sees the second one only. Declared before the core,
        // it also outlives it and hears whatever is issued while the core is destroyed.
        StatementLog log;
        AppCore core;
        core.DB_Connect();
        QVERIFY(core.mIsConnected);
        QVERIFY2(log.writes().isEmpty(), qPrintable(log.writes().join(QLatin1Char('\n'))));
        // Closed before hashing, so that anything the connection still had to write would show in
        // the hash. This covers statements that writes() does not list.
        core.DB().close();
        QCOMPARE(fileHash(AppCore::databasePath()), before);
    }

    // A file of no bytes holds nothing: it is created anew, like a missing one.
    void anEmptyFileIsCreatedAnew() {
        QDir().mkpath(AppCore::dataFolder());
        QFile empty(AppCore::databasePath());
        // Opening for writing is enough to make the file, with a length of 0.
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        // A journal beside it belongs to no database: it is not played back.
        QFile journal(AppCore::databasePath() + QStringLiteral("-journal"));
        // SQLite looks for a rollback journal under the database's own name with this ending, so a
        // stray one would be found by the engine.
        QVERIFY(journal.open(QIODevice::WriteOnly));
        journal.write(QByteArray(2048, 'j'));
        journal.close();

        AppCore core;
        core.DB_Connect();
        QVERIFY(core.mIsConnected);
        // English is in force from init, hence 550.
        QCOMPARE(count(core.DB(), QStringLiteral("breed")), 550);
        QVERIFY(!QFile::exists(AppCore::databasePath() + QStringLiteral("-journal")));
    }

    // A keyed file with other tables is opened as it is: nothing is created
    // in it, nothing written.
    void anExistingFileIsNeverCompleted() {
        QDir().mkpath(AppCore::dataFolder());
        {
            Database other;
            // Made with the program's own key, so DB_Connect can open it; the only thing unusual
            // about it is what it contains.
            other.open(AppCore::databasePath(), AppCore::databaseKey(), Database::OpenMode::Create);
            other.execute(QStringLiteral("CREATE TABLE notes (text TEXT)"));
        }
        const QByteArray before = fileHash(AppCore::databasePath());
        StatementLog log;
        AppCore core;
        core.DB_Connect();
        QVERIFY(core.mIsConnected);
        QVERIFY(log.writes().isEmpty());
        // Just the notes table: neither the 19 tables nor the list indexes were added.
        QCOMPARE(count(core.DB(), QStringLiteral("sqlite_master")), 1);
        core.DB().close();
        QCOMPARE(fileHash(AppCore::databasePath()), before);
    }

    void creationIsAllOrNothing_data() {
        // Positions in the order of creation: tables 1 to 19, version 20, administrator 21, value
        // lists 22 to 187, preferences 188, breeds 189 to 738. The hundredth value-list row is
        // therefore 21 + 100 = 121. A change in the number of tables or seeds moves these figures.
        QTest::addColumn<int>("failAt");
        QTest::newRow("first table") << 1;
        QTest::newRow("last table") << 19;
        QTest::newRow("version stamp") << 20;
        QTest::newRow("administrator") << 21;
        QTest::newRow("hundredth value-list row") << 121;
        QTest::newRow("preferences row") << 188;
        QTest::newRow("last breed") << 738;
    }

    void creationIsAllOrNothing() {
        QFETCH(int, failAt);
        QDir().mkpath(AppCore::dataFolder());
        {
            // Lives in the inner block, so the failure is gone when the second start below runs.
            StatementLog log(failAt);
            AppCore core;
            try {
                core.DB_Connect();
                QFAIL("the creation did not fail");
            } catch (const ConnectError& error) {
                // The DatabaseError thrown by the tracer arrives as a ConnectError that keeps the
                // engine's message and adds whether a file was being created or opened.
                QVERIFY(error.creating());
                QCOMPARE(error.message(), QStringLiteral("database or disk is full"));
            }
            QVERIFY(!core.mIsConnected);
            int creation = 0;
            for (const QString& sql : log.statements)
                creation += isCreationStatement(sql) ? 1 : 0;
            // The failing statement is in the list itself, so the count equals failAt and not one
            // less.
            QCOMPARE(creation, failAt); // nothing ran after the failing statement
        }
        // Hidden files are included, so a half-written database, a temporary file or a journal
        // would all be noticed.
        const QStringList left = QDir(AppCore::dataFolder()).entryList(QDir::Files | QDir::Hidden);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));

        // The next start creates the database anew, whole.
        AppCore core;
        core.DB_Connect();
        QVERIFY(core.mIsConnected);
        QCOMPARE(count(core.DB(), QStringLiteral("valuelist")), 166);
        QCOMPARE(count(core.DB(), QStringLiteral("breed")), 550);
    }

    void creationWritesEachStatementOnce() {
        QDir().mkpath(AppCore::dataFolder());
        StatementLog log;
        AppCore core;
        core.DB_Connect();
        int creation = 0;
        for (const QString& sql : log.statements)
            creation += isCreationStatement(sql) ? 1 : 0;
        // 19 tables, 1 version row, 1 user, 166 value-list rows, 1 preferences row and 550 English
        // breeds make 738. Each row has a statement of its own, which is what lets a failure be
        // placed at a single row.
        QCOMPARE(creation, 738);
    }

    void aFileThatWillNotOpenIsLeftAsItWas() {
        QDir().mkpath(AppCore::dataFolder());
        {
            AppCore core;
            core.DB_Connect();
        }
        const QByteArray before = fileHash(AppCore::databasePath());

        // The installation's password changes: the old file no longer opens.
        {
            // The block ends the QSettings object, which writes its changes to the file at the
            // latest when it is destroyed. The reload has to come after that.
            QSettings settings(m_home->settingsFile(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("DatabasePassword"), QStringLiteral("another one"));
        }
        InstallSettings::reload();

        StatementLog log;
        AppCore core;
        try {
            core.DB_Connect();
            QFAIL("the file opened under another key");
        } catch (const ConnectError& error) {
            // The file exists, so this is a failed opening. Taking it for a creation would risk
            // replacing the user's data.
            QVERIFY(!error.creating());
            // SQLITE_NOTADB: under the wrong key the decrypted first page does not look like a
            // database.
            QCOMPARE(error.primaryCode(), 26);
            QCOMPARE(error.path(), AppCore::databasePath());
        }
        QVERIFY(!core.mIsConnected);
        QVERIFY(log.writes().isEmpty());
        QCOMPARE(fileHash(AppCore::databasePath()), before);
    }

    void versionStamp_data() {
        QTest::addColumn<QString>("setup");       // statements run before the check, ';'-separated
        QTest::addColumn<QList<qint64>>("after"); // the stamps afterwards
        QTest::addColumn<int>("beeps");
        // A single later stamp is kept, while an older, NULL or missing one becomes 30001. With
        // two rows both end at 30001, even the one that held 30005. Only the missing table causes
        // a beep, and it is made again.
        QTest::newRow("current") << QString() << QList<qint64>{30001} << 0;
        QTest::newRow("older") << "UPDATE version SET version = 30000" << QList<qint64>{30001} << 0;
        QTest::newRow("NULL") << "UPDATE version SET version = NULL" << QList<qint64>{30001} << 0;
        QTest::newRow("later release")
            << "UPDATE version SET version = 30002" << QList<qint64>{30002} << 0;
        QTest::newRow("no row") << "DELETE FROM version" << QList<qint64>{30001} << 0;
        QTest::newRow("two rows") << "INSERT INTO version (version) VALUES (30005)"
                                  << QList<qint64>{30001, 30001} << 0;
        QTest::newRow("no table") << "DROP TABLE version" << QList<qint64>{30001} << 1;
    }

    void versionStamp() {
        QFETCH(QString, setup);
        QFETCH(QList<qint64>, after);
        QFETCH(int, beeps);
        QDir().mkpath(AppCore::dataFolder());
        AppCore core;
        core.DB_Connect();
        // The "current" row has no setup; skipping empty parts keeps an empty statement from being
        // executed.
        for (const QString& sql : setup.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            core.DB().execute(sql);

        core.DB_Update();
        QCOMPARE(m_services->beeps, beeps);
        const RowSet rows =
            core.DB().select(QStringLiteral("SELECT version FROM version ORDER BY ID"));
        QList<qint64> stamps;
        for (int i = 0; i < rows.rowCount(); ++i)
            stamps.append(rows.integer(i, QStringLiteral("version")));
        QCOMPARE(stamps, after);

        // The next start finds what this one left and stays silent.
        core.DB_Update();
        // The counter adds up over both calls, so an unchanged number means the second one was
        // silent: "no table" stays at 1.
        QCOMPARE(m_services->beeps, beeps);
    }

    void versionStampOnAClosedDatabaseFails() {
        QDir().mkpath(AppCore::dataFolder());
        AppCore core;
        core.DB_Connect();
        core.DB_Disconnect();
        // Disconnecting leaves a closed Database object behind, and using it raises an error
        // instead of quietly skipping the stamp.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, core.DB_Update());
    }

    void disconnectAndReconnect() {
        QDir().mkpath(AppCore::dataFolder());
        AppCore core;
        // Before the first connect there is no Database object to close, which is a different
        // error from using a closed one.
        QVERIFY_THROWS_EXCEPTION(NilObjectError, core.DB_Disconnect());
        core.DB_Connect();
        core.DB().execute(QStringLiteral("INSERT INTO pet (GUID, petID) VALUES (?, ?)"),
                          {Guid::make(), QStringLiteral("2026-DOG-0001")});
        core.DB_Disconnect();
        QVERIFY(!core.DB().isOpen());

        StatementLog log; // waking opens, and writes nothing
        core.DB_Connect();
        QVERIFY(log.writes().isEmpty());
        // The row written before the disconnect is still there, so the second connect opened the
        // same file and did not create a new one.
        QCOMPARE(count(core.DB(), QStringLiteral("pet")), 1);
    }

    void schemaRules_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::newRow("pet.petID") << "pet"
                                   << "petID";
        QTest::newRow("files.GUID") << "files"
                                    << "GUID";
        QTest::newRow("files.file_GUID") << "files"
                                         << "file_GUID";
        QTest::newRow("reminder.tab_GUID") << "reminder"
                                           << "tab_GUID";
        QTest::newRow("com.people_GUID") << "com"
                                         << "people_GUID";
        QTest::newRow("contact.people_GUID") << "contact"
                                             << "people_GUID";
        QTest::newRow("diary.pet_GUID") << "diary"
                                        << "pet_GUID";
        QTest::newRow("medication.pet_GUID") << "medication"
                                             << "pet_GUID";
        QTest::newRow("test.pet_GUID") << "test"
                                       << "pet_GUID";
        QTest::newRow("treatment.pet_GUID") << "treatment"
                                            << "pet_GUID";
        QTest::newRow("vaccination.pet_GUID") << "vaccination"
                                              << "pet_GUID";
    }

    // The required columns refuse NULL and take the empty text.
    void schemaRules() {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QDir().mkpath(AppCore::dataFolder());
        AppCore core;
        core.DB_Connect();
        const RowSet info = core.DB().select(QStringLiteral("PRAGMA table_info(") + table + ')');
        QStringList required;
        for (int i = 0; i < info.rowCount(); ++i) {
            // Primary keys are left out because the insert below leaves them for the engine to
            // fill.
            if (info.integer(i, QStringLiteral("notnull")) &&
                !info.integer(i, QStringLiteral("pk")))
                required.append(info.text(i, QStringLiteral("name")));
        }
        // Shows that the column is declared NOT NULL, before its behaviour is tried out.
        QVERIFY(required.contains(column));

        // Every other required column gets "x", so a refusal can only come from the column under
        // test. For files.file_GUID, for example, GUID is filled and file_GUID alone carries the
        // value.
        auto insert = [&](const QVariant& value) {
            QStringList columns = required;
            SqlValues values;
            for (const QString& c : required)
                values.append(c == column ? value : QVariant(QStringLiteral("x")));
            // One question mark for each column, in the order of the values. The three texts are
            // put in by a single arg call, so a percent sign in one of them is not taken for a
            // place marker.
            core.DB().execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(table, columns.join(QStringLiteral(", ")),
                                       QStringList(columns.size(), QStringLiteral("?"))
                                           .join(QStringLiteral(", "))),
                              values);
        };
        try {
            // An invalid QVariant stands for NULL.
            insert(QVariant());
            QFAIL("NULL was stored");
        } catch (const DatabaseError& error) {
            // SQLITE_CONSTRAINT. The primary code is the low byte of the extended one: 1299 for
            // NOT NULL gives 1299 - 5 * 256 = 19.
            QCOMPARE(error.primaryCode(), 19);
        }
        insert(QString(QLatin1String("")));
        // One row, from the second insert; the refused one left nothing behind.
        QCOMPARE(count(core.DB(), table), 1);
    }

    void typeAffinityAndNames() {
        QDir().mkpath(AppCore::dataFolder());
        AppCore core;
        core.DB_Connect();
        Database& db = core.DB();
        // The port is bound as text on purpose. The column's affinity turns it into an integer
        // when it is stored, so callers may pass what an input field holds.
        db.execute(QStringLiteral("UPDATE user SET smtp_port = ?"), {QStringLiteral("465")});
        QCOMPARE(db.select(QStringLiteral("SELECT smtp_port FROM user"))
                     .value(0, QStringLiteral("smtp_port"))
                     .typeId(),
                 int(QMetaType::LongLong));
        // Table names match without regard to case.
        db.execute(QStringLiteral("INSERT INTO Pet (petID) VALUES (?)"), {QStringLiteral("1")});
        db.execute(QStringLiteral("INSERT INTO people_x_Pet (donor) VALUES (?)"), {1});
        // Counted under the lower-case names, though the rows went in under Pet and people_x_Pet:
        // both spellings reach the same table.
        QCOMPARE(count(db, QStringLiteral("pet")), 1);
        QCOMPARE(count(db, QStringLiteral("people_x_pet")), 1);
    }

private:
    // Made in init and released in cleanup, so both are present for the whole of a test.
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<FakeServices> m_services;
};

// Runs on a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestBootstrap)
#include "tst_bootstrap.moc"
