// Pictures of the start-up messages as the user sees them, for a person to
// look at (in German with LANG=de_DE.UTF-8). Only with PAWTRAIL_SCREENSHOTS
// naming a folder; the behaviour itself is tested without a window in
// tst_startup, tst_installsettings and tst_filemodes.

#include "app/App.h"
#include "app/InstallSettings.h"

#include "FileRights.h"
#include "TestFiles.h"
#include "TestHome.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <memory>

class TestStartupScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        if (qEnvironmentVariable("PAWTRAIL_SCREENSHOTS").isEmpty())
            QSKIP("PAWTRAIL_SCREENSHOTS is not set");
    }

    void message_data() {
        QTest::addColumn<QString>("setup");
        for (const char* setup :
             {"settings-empty-password", "settings-malformed", "settings-unreadable",
              "settings-no-read-permission", "already-running", "data-folder-file",
              "preferences-array", "not-a-pawtrail-database", "wrong-key"})
            QTest::newRow(setup) << QString::fromLatin1(setup);
    }

    void message() {
        QFETCH(QString, setup);
        const TestHome home;
        std::unique_ptr<QLockFile> other;
        std::unique_ptr<FileRightsHold> rights;
        if (setup == QLatin1String("settings-empty-password")) {
            writeFile(home.settingsFile(), "[General]\nDatabasePassword=\n");
        } else if (setup == QLatin1String("settings-malformed")) {
            writeFile(home.settingsFile(), "[General]\nDatabasePassword=Kq7#Tm2\n");
        } else if (setup == QLatin1String("settings-unreadable")) {
            QDir().mkpath(home.settingsFile());
        } else if (setup == QLatin1String("settings-no-read-permission")) {
            writeFile(home.settingsFile(), "[General]\nDatabasePassword=Kq7Tm2\n");
            QFile::setPermissions(home.settingsFile(), QFileDevice::WriteOwner);
            rights = std::make_unique<FileRightsHold>();
        } else if (setup == QLatin1String("already-running")) {
            QDir().mkpath(AppCore::dataFolder());
            other = std::make_unique<QLockFile>(AppCore::lockPath());
            QVERIFY(other->tryLock(0));
        } else if (setup == QLatin1String("data-folder-file")) {
            writeFile(AppCore::dataFolder(), "in the way");
        } else if (setup == QLatin1String("preferences-array")) {
            writeFile(AppCore::dataFolder() + QStringLiteral("/com.quillmoor.pawtrail3.prefs"),
                      "[]");
        } else if (setup == QLatin1String("not-a-pawtrail-database")) {
            QDir().mkpath(AppCore::dataFolder());
            Database db;
            db.open(AppCore::databasePath(), AppCore::databaseKey(), Database::OpenMode::Create);
            db.execute(QStringLiteral("CREATE TABLE notes (text TEXT)"));
        } else {
            writeFile(AppCore::databasePath(), QByteArray(4096, 'x'));
        }
        InstallSettings::reload();

        QString shown;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            QTest::qWait(200);
            shown = box->text();
            box->grab().save(qEnvironmentVariable("PAWTRAIL_SCREENSHOTS") +
                             QStringLiteral("/startup-%1.png").arg(setup));
            box->accept();
        });
        poll.start(100);
        QVERIFY(!app()->Event_Open());
        poll.stop();
        QVERIFY(!shown.isEmpty());
        app()->ReleaseDataFolder();
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestStartupScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup_screens.moc"
