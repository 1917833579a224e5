// A full disk as the user meets it: a database write keeps its fixed English
// line and says "The disk is full." beside it, in the interface language; a
// backup onto a full disk says so, the engine's text after it. The disk is a
// small file system filled to the last block.

#include "FakeServices.h"
#include "FileModes.h"
#include "TestFiles.h"
#include "TestHome.h"

#include "app/AppCore.h"
#include "app/BackupRestore.h"
#include "base/Services.h"
#include "db/Database.h"
#include "text/Catalogue.h"

#include <QDir>
#include <QTest>

#include <cerrno>

namespace {

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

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
    void otherRefusalsHaveNoExplanation() {
        const FakeServices services;
        Services::get().writeFailed(QStringLiteral("Error updating pet: "),
                                    DatabaseError(19, QStringLiteral("constraint failed")));
        QCOMPARE(services.messages,
                 QStringList{QStringLiteral("Error updating pet: constraint failed")});
        QCOMPARE(services.explanations, QStringList{QString()});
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
