// The File menu's CSV exports as the user meets them: the save dialog's
// proposal, the extension, a file that exists, the progress dialog and its
// Cancel (which Return, Enter and Space do not press), the messages of a
// failed write, a database error reaching the bug reporter, and the seven
// menu items writing their files.

#include "ExportFixture.h"
#include "FailingStatements.h"
#include "FileModes.h"
#include "Patience.h"
#include "ProgressKeys.h"
#include "Screenshots.h"
#include "StartedProgram.h"
#include "TestFiles.h"

#include "app/BackupRestore.h"
#include "app/SleepNotification.h"
#include "app/widgets/App.h"
#include "base/SafeFiles.h"
#include "exchange/CsvExport.h"
#include "exchange/widgets/ExportCommand.h"
#include "mainwindow/MainWindow.h"
#include "menus/widgets/MainMenuBar.h"
#include "text/Catalogue.h"
#include "text/strings/ExportStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/PrintStrings.h"

#include <QAction>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <memory>

using Table = ExportStore::Table;
Q_DECLARE_METATYPE(ExportStore::Table)

namespace {

QStringList folderEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// A started program in a temporary home, with its main window.
struct Program : StartedProgram {
    std::unique_ptr<MainWindow> window = std::make_unique<MainWindow>(app()->windowServices());

    ~Program() {
        ExportCommand::setProgressHook({});
        SafeFiles::AtomicFile::setFaultHook({});
        Database::setTracer({});
        Catalogue::setInterfaceLanguage(QStringLiteral("en"));
        window.reset();
    }
    QString path(const QString& name) const { return QDir(home.path()).filePath(name); }

    // Animals enough for the progress dialog to report several times.
    void addAnimals(int count) {
        Transaction transaction(db());
        for (int i = 0; i < count; ++i)
            insertRow(db(), QStringLiteral("pet"),
                      {{"GUID", QString::number(i)},
                       {"petID", QString::number(i)},
                       {"name", QStringLiteral("Tier %1").arg(i)},
                       {"note", QString(300, QLatin1Char('n'))}});
        transaction.commit();
    }
};

// Chooses a menu item as a person would: the enabling pass runs first.
bool choose(const QString& name) {
    MainMenuBar& bar = MainMenuBar::instance();
    bar.EnableMenuItems();
    QAction* item = bar.item(name);
    if (!item || !item->isEnabled())
        return false;
    item->trigger();
    return true;
}

// Saves a picture of `widget` when PAWTRAIL_SCREENSHOTS names a folder.
void screenshot(QWidget& widget, const QString& name) {
    const Screenshots shots;
    if (shots.wanted())
        widget.grab().save(shots.file(name));
}

struct MenuExport {
    const char* item;
    Table table;
};

constexpr MenuExport kMenuExports[] = {
    {"FileExportPeople", Table::People},       {"FileExportPet", Table::Pet},
    {"FileExportTreatment", Table::Treatment}, {"FileExportMedication", Table::Medication},
    {"FileExportTest", Table::Test},           {"FileExportVaccination", Table::Vaccination},
    {"FileExportDiary", Table::Diary},
};

} // namespace

class TestExportCommand : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The save dialog proposes "<table>_Export.csv" in the Documents folder
    // with the CSV filter; cancelled, it leaves no file and reads nothing.
    void theSaveDialogsProposal_data() {
        QTest::addColumn<Table>("table");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("name");
        QTest::newRow("pets") << Table::Pet << "en"
                              << "Pets_Export.csv";
        QTest::newRow("tests") << Table::Test << "en"
                               << "Carried out test_Export.csv";
        QTest::newRow("Tiere") << Table::Pet << "de"
                               << "Tiere_Export.csv";
        QTest::newRow("Tagebuch") << Table::Diary << "de"
                                  << "Tagebuch_Export.csv";
    }

    void theSaveDialogsProposal() {
        QFETCH(Table, table);
        QFETCH(QString, language);
        QFETCH(QString, name);
        Program program;
        Catalogue::setInterfaceLanguage(language);
        int reads = 0;
        Database::setTracer([&reads](const QString&) { ++reads; });
        ExportCommand::run(*app(), table, program.window.get());
        QCOMPARE(program.services.fileDialogs,
                 QStringList{ExportCommand::menuText(table) + QLatin1Char('|') +
                             QDir(documents()).filePath(name) + QStringLiteral("|CSV (*.csv)")});
        QCOMPARE(reads, 0);
        QVERIFY(folderEntries(documents()).isEmpty());
        QVERIFY(program.services.messages.isEmpty());
    }

    // ".csv" is added to a name without an extension; another extension
    // stays. A file of the name made so, which the save dialog did not ask
    // about, is replaced only when the user says so.
    void theExtension_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("existing");
        QTest::addColumn<int>("answer");
        QTest::newRow("added") << "animals"
                               << "animals.csv" << false << 0;
        QTest::newRow("after a dot") << "animals."
                                     << "animals.csv" << false << 0;
        QTest::newRow("kept") << "animals.txt"
                              << "animals.txt" << false << 0;
        QTest::newRow("existing, replace") << "animals"
                                           << "animals.csv" << true << int(Services::Action);
        QTest::newRow("existing, cancel") << "animals"
                                          << "" << true << int(Services::Cancel);
    }

    void theExtension() {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QFETCH(bool, existing);
        QFETCH(int, answer);
        Program program;
        const QString old = program.path(QStringLiteral("animals.csv"));
        if (existing)
            QVERIFY(writeFile(old, "older"));
        program.services.savePaths = {program.path(chosen)};
        program.services.answers = {answer};
        program.window->ExportPet();

        QCOMPARE(program.services.alerts.size(), existing ? 1 : 0);
        if (existing) {
            const FakeServices::Alert& alert = program.services.alerts.first();
            QCOMPARE(alert.text, QStringLiteral("“animals.csv” already exists. Do you want to "
                                                "replace it?"));
            QCOMPARE(alert.buttons, (QStringList{"Replace", "Cancel", ""}));
        }
        if (written.isEmpty()) {
            QCOMPARE(readFile(old), QByteArray("older"));
        } else {
            QCOMPARE(readFile(program.path(written)), CsvExport::headerRecord(Table::Pet));
        }
        QVERIFY(!QFileInfo::exists(program.path(chosen + QStringLiteral(".csv.csv"))));
    }

    // A file that cannot be made and a write that fails half-way are
    // explained, with the reason; the older file stays and no temporary file
    // is left.
    void aFailedWriteIsExplained_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no such folder") << "folder" << Strings::kError_WriteNoFolder();
        QTest::newRow("no permission") << "permission" << Strings::kError_WriteNoPermission();
        QTest::newRow("disk full half-way") << "write" << Strings::kError_WriteDiskFull();
    }

    void aFailedWriteIsExplained() {
        QFETCH(QString, failure);
        QFETCH(QString, reason);
        Program program;
        program.addAnimals(3000);
        const QString folder = program.path(QStringLiteral("out"));
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(QStringLiteral("Pets_Export.csv"));
        QVERIFY(writeFile(path, "older"));
        int writes = 0;
        SafeFiles::AtomicFile::setFaultHook(
            [&writes, failure](SafeFiles::AtomicFile::Step step, const QString&) {
                if (failure == QLatin1String("permission"))
                    return step == SafeFiles::AtomicFile::Step::Open ? EACCES : 0;
                return step == SafeFiles::AtomicFile::Step::Write && ++writes == 2 ? ENOSPC : 0;
            });
        const QString target =
            failure == QLatin1String("folder") ? QDir(folder).filePath("missing/x.csv") : path;
        program.services.savePaths = {target};
        program.window->ExportPet();

        QCOMPARE(program.services.messages, QStringList{Strings::kExport_WriteFailed()});
        QCOMPARE(program.services.messageIcons.first(), Services::Icon::Stop);
        const QString explanation = program.services.explanations.first();
        QVERIFY2(explanation.startsWith(reason), qPrintable(explanation));
        QVERIFY(explanation.contains(QDir::toNativeSeparators(target)));
        QCOMPARE(readFile(path), QByteArray("older"));
        QCOMPARE(folderEntries(folder), QStringList{"Pets_Export.csv"});
    }

    // On a real full disk the box says so in the interface language, with the
    // system's own text after it (never "Unknown error"); nothing stays on the
    // disk.
    void aFullDisk_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("German") << "de";
    }

    void aFullDisk() {
        QFETCH(QString, language);
        const SmallFileSystem disk(256);
        if (!disk.isMounted())
            QSKIP("this machine does not let the test mount a small file system");
        Program program;
        program.addAnimals(3000);
        Catalogue::setInterfaceLanguage(language);
        disk.fill();
        const QString target = disk.path() + QStringLiteral("/Pets_Export.csv");
        program.services.savePaths = {target};
        program.window->ExportPet();

        QCOMPARE(program.services.messages, QStringList{Strings::kExport_WriteFailed()});
        const QString explanation = program.services.explanations.first();
        QVERIFY2(explanation.startsWith(Strings::kError_WriteDiskFull() + QStringLiteral(" (") +
                                        qt_error_string(ENOSPC) + QStringLiteral(")")),
                 qPrintable(explanation));
        if (language == QLatin1String("de"))
            QVERIFY(explanation.startsWith(QStringLiteral("Der Datenträger ist voll.")));
        QVERIFY(!explanation.contains(QStringLiteral("Unknown error")));
        QCOMPARE(folderEntries(disk.path()), QStringList{QStringLiteral("filler")});
    }

    // A database error goes on to the bug reporter, like every read error,
    // and no file is touched.
    void aDatabaseErrorReachesTheBugReporter() {
        Program program;
        const QString path = program.path(QStringLiteral("People_Export.csv"));
        QVERIFY(writeFile(path, "older"));
        program.services.savePaths = {path};
        refuseStatements(QStringLiteral("FROM people"), 11,
                         QStringLiteral("database disk image is malformed"));
        // From the menu, through the application's event handling.
        QTimer::singleShot(0, app(), [] { choose(QStringLiteral("FileExportPeople")); });
        WAIT_COMPARE(program.services.alerts.size(), 1);
        QCOMPARE(bugAlerts(program.services), 1);
        QVERIFY(program.services.messages.isEmpty());
        QCOMPARE(readFile(path), QByteArray("older"));
        QCOMPARE(folderEntries(program.home.path()).filter(QStringLiteral("People")),
                 QStringList{"People_Export.csv"});
    }

    // The progress dialog: the command's title, the file's name, rows done of
    // the table's count, modal over the program; its Cancel keeps the older
    // file and shows nothing more.
    void theProgressDialogAndItsCancel() {
        Program program;
        program.addAnimals(3000);
        const QString path = program.path(QStringLiteral("Pets_Export.csv"));
        QVERIFY(writeFile(path, "older"));
        program.services.savePaths = {path};
        QList<qint64> seen;
        ExportCommand::setProgressHook([&](QProgressDialog& dialog, qint64 done, qint64 total) {
            seen.append(done);
            QCOMPARE(total, 3000);
            if (done != 1024)
                return;
            QCOMPARE(dialog.windowTitle(), Strings::kMenu_FileExportPet());
            QCOMPARE(dialog.labelText(),
                     Strings::kExport_Progress().arg(QStringLiteral("Pets_Export.csv")));
            QCOMPARE(dialog.maximum(), 3000);
            QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
            QCOMPARE(dialog.minimumDuration(), 500);
            auto* cancel = dialog.findChild<QPushButton*>();
            QVERIFY(cancel);
            QCOMPARE(cancel->text(), Strings::kCancel());
            dialog.setValue(int(done)); // the bar is redrawn only now and then
            dialog.show();
            screenshot(dialog, QStringLiteral("export_progress"));
            cancel->click();
        });
        program.window->ExportPet();
        QCOMPARE(seen.last(), 1024);
        QCOMPARE(readFile(path), QByteArray("older"));
        QCOMPARE(folderEntries(program.home.path()).filter(QStringLiteral("Pets")),
                 QStringList{"Pets_Export.csv"});
        QVERIFY(program.services.messages.isEmpty());
    }

    // Only Escape and a click on Cancel end the export; Return, Enter and
    // Space typed on its progress window leave it to write the whole file.
    void theProgressDialogsKeys_data() {
        addProgressKeyColumns();
        for (const ProgressKey& key : kProgressKeys)
            QTest::addRow("%s", key.name) << key;
    }

    void theProgressDialogsKeys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, cancels);
        Program program;
        program.addAnimals(3000);
        const QString path = program.path(QStringLiteral("Pets_Export.csv"));
        QVERIFY(writeFile(path, "older"));
        program.services.savePaths = {path};
        bool pressed = false;
        bool cancelledAtOnce = false;
        ExportCommand::setProgressHook([&](QProgressDialog& dialog, qint64 done, qint64) {
            if (done != 1024)
                return;
            dialog.show();
            press(dialog, key, modifiers);
            pressed = true;
            cancelledAtOnce = dialog.wasCanceled();
        });
        program.window->ExportPet();
        QVERIFY(pressed);
        QCOMPARE(cancelledAtOnce, cancels);
        if (cancels)
            QCOMPARE(readFile(path), QByteArray("older"));
        else
            QCOMPARE(readFile(path).count('\r'), 3000);
        QCOMPARE(folderEntries(program.home.path()).filter(QStringLiteral("Pets")),
                 QStringList{"Pets_Export.csv"});
    }

    // The export holds the database busy while it reads: the computer going
    // to sleep leaves the connection open, a restore started meanwhile is
    // refused with its reason and changes nothing, and the file is written
    // whole. Afterwards sleep closes the database again as before.
    void theDatabaseStaysAsItIsDuringTheExport() {
        Program program;
        program.addAnimals(1000);
        QDir().mkpath(documents());
        const BackupRestore::Outcome backup =
            BackupRestore::backup(*app(), documents(), QDateTime(QDate(2025, 1, 1), QTime(8, 0)));
        QVERIFY(backup.done());
        const QString live = AppCore::databasePath();
        const QByteArray before = readFile(live);
        const Database* connection = &program.db();
        const QString path = program.path(QStringLiteral("Pets_Export.csv"));
        program.services.savePaths = {path};
        BackupRestore::Outcome restore;
        bool openDuring = true;
        ExportCommand::setProgressHook([&](QProgressDialog&, qint64 done, qint64) {
            if (done != 256)
                return;
            app()->sleep()->Event_Sleep(SleepNotification::kSystemWillSleep);
            openDuring = app()->DB().isOpen();
            restore = BackupRestore::restore(*app(), documents(), backup.fileName,
                                             QDateTime(QDate(2025, 1, 2), QTime(8, 0)));
            app()->sleep()->Event_Sleep(SleepNotification::kSystemHasPoweredOn);
        });
        program.window->ExportPet();
        QVERIFY(openDuring);
        QCOMPARE(restore.status, BackupRestore::Status::Failed);
        QVERIFY2(restore.reason.startsWith(Strings::kError_DatabaseInUse()),
                 qPrintable(restore.reason));
        QVERIFY(program.services.messages.isEmpty());
        QCOMPARE(readFile(path).count('\r'), 1000);
        QCOMPARE(&program.db(), connection);
        QVERIFY(readFile(live) == before);
        QCOMPARE(BackupRestore::list(documents()), QStringList{backup.fileName});
        QVERIFY(!app()->databaseBusy());
        app()->sleep()->Event_Sleep(SleepNotification::kSystemWillSleep);
        QVERIFY(!app()->DB().isOpen());
        app()->sleep()->Event_Sleep(SleepNotification::kSystemHasPoweredOn);
        QVERIFY(app()->DB().isOpen());
    }

    // The seven items of the File menu's export submenu are enabled and each
    // writes its table's file.
    void theSevenMenuItemsWriteTheirFiles() {
        Program program;
        fillAllTables(program.db());
        for (const MenuExport& entry : kMenuExports) {
            const QString name = QString::fromLatin1(entry.item);
            const QString path = program.path(name + QStringLiteral(".csv"));
            program.services.savePaths = {path};
            QVERIFY2(choose(name), entry.item);
            const QByteArray bytes = readFile(path);
            QVERIFY2(bytes.startsWith(CsvExport::headerRecord(entry.table) + '\r'), entry.item);
            QList<QStringList> records;
            QString error;
            QVERIFY2(readExport(bytes, &records, &error), qPrintable(error));
            QCOMPARE(records.size(), 3);
            QVERIFY(program.services.fileDialogs.last().startsWith(
                ExportCommand::menuText(entry.table) + QLatin1Char('|')));
        }
        QVERIFY(program.services.messages.isEmpty());
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestExportCommand test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_exportcommand.moc"
