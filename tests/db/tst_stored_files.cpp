// Stored files outlive the library they were written with. The fixture is a
// small database made by an earlier build of the program (the 19 tables, the
// version stamp, a preferences row, an animal and a person, keyed with the
// installation's default password). Under other library defaults (those of
// another SQLCipher version, set here for the whole process) the fixture and
// a backup made now still open through Database::open, because every
// connection sets its cipher settings itself.

#include "TestHome.h"

#include "app/AppCore.h"
#include "db/Database.h"
#include "db/Schema.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kFixture = QStringLiteral(PAWTRAIL_SOURCE_DIR "/tests/db/data/ptl3_3.2.2.sqlite");

// What the library does when nobody says otherwise: process-wide defaults,
// set through any open connection.
void setLibraryDefaults(Database& any, int kdfIter, int pageSize, bool hmac) {
    any.execute(QStringLiteral("PRAGMA cipher_default_kdf_iter = %1").arg(kdfIter));
    any.execute(QStringLiteral("PRAGMA cipher_default_page_size = %1").arg(pageSize));
    any.execute(QStringLiteral("PRAGMA cipher_default_use_hmac = %1")
                    .arg(hmac ? QStringLiteral("ON") : QStringLiteral("OFF")));
}

// Opens `path` under the installation's key; empty when it opened, else the
// engine's reason ("file is encrypted or is not a database").
QString openFile(Database& db, const QString& path, Database::OpenMode mode) {
    try {
        db.open(path, AppCore::databaseKey(), mode);
    } catch (const DatabaseError& error) {
        return error.message();
    }
    return {};
}

QString pragma(Database& db, const QString& name) {
    return db.select(QStringLiteral("PRAGMA ") + name).value(0, 0).toString();
}

// The fixture's content, as the earlier build wrote it.
void checkFixtureContent(Database& db) {
    QCOMPARE(db.select(QStringLiteral("PRAGMA quick_check")).value(0, 0).toString(),
             QStringLiteral("ok"));
    QCOMPARE(db.select(QStringLiteral("SELECT version FROM version")).integer("version"),
             qint64(Schema::kVersion));
    QCOMPARE(db.select(QStringLiteral("SELECT name FROM pet")).text("name"),
             QStringLiteral("Fixture Rex"));
    QCOMPARE(db.select(QStringLiteral("SELECT lastname FROM people")).text("lastname"),
             QStringLiteral("Meyer"));
    QCOMPARE(db.select(QStringLiteral("SELECT name FROM prefs")).text("name"),
             QStringLiteral("Tierhilfe Fixture"));
}

} // namespace

class TestStoredFiles : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<QTemporaryDir> m_dir;
    // A connection of its own for changing the library's defaults.
    Database m_scratch;

    QString path(const QString& name) const { return m_dir->filePath(name); }
    // A copy of the fixture to work on; the fixture itself stays as committed.
    QString fixtureCopy() {
        const QString copy = path(QStringLiteral("ptl3.sqlite"));
        QFile::remove(copy);
        if (!QFile::copy(kFixture, copy))
            qWarning("the fixture could not be copied");
        QFile(copy).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return copy;
    }

private Q_SLOTS:
    void init() {
        m_home = std::make_unique<TestHome>();
        m_dir = std::make_unique<QTemporaryDir>();
        m_scratch.open(path(QStringLiteral("scratch.sqlite")), AppCore::databaseKey(),
                       Database::OpenMode::Create);
    }
    void cleanup() {
        // SQLCipher 3.4's own defaults again, for the next case.
        setLibraryDefaults(m_scratch, 64000, 1024, true);
        m_scratch.close();
        m_dir.reset();
        m_home.reset();
    }

    void fixtureIsAnEncryptedDatabaseOfThisVersion() {
        QFile file(kFixture);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.peek(16).startsWith("SQLite format 3"));
        QCOMPARE(file.size() % 1024, 0);
        Database db;
        db.open(fixtureCopy(), AppCore::databaseKey(), Database::OpenMode::ReadOnly);
        checkFixtureContent(db);
        QVERIFY(db.select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))
                    .rowCount() >= Schema::tableNames().size());
    }

    void underOtherLibraryDefaults_data() {
        QTest::addColumn<int>("kdfIter");
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<bool>("hmac");
        QTest::newRow("fewer key iterations") << 4000 << 1024 << true;
        QTest::newRow("larger pages") << 64000 << 4096 << true;
        QTest::newRow("no page HMAC") << 64000 << 1024 << false;
        QTest::newRow("all three") << 4000 << 4096 << false;
    }

    // The fixture opens, a backup of it made now opens, and so does a new
    // file: each with the pinned settings, whatever the library's defaults.
    void underOtherLibraryDefaults() {
        QFETCH(int, kdfIter);
        QFETCH(int, pageSize);
        QFETCH(bool, hmac);
        const QString live = fixtureCopy();
        setLibraryDefaults(m_scratch, kdfIter, pageSize, hmac);
        // The stand-in for another library is in force.
        QCOMPARE(pragma(m_scratch, QStringLiteral("cipher_default_kdf_iter")).toInt(), kdfIter);
        QCOMPARE(pragma(m_scratch, QStringLiteral("cipher_default_page_size")).toInt(), pageSize);

        Database db;
        const QString fixtureOpened = openFile(db, live, Database::OpenMode::Existing);
        QVERIFY2(fixtureOpened.isEmpty(), qPrintable(fixtureOpened));
        checkFixtureContent(db);
        QCOMPARE(pragma(db, QStringLiteral("cipher_page_size")), QStringLiteral("1024"));
        QCOMPARE(pragma(db, QStringLiteral("kdf_iter")), QStringLiteral("64000"));
        QCOMPARE(pragma(db, QStringLiteral("cipher_use_hmac")), QStringLiteral("1"));
        db.execute(QStringLiteral(
            "INSERT INTO pet (GUID, petID, name) VALUES ('B', '2025-0002', 'Written now')"));

        // The backup's second connection, filled by the engine's online
        // backup, is made with the same settings.
        const QString backup = path(QStringLiteral("ptl3_backup_now.sqlite"));
        QVERIFY(db.backupTo(backup, AppCore::databaseKey()));
        db.close();
        Database copy;
        const QString backupOpened = openFile(copy, backup, Database::OpenMode::ReadOnly);
        QVERIFY2(backupOpened.isEmpty(), qPrintable(backupOpened));
        QCOMPARE(copy.select(QStringLiteral("SELECT count(*) AS n FROM pet")).integer("n"), 2);
        QCOMPARE(copy.select(QStringLiteral("PRAGMA quick_check")).value(0, 0).toString(),
                 QStringLiteral("ok"));
        QCOMPARE(QFile(backup).size() % 1024, 0);

        // A file made now is laid out as every earlier one was: back under
        // the library's usual defaults, it opens too.
        const QString made = path(QStringLiteral("new.sqlite"));
        {
            Database fresh;
            fresh.open(made, AppCore::databaseKey(), Database::OpenMode::Create);
            fresh.execute(QStringLiteral("CREATE TABLE t (a)"));
        }
        setLibraryDefaults(m_scratch, 64000, 1024, true);
        Database again;
        const QString madeOpened = openFile(again, made, Database::OpenMode::ReadOnly);
        QVERIFY2(madeOpened.isEmpty(), qPrintable(madeOpened));
        QCOMPARE(pragma(again, QStringLiteral("cipher_page_size")), QStringLiteral("1024"));
        QCOMPARE(again.select(QStringLiteral("SELECT count(*) AS n FROM t")).integer("n"), 0);
    }
};

QTEST_GUILESS_MAIN(TestStoredFiles)
#include "tst_stored_files.moc"
