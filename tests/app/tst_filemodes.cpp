// Who may read the files the program writes: the data folder is the owner's
// alone, and so are the database (with its journal and the file it is built
// in), its backups, the preferences, the lock and the update check's file,
// whatever the umask; files of an older version are tightened at the start.
// Documents the user saves elsewhere follow the umask; copies keep their
// source's permissions.

#include "app/AppCore.h"
#include "app/ModernPreferences.h"
#include "app/UpdateChecker.h"

#include "FakeServices.h"
#include "FileModes.h"
#include "TestFiles.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

namespace {

QString prefsFile() {
    return AppCore::dataFolder() + QStringLiteral("/com.quillmoor.pawtrail3.prefs");
}

// The modes of the database and its journal while it is being built under its
// temporary name: one mode when both have it, else -2.
int modeWhileBuilding() {
    const QDir folder(AppCore::dataFolder());
    const QStringList building = folder.entryList({QStringLiteral("ptl3.sqlite.new-*")});
    if (building.size() != 2 || !building.last().endsWith(QStringLiteral("-journal")))
        return -2;
    const int mode = fileMode(folder.filePath(building.first()));
    return mode == fileMode(folder.filePath(building.last())) ? mode : -2;
}

} // namespace

class TestFileModes : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<FakeServices> m_services;

private Q_SLOTS:
    void init() {
        m_home = std::make_unique<TestHome>();
        m_services = std::make_unique<FakeServices>();
    }
    void cleanup() {
        Database::setTracer({});
        m_services.reset();
        m_home.reset();
    }

    void everyFileKind_data() {
        QTest::addColumn<int>("umask");
        QTest::addColumn<int>("document");
        QTest::newRow("umask 022") << 022 << 0644;
        QTest::newRow("umask 000") << 000 << 0666;
    }

    void everyFileKind() {
        QFETCH(int, umask);
        QFETCH(int, document);
        const UmaskScope scope{mode_t(umask)};

        int building = -1;
        Database::setTracer([&](const QString& sql) {
            if (building == -1 && sql.startsWith(QStringLiteral("INSERT")))
                building = modeWhileBuilding();
        });
        AppCore core;
        core.OpenPreferencesAndDatabase();
        Database::setTracer({});

        QCOMPARE(fileMode(AppCore::dataFolder()), 0700);
        QCOMPARE(building, 0600);
        QCOMPARE(fileMode(AppCore::databasePath()), 0600);
        QCOMPARE(fileMode(prefsFile()), 0600);
        QCOMPARE(fileMode(AppCore::lockPath()), 0600);

        // The journal, while a change is under way.
        {
            Transaction transaction(core.DB());
            core.DB().execute(QStringLiteral("UPDATE prefs SET name = ?"), {QStringLiteral("x")});
            QCOMPARE(fileMode(AppCore::databasePath() + QStringLiteral("-journal")), 0600);
        }

        // The preferences written again, the update check's skip file, a backup.
        QVERIFY(ModernPreferences::Preferences()->Save());
        QCOMPARE(fileMode(prefsFile()), 0600);
        const UpdatePreferences updates(AppCore::dataFolder(), UpdateChecker::kPreferencesFileName);
        QVERIFY(updates.skip(UpdateVersion{3, 3, 0, UpdateVersion::Final, 50}));
        QCOMPARE(fileMode(updates.filePath()), 0600);
        const QString backup = m_home->path() + QStringLiteral("/ptl3_backup_2024-03-05.sqlite");
        core.DB().backupTo(backup, AppCore::databaseKey());
        QCOMPARE(fileMode(backup), 0600);

        // A file the user saves where they chose follows the umask; a copy keeps
        // its source's permissions.
        const QString picture = m_home->path() + QStringLiteral("/Bello.jpg");
        QVERIFY(AppCore::WriteMBtoFile("JFIF", picture));
        QCOMPARE(fileMode(picture), document);
        const QString copy = m_home->path() + QStringLiteral("/copy.sqlite");
        QVERIFY(AppCore::CopyFileOrFolder(backup, copy));
        QCOMPARE(fileMode(copy), 0600);
    }

    // Files an older version left readable by everyone are the owner's again
    // after the start; their content is the same.
    void readableFilesAreTightenedAtStart() {
        {
            AppCore core;
            core.OpenPreferencesAndDatabase();
        }
        for (const QString& path :
             {AppCore::databasePath(), prefsFile(), AppCore::databasePath() + "-journal"}) {
            if (!QFile::exists(path))
                QVERIFY(writeFile(path, QByteArray())); // an empty journal: nothing to play back
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0644), 0);
        }
        QCOMPARE(::chmod(QFile::encodeName(AppCore::dataFolder()).constData(), 0755), 0);
        const QByteArray database = fileHash(AppCore::databasePath());
        const QByteArray prefs = fileHash(prefsFile());

        AppCore core;
        core.OpenPreferencesAndDatabase();
        QCOMPARE(fileMode(AppCore::dataFolder()), 0700);
        QCOMPARE(fileMode(AppCore::databasePath()), 0600);
        QCOMPARE(fileMode(prefsFile()), 0600);
        const QString journal = AppCore::databasePath() + QStringLiteral("-journal");
        QVERIFY(!QFile::exists(journal) || fileMode(journal) == 0600);
        QCOMPARE(fileHash(AppCore::databasePath()), database);
        QCOMPARE(fileHash(prefsFile()), prefs);
    }
};

QTEST_GUILESS_MAIN(TestFileModes)
#include "tst_filemodes.moc"
