// Pictures of the start-up messages as the user sees them, for a person to
// look at (in German with LANG=de_DE.UTF-8), and of the boxes that a full disk,
// a data folder that takes no file and a replaced database file bring later
// in the run. Only with PAWTRAIL_SCREENSHOTS naming a folder; the
// behaviour itself is tested without a window in tst_startup,
// tst_installsettings, tst_filemodes and tst_diskfull.

#include "app/widgets/App.h"
#include "app/widgets/DesktopServices.h"
#include "base/InstallSettings.h"
#include "db/PetStore.h"
#include "db/WriteErrors.h"
#include "exchange/widgets/ExportCommand.h"
#include "text/Catalogue.h"
#include "text/strings/GeneralStrings.h"

#include "FileModes.h"
#include "FileRights.h"
#include "ListData.h"
#include "TestFiles.h"
#include "TestHome.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

// The real boxes, with the save dialog answered.
class Answering final : public Services {
public:
    // Puts itself in place as the process-wide services and keeps the one that was there, which
    // the destructor puts back. Objects of this class must therefore end in the reverse order of
    // their making, as locals in a test function do.
    explicit Answering(QString path) : mPath(std::move(path)) {
        mPrevious = Services::install(this);
    }
    ~Answering() override { Services::install(mPrevious); }
    void beep() override {}
    // Passed on to the real desktop services, so that a real QMessageBox appears for the timer of
    // grabNextBox to find and photograph. An answer made up here would leave nothing to picture.
    void message(const QString& text, const QString& explanation, Icon icon) override {
        mDesktop.message(text, explanation, icon);
    }
    int alert(Icon icon, const QString& text, const QString& explanation, const QString& action,
              const QString& cancel, const QString& alternate) override {
        return mDesktop.alert(icon, text, explanation, action, cancel, alternate);
    }
    QString saveFileName(const QString&, const QString&, const QString&) override { return mPath; }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }

protected:
    bool launch(const QUrl&) override { return false; }

private:
    DesktopServices mDesktop;
    Services* mPrevious = nullptr;
    QString mPath;
};

// Waits for the next message box, saves its picture as `name` and answers
// it; `shown` gets its text and explanation.
void grabNextBox(QObject* owner, const QString& name, QString* shown) {
    // A message box runs its own event loop and blocks the code that opened it, so only a timer
    // can reach it. Call this before the code that opens the box. The string behind `shown` must
    // live until the box has come, because the lambda keeps the bare pointer.
    auto* poll = new QTimer(owner);
    QObject::connect(poll, &QTimer::timeout, owner, [poll, name, shown] {
        // No modal window yet, or one that is not a message box, gives null here; the tick then
        // does nothing and the next one looks again 100 ms later.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Stopped as soon as a box is found, so that one call answers one box. A box that follows
        // needs a call of its own.
        poll->stop();
        QTest::qWait(200);
        *shown = box->text() + QLatin1Char('|') + box->informativeText();
        box->grab().save(qEnvironmentVariable("PAWTRAIL_SCREENSHOTS") +
                         QStringLiteral("/%1_%2.png").arg(name, Catalogue::interfaceLanguage()));
        // Closing the box ends its event loop, and the blocked call that opened it goes on. The
        // text and the picture must be taken before this.
        box->accept();
        // Deleted later, not at once: this lambda runs inside the timer's own signal.
        poll->deleteLater();
    });
    poll->start(100);
}

} // namespace

class TestStartupScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // A skip in initTestCase skips every test of the class, so an ordinary run without the
        // variable opens no box.
        if (qEnvironmentVariable("PAWTRAIL_SCREENSHOTS").isEmpty())
            QSKIP("PAWTRAIL_SCREENSHOTS is not set");
        QDir().mkpath(qEnvironmentVariable("PAWTRAIL_SCREENSHOTS"));
    }

    void message_data() {
        QTest::addColumn<QString>("setup");
        // Each name is matched by a branch in message(), except "wrong-key", which takes the final
        // else. A new row without its own branch would end up there too and picture the wrong
        // message.
        for (const char* setup :
             {"settings-empty-password", "settings-malformed", "settings-unreadable",
              "settings-no-read-permission", "already-running", "data-folder-file",
              "preferences-array", "not-a-pawtrail-database", "wrong-key", "disk-full"})
            QTest::newRow(setup) << QString::fromLatin1(setup);
    }

    void message() {
        QFETCH(QString, setup);
        // Declared before the lock, the rights hold and the small disk, so it is destroyed after
        // them. All four must last until the end of the function, because the refusal is provoked
        // only at Event_Open, far below.
        const TestHome home;
        std::unique_ptr<QLockFile> other;
        std::unique_ptr<FileRightsHold> rights;
        std::unique_ptr<SmallFileSystem> disk;
        if (setup == QLatin1String("disk-full")) {
            disk = std::make_unique<SmallFileSystem>(64);
            if (!disk->isMounted())
                QSKIP("this machine does not let the test mount a small file system");
            // Set before Event_Open, so that the data folder is looked for on the small file
            // system, which the next line leaves without room.
            qputenv("XDG_DATA_HOME", disk->path().toUtf8());
            disk->fill();
        } else if (setup == QLatin1String("settings-empty-password")) {
            QVERIFY(writeFile(home.settingsFile(), "[General]\nDatabasePassword=\n"));
        } else if (setup == QLatin1String("settings-malformed")) {
            // The "#" is the only difference from the password in the row without read permission,
            // so the refusal here is about the text and not about reading the file.
            QVERIFY(writeFile(home.settingsFile(), "[General]\nDatabasePassword=Kq7#Tm2\n"));
        } else if (setup == QLatin1String("settings-unreadable")) {
            // A folder at the path of the settings file: something is there, but it cannot be read
            // as a file.
            QDir().mkpath(home.settingsFile());
        } else if (setup == QLatin1String("settings-no-read-permission")) {
            QVERIFY(writeFile(home.settingsFile(), "[General]\nDatabasePassword=Kq7Tm2\n"));
            QFile::setPermissions(home.settingsFile(), QFileDevice::WriteOwner);
            rights = std::make_unique<FileRightsHold>();
        } else if (setup == QLatin1String("already-running")) {
            QDir().mkpath(AppCore::dataFolder());
            other = std::make_unique<QLockFile>(AppCore::lockPath());
            // Held by a second lock object of this same process. A wait of 0 means try once; the
            // lock stays until `other` is destroyed at the end of the row.
            QVERIFY(other->tryLock(0));
        } else if (setup == QLatin1String("data-folder-file")) {
            QVERIFY(writeFile(AppCore::dataFolder(), "in the way"));
        } else if (setup == QLatin1String("preferences-array")) {
            QVERIFY(writeFile(
                AppCore::dataFolder() + QStringLiteral("/com.quillmoor.pawtrail3.prefs"), "[]"));
        } else if (setup == QLatin1String("not-a-pawtrail-database")) {
            QDir().mkpath(AppCore::dataFolder());
            // Opened with the program's own key and given one table that is not the program's, so
            // the file decrypts but its content is foreign. The object ends with this branch,
            // before Event_Open opens the same path.
            Database db;
            db.open(AppCore::databasePath(), AppCore::databaseKey(), Database::OpenMode::Create);
            db.execute(QStringLiteral("CREATE TABLE notes (text TEXT)"));
        } else {
            QVERIFY(writeFile(AppCore::databasePath(), QByteArray(4096, 'x')));
        }
        // After the branches have written their settings file and before Event_Open, so that the
        // start goes by this row's file and not by the row before.
        InstallSettings::reload();

        QString shown;
        QTimer poll;
        // Unlike grabNextBox, this timer runs on until Event_Open has returned, so a second box
        // would be answered as well and not block the test; text and picture would then be those
        // of the last box.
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
        // The application object outlives the rows, so what it holds of this row's data folder is
        // given up here, before the next row brings another home.
        app()->ReleaseDataFolder();
    }

    // A full disk later in the run: a CSV export, and a save whose fixed
    // English line gets the cause as its explanation.
    void fullDiskBoxes() {
        const TestHome home;
        const SmallFileSystem disk(256);
        if (!disk.isMounted())
            QSKIP("this machine does not let the test mount a small file system");
        QVERIFY(app()->Event_Open());
        // Only the export's target lies on this disk; the database is in the test's home. That is
        // why the rows below can still be stored after the disk is filled.
        disk.fill();

        const Answering services(disk.path() + QStringLiteral("/Pets_Export.csv"));

        QString shown;
        grabNextBox(this, QStringLiteral("diskfull-export"), &shown);
        // Enough rows that the file cannot fit.
        for (int i = 0; i < 300; ++i)
            ListData::pet(app()->DB(), {{QStringLiteral("name"), QStringLiteral("Bello")},
                                        {QStringLiteral("note"), QString(2000, QLatin1Char('n'))}});
        // The 300 notes of 2000 characters come to 600,000 characters, written to a disk that was
        // filled beforehand.
        ExportCommand::run(*app(), ExportStore::Table::Pet);
        QVERIFY(!shown.isEmpty());

        shown.clear();
        grabNextBox(this, QStringLiteral("diskfull-save"), &shown);
        // The error is made by hand with SQLite's code and text for a full disk, so the box can be
        // shown without a real failing save.
        Services::get().writeFailed(QStringLiteral("Error updating pet: "),
                                    DatabaseError(13, QStringLiteral("database or disk is full")));
        QVERIFY(!shown.isEmpty());

        app()->DB().close();
        app()->ReleaseDataFolder();
    }

    // An animal's save refused because the data folder takes no file, and
    // because the database file was replaced meanwhile: the fixed English
    // line, and the cause in the interface language beside it.
    void storeFailureBoxes() {
        const TestHome home;
        QVERIFY(app()->Event_Open());
        const Answering services{QString()};
        const QString guid =
            ListData::pet(app()->DB(), {{QStringLiteral("name"), QStringLiteral("Rex")}});
        // The save, as the record page makes it; its failure, if any.
        const auto save = [&]() -> std::optional<DatabaseError> {
            // The error is handed back as a value, so that its box can be shown after the folder's
            // rights are restored. An exception of another type passes through and fails the test.
            try {
                PetStore(app()->DB())
                    .update(guid, {{QStringLiteral("colour"), QStringLiteral("brown")}});
            } catch (const DatabaseError& error) {
                return error;
            }
            return std::nullopt;
        };
        const QString line = WriteErrors::line(WriteErrors::Updating, QStringLiteral("pet"), {});

        const QString folder = AppCore::dataFolder();
        // Files in the folder can still be reached, but none can be created there, because the
        // write right is missing.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        std::optional<DatabaseError> refused;
        {
            const FileRightsHold rights;
            refused = save();
        }
        // Given back before the check below: a failing QVERIFY leaves the function at once and
        // would leave the folder locked for whoever has to clear it away.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
        QVERIFY(refused);
        QString shown;
        grabNextBox(this, QStringLiteral("store-folder-not-writable"), &shown);
        Services::get().writeFailed(line, *refused);
        QCOMPARE(shown,
                 line + refused->message() + QLatin1Char('|') +
                     Strings::kError_DatabaseNoWrite().arg(QDir::toNativeSeparators(folder)));

        const QString live = AppCore::databasePath();
        // A copy renamed over the original leaves the same content under the same name, but as
        // another file, while the open connection still holds the old one. std::rename is used
        // because QFile::rename does not overwrite.
        QVERIFY(QFile::copy(live, live + QStringLiteral(".other")));
        QCOMPARE(std::rename(QFile::encodeName(live + QStringLiteral(".other")).constData(),
                             QFile::encodeName(live).constData()),
                 0);
        // The folder is writable again by now, so the exchanged file is the only thing left that
        // can refuse this save.
        refused = save();
        QVERIFY(refused);
        shown.clear();
        grabNextBox(this, QStringLiteral("store-file-replaced"), &shown);
        Services::get().writeFailed(line, *refused);
        QCOMPARE(shown,
                 line + refused->message() + QLatin1Char('|') + Strings::kError_DatabaseMoved());

        app()->DB().close();
        app()->ReleaseDataFolder();
    }
};

// Written out instead of a Qt Test macro, because the tests reach the program through app() and so
// need an App as the application object, made before the first test runs.
int main(int argc, char** argv) {
    App application(argc, argv);
    TestStartupScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup_screens.moc"
