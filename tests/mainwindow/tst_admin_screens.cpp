// Pictures of the administration pages (preferences with a logo, user
// accounts, registry setup, value lists, breeds, backup and restore with
// backups listed) and of a backup's progress, and the restore's question
// about a newer backup, its refusals of an empty and of a damaged file and
// the messages of a cancelled backup and restore as the desktop shows them,
// for a person to look at (nothing is compared). Runs only when
// PAWTRAIL_SCREENSHOTS names a folder.
//
//   PAWTRAIL_SCREENSHOTS=/tmp/shots xvfb-run -a build/tests/mainwindow/tst_admin_screens
//   LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 PAWTRAIL_SCREENSHOTS=/tmp/shots xvfb-run -a …

#include "BoxShots.h"
#include "FakeServices.h"
#include "Patience.h"
#include "RecordingDialogs.h"
#include "Screenshots.h"
#include "TestHome.h"

#include "app/BackupRestore.h"
#include "app/widgets/App.h"
#include "app/widgets/DesktopServices.h"
#include "app/widgets/SelectablePopupMenu.h"
#include "app/widgets/myListBox.h"
#include "base/Guid.h"
#include "controls/SearchControl.h"
#include "db/PrefsStore.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/pages/BackupPage.h"
#include "mainwindow/pages/GenrePage.h"
#include "mainwindow/pages/OperationProgress.h"
#include "mainwindow/pages/ValueListsPage.h"
#include "text/Catalogue.h"
#include "text/strings/AdministrationStrings.h"
#include "text/strings/GeneralStrings.h"

#include <QDir>
#include <QPainter>
#include <QProgressDialog>
#include <QTest>

#include <functional>

// Drives the real application through its administration pages and restore messages and saves each
// state as a picture; the checks only confirm that the steps worked and the files were written.
// QTest runs the slots in order, and a skip in the first one skips the rest. Each later slot
// builds its own temporary home and fake services, opens the application, prepares its data, takes
// its pictures, then closes the database and releases the data folder so that the next slot can
// open it anew. The picture writer is the one member the slots share.
class TestAdminScreens : public QObject {
    Q_OBJECT

private:
    Screenshots m_shots;

    QString file(const QString& name) const { return m_shots.file(name); }
    // Returns the result instead of checking it, so that the QVERIFY stands in the calling slot
    // and a failed save ends that slot.
    [[nodiscard]] bool save(QWidget& widget, const QString& name) {
        return m_shots.save(widget, name);
    }

    // Saves the message box that `show` opens, then closes it.
    void saveBox(const QString& name, const std::function<void()>& show) {
        // The leading :: picks the free function; without it the name would find this member.
        // QVERIFY2 returns only from this helper, so after a failure the test counts as failed but
        // the calling slot goes on to its next box. The picture's name is the failure message.
        QVERIFY2(::saveBox(m_shots, name, show), qPrintable(name));
    }

    // A logo like a shelter's: a paw on a coloured ground with the name.
    static QImage logo() {
        QImage image(480, 320, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, so the ground is filled before anything is drawn.
        image.fill(QColor(0x2e, 0x7d, 0x32));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::white);
        // Without a pen the ellipses get no outline. Text is drawn with the pen, which is why a
        // white one is set again further down.
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPoint(240, 170), 70, 60);
        for (const QPoint& toe :
             {QPoint(160, 90), QPoint(210, 60), QPoint(270, 60), QPoint(320, 90)})
            painter.drawEllipse(toe, 26, 32);
        painter.setPen(Qt::white);
        QFont font = painter.font();
        // A size in pixels keeps the lettering the same on every screen resolution. The text's
        // rectangle starts at y 250, below the pad, which ends at 170 + 60 = 230.
        font.setPixelSize(34);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QRect(0, 250, 480, 60), Qt::AlignCenter, QStringLiteral("Tierhilfe Süd"));
        return image;
    }

private Q_SLOTS:
    void initTestCase() {
        if (!m_shots.wanted())
            QSKIP("PAWTRAIL_SCREENSHOTS is not set");
    }

    void pages() {
        TestHome home;
        FakeServices services;
        RecordingDialogs dialogs;
        // Set before the application opens. The time is later than the newest backup made below,
        // 30 June 14:05:30.
        services.fixedNow = QDateTime(QDate(2025, 6, 30), QTime(21, 0));
        QVERIFY(app()->Event_Open());
        Database& db = app()->DB();
        // The stored record is read first and then changed, so fields not set here go back as they
        // were.
        PrefsStore::Prefs prefs = PrefsStore(db).read();
        prefs.name = QStringLiteral("Tierhilfe Süd e.V.");
        prefs.chairman = QStringLiteral("Anna Berg");
        prefs.street = QStringLiteral("Hauptstraße 12");
        prefs.zip = QStringLiteral("79098");
        prefs.city = QStringLiteral("Freiburg");
        prefs.registerNumber = QStringLiteral("VR 4711");
        prefs.taxNumber = QStringLiteral("06469/12345");
        prefs.other = QStringLiteral("Anerkannt gemeinnützig.\nMitglied im Landesverband.");
        prefs.phone = QStringLiteral("0761 123456");
        prefs.email = QStringLiteral("info@tierhilfe-sued.example");
        prefs.homepage = QStringLiteral("https://tierhilfe-sued.example");
        prefs.bank = QStringLiteral("Sparkasse Freiburg");
        prefs.iban = QStringLiteral("DE12 6805 0101 0012 3456 78");
        prefs.petRegister = QStringLiteral("TASSO");
        // Both sides are halved, 480 by 320 to 240 by 160, so the proportions stay 3:2. The
        // picture is stored as text within the preferences.
        prefs.logo = PrefsStore::logoText(AppCore::scalePicture(logo(), 240, 160));
        PrefsStore(db).save(prefs, Guid::make());
        // One active and one inactive account, neither an administrator, so the accounts page has
        // both states to show.
        db.execute(QStringLiteral("INSERT INTO user (GUID, name, email, admin, active) VALUES "
                                  "('U1', 'Jana Keller', 'jana@tierhilfe-sued.example', 0, 1), "
                                  "('U2', 'Tom Weber', 'tom@tierhilfe-sued.example', 0, 0)"));
        const QString documents = home.path() + QStringLiteral("/Documents");
        QDir().mkpath(documents);
        // hour % 3 spreads the backups over the days: 9 gives 28 June, 14 gives 30 June and 18
        // gives 28 June again. Two therefore share a day and differ only in their time, and they
        // are not made in order of date.
        for (int hour : {9, 14, 18})
            BackupRestore::backup(*app(), documents,
                                  QDateTime(QDate(2025, 6, 28 + hour % 3), QTime(hour, 5, 30)));
        {
            // The block destroys the window before the database beneath its pages is closed.
            MainWindow window{app()->windowServices()};
            window.show();
            WAIT_EXPOSED(&window);

            window.DoPanel_Prefs();
            QVERIFY(save(window, QStringLiteral("admin_prefs")));
            window.resize(window.width() + 400, window.height() + 200);
            QVERIFY(save(window, QStringLiteral("admin_prefs_larger")));
            // Takes back the enlargement, so that the pages after this one are pictured at the
            // window's first size.
            window.resize(window.width() - 400, window.height() - 200);

            window.DoPanel_Accounts();
            QVERIFY(save(window, QStringLiteral("admin_accounts")));
            window.DoPanel_Tasso();
            QVERIFY(save(window, QStringLiteral("admin_tasso")));
            // From here the pages are given a selection or a search word before the picture, so
            // that they are not shown in their untouched state.
            window.DoPanel_ValueLists();
            window.valueLists()->lb_PetRehome->setListIndex(1);
            QVERIFY(save(window, QStringLiteral("admin_valuelists")));
            window.DoPanel_Genre();
            window.genre()->sc_Genre->SetText(QStringLiteral("terrier"));
            QVERIFY(save(window, QStringLiteral("admin_breeds")));
            window.DoPanel_Backup();
            window.backup()->pm_Backup->setListIndex(0);
            QVERIFY(save(window, QStringLiteral("admin_backup")));

            // A backup under way, as it shows after half a second.
            OperationProgress progress(&window, Strings::kBackup_Progress());
            // QProgressDialog otherwise holds itself back for a while before appearing. The
            // callback is then fed by hand with 420 of 1000, so no backup runs and the bar stands
            // still for the picture.
            progress.dialog().setMinimumDuration(0);
            progress.callback()(420, 1000);
            progress.dialog().show();
            WAIT_EXPOSED(&progress.dialog());
            // The progress dialog is a window of its own and is missing from a grab of the main
            // window. Its picture is therefore painted on top, at its screen position converted to
            // the main window's coordinates.
            QPixmap picture = window.grab();
            QPainter painter(&picture);
            const QPoint at = window.mapFromGlobal(progress.dialog().pos());
            painter.drawPixmap(at, progress.dialog().grab());
            // Painting has to end before the pixmap is saved.
            painter.end();
            QVERIFY(picture.save(file(QStringLiteral("admin_backup_progress"))));
            progress.dialog().close();
            window.close();
        }
        app()->DB().close();
        app()->ReleaseDataFolder();
    }

    // What the restore asks about a newer backup, and how it refuses an
    // empty and a damaged file and a journal in the way: the texts of real
    // restores in the boxes the backup page shows.
    void restoreMessages() {
        TestHome home;
        FakeServices services;
        QVERIFY(app()->Event_Open());
        const QString documents = home.path() + QStringLiteral("/Documents");
        QDir().mkpath(documents);
        const QDateTime now(QDate(2025, 6, 30), QTime(21, 0));
        // Dated 28 June 21:00, two days before `now`. This file stays unchanged: the copies below
        // are altered instead, and the later restores need it intact.
        const QString good = BackupRestore::backup(*app(), documents, now.addDays(-2)).fileName;
        const QString newer = QStringLiteral("ptl3_backup_2031-01-01 08-00-00.sqlite");
        const QString damaged = QStringLiteral("ptl3_backup_2025-06-29 10-00-00.sqlite");
        const QString empty = QStringLiteral("ptl3_backup_2025-06-27 10-00-00.sqlite");
        QVERIFY(QFile::copy(documents + '/' + good, documents + '/' + newer));
        QVERIFY(QFile::copy(documents + '/' + good, documents + '/' + damaged));
        {
            // The block ends both connections before the restores below read the files.
            Database copy;
            copy.open(documents + '/' + newer, AppCore::databaseKey(),
                      Database::OpenMode::Existing);
            copy.execute(QStringLiteral("UPDATE version SET version = 30100"));
            Database broken;
            broken.open(documents + '/' + damaged, AppCore::databaseKey(),
                        Database::OpenMode::Existing);
            // SQLite refuses direct changes to sqlite_master unless this is switched on. Deleting
            // by tbl_name removes the entries of the table and of its indexes, while their pages
            // stay in the file, so the schema no longer matches the content.
            broken.execute(QStringLiteral("PRAGMA writable_schema = ON"));
            broken.execute(QStringLiteral("DELETE FROM sqlite_master WHERE tbl_name = 'breed'"));
        }
        // Opening for writing creates the file with zero bytes; the temporary QFile closes it at
        // the end of the statement.
        QFile(documents + '/' + empty).open(QIODevice::WriteOnly);

        DesktopServices desktop;
        // This box is opened directly with the file's name filled in; no restore runs for it.
        saveBox(QStringLiteral("restore_newer_question"), [&] {
            desktop.riskyQuestion(Services::Icon::Caution,
                                  Strings::kRestore_NewerQuestion().arg(newer),
                                  Strings::kRestore_NewerExplanation(), Strings::kRestore_Anyway(),
                                  Strings::kCancel());
        });
        for (const auto& [name, shot] :
             {std::pair{damaged, QStringLiteral("restore_refused_damaged")},
              std::pair{empty, QStringLiteral("restore_refused_empty")}}) {
            const BackupRestore::Outcome outcome =
                BackupRestore::restore(*app(), documents, name, now);
            // Checked before the box opens, so that the picture shows the reason of a real
            // refusal.
            QCOMPARE(outcome.status, BackupRestore::Status::Failed);
            saveBox(shot, [&] {
                desktop.message(Strings::kRestore_Failed(), outcome.reason, Services::Icon::Stop);
            });
        }
        // Another program's write has not ended: its journal stays beside the
        // database, and the restore says what the user can do.
        {
            Database other;
            other.open(AppCore::databasePath(), AppCore::databaseKey(),
                       Database::OpenMode::Existing);
            // Takes the write lock at once, but SQLite starts the journal only with the first
            // change. The UPDATE therefore writes each name back to itself: no value changes, yet
            // the journal appears.
            other.execute(QStringLiteral("BEGIN IMMEDIATE"));
            other.execute(QStringLiteral("UPDATE prefs SET name = name"));
            const BackupRestore::Outcome outcome =
                BackupRestore::restore(*app(), documents, good, now);
            QCOMPARE(outcome.status, BackupRestore::Status::Failed);
            saveBox(QStringLiteral("restore_refused_journal"), [&] {
                desktop.message(Strings::kRestore_Failed(), outcome.reason, Services::Icon::Stop);
            });
            // Ends the foreign write only after the picture is taken. The restore further down
            // uses the same database and must get past this point.
            other.execute(QStringLiteral("ROLLBACK"));
        }
        // A backup and a restore cancelled on their progress windows (the
        // restore once its safety backup is written), told as the page does.
        saveBox(QStringLiteral("backup_cancelled"), [&] {
            desktop.message(Strings::kBackup_Cancelled(), {}, Services::Icon::Caution);
        });
        // The callback answers whether to go on: 699 gives true, 700 gives false and cancels. The
        // time is 21:01:00, a minute after that of the restores above. The outcome's file name
        // goes into the message about the safety backup.
        const BackupRestore::Outcome cancelled =
            BackupRestore::restore(*app(), documents, good, now.addSecs(60),
                                   [](qint64 done, qint64) { return done < 700; });
        QCOMPARE(cancelled.status, BackupRestore::Status::Cancelled);
        saveBox(QStringLiteral("restore_cancelled"), [&] {
            desktop.message(Strings::kRestore_Cancelled(),
                            Strings::kRestore_CancelledSafety().arg(cancelled.fileName),
                            Services::Icon::Caution);
        });
        app()->DB().close();
        app()->ReleaseDataFolder();
    }
};

int main(int argc, char** argv) {
    // Created before the test object, because widgets, fonts and pixmaps need a running
    // application object. The slots reach it through app().
    App application(argc, argv);
    TestAdminScreens test;
    // Returns the number of failed tests, so the exit code is zero when all passed or were
    // skipped.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_admin_screens.moc"
