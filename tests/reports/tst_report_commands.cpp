// The eight list commands of the Pets and People menus (Print and PDF) as the
// user meets them: the filter left without a search, nothing to print, the
// print dialog cancelled, a printout on the (PDF) printer, the PDF written
// into Documents and opened, replaced on a rerun, named in the interface
// language, a Documents folder that is missing or refuses the file, and a
// failure in the middle of a run; the database kept as it is while the print
// dialog is open; and the menu items' enabling.

#include "FakePrintDialogs.h"
#include "FakeServices.h"
#include "ListData.h"
#include "PdfText.h"
#include "PrinterDouble.h"
#include "RecordedHandovers.h"
#include "RecordingDialogs.h"
#include "ReportPdf.h"
#include "StartedProgram.h"
#include "TestFiles.h"
#include "TestHome.h"

#include "app/BackupRestore.h"
#include "app/SleepNotification.h"
#include "app/widgets/App.h"
#include "base/SafeFiles.h"
#include "db/PeopleFilterQuery.h"
#include "db/PetFilterQuery.h"
#include "db/ReportStore.h"
#include "mainwindow/MainWindow.h"
#include "menus/widgets/MainMenuBar.h"
#include "reports/IntakeReport.h"
#include "reports/widgets/ReportCommands.h"
#include "text/Catalogue.h"
#include "text/strings/AnimalIdentityStrings.h"
#include "text/strings/ExportStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/PeopleStrings.h"
#include "text/strings/PrintStrings.h"
#include "text/strings/ReportsStrings.h"
#include "text/strings/UsersStrings.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>

#include <cerrno>
#include <memory>

namespace {

// A started program in a temporary home, answered by the test.
struct Program : StartedProgram {
    RecordingDialogs dialogs;
    FakePrintDialogs printer;

    Program() {
        services.fixedNow = QDateTime(QDate(2024, 3, 7), QTime(9, 0));
        printer.output = QDir(home.path()).filePath(QStringLiteral("printed.pdf"));
    }
    ~Program() {
        SafeFiles::AtomicFile::setFaultHook({});
        Catalogue::setInterfaceLanguage(QStringLiteral("en"));
    }

    // 60 animals (every other one rehomed) and 10 people.
    void fill() {
        Transaction transaction(db());
        for (int i = 1; i <= 60; ++i)
            ListData::pet(
                db(),
                {{QStringLiteral("petID"), QStringLiteral("P-%1").arg(i, 3, 10, QLatin1Char('0'))},
                 {QStringLiteral("name"), QStringLiteral("Name%1").arg(i)},
                 {QStringLiteral("intake_day"), QDate(2023, 1, 1).addDays(i).toString(Qt::ISODate)},
                 {QStringLiteral("rehome_day"),
                  i % 2 ? QVariant(QDate(2024, 1, 1).addDays(i).toString(Qt::ISODate))
                        : QVariant()}});
        for (int i = 1; i <= 10; ++i)
            ListData::person(db(),
                             {{QStringLiteral("lastname"), QStringLiteral("Last%1").arg(i)},
                              {QStringLiteral("firstname"), QStringLiteral("First%1").arg(i)}});
        transaction.commit();
    }

    // The filter's answer for the next command: every row of its table.
    void filterAll(const QString& filter) {
        if (filter == QLatin1String("pet"))
            dialogs.filterAnswers = {{QStringLiteral("SELECT ") + PetFilterQuery::columns() +
                                          QStringLiteral(" FROM pet ORDER BY petID"),
                                      {}}};
        else if (filter == QLatin1String("people"))
            dialogs.filterAnswers = {{QStringLiteral("SELECT ") + PeopleFilterQuery::columns() +
                                          QStringLiteral(" FROM people ORDER BY lastname"),
                                      {}}};
    }

    bool run(const QString& action) { return runCommand(action); }
};

struct CommandCase {
    const char* item;   // the menu item: PetPrintList …
    const char* filter; // "pet", "people" or "" (a fixed list)
    QString (*title)(const QString&);
    int pages; // of the filled program
};

const CommandCase kPrints[] = {
    {"PetPrintList", "pet", Strings::kMenu_PetPrintList, 2},
    {"PetPrintIntake", "", Strings::kMenu_PetPrintIntake, 2},
    {"PetPrintRehome", "", Strings::kMenu_PetPrintRehome, 1},
    {"PeoplePrintList", "people", Strings::kMenu_PeoplePrintList, 1},
};
const CommandCase kPdfs[] = {
    {"PetPDFList", "pet", Strings::kMenu_PetPrintList, 2},
    {"PetPDFIntake", "", Strings::kMenu_PetPrintIntake, 2},
    {"PetPDFRehome", "", Strings::kMenu_PetPrintRehome, 1},
    {"PeoplePDFList", "people", Strings::kMenu_PeoplePrintList, 1},
};

void commandColumns() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("title"); // English
    QTest::addColumn<QString>("titleDe");
    QTest::addColumn<int>("pages");
}

void addCommands(const CommandCase (&cases)[4], bool onlyFiltered = false) {
    for (const CommandCase& c : cases) {
        if (onlyFiltered && !*c.filter)
            continue;
        QTest::newRow(c.item) << QString::fromLatin1(c.item) << QString::fromLatin1(c.filter)
                              << c.title(QStringLiteral("en")) << c.title(QStringLiteral("de"))
                              << c.pages;
    }
}

} // namespace

class TestReportCommands : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Leaving the filter without a search: nothing else happens.
    void filterCancelled_data() {
        commandColumns();
        addCommands(kPrints, true);
        addCommands(kPdfs, true);
    }
    void filterCancelled() {
        QFETCH(QString, item);
        QFETCH(QString, filter);
        Program program;
        program.fill();
        QVERIFY(program.run(item));
        QCOMPARE(program.dialogs.calls.size(), 1);
        QCOMPARE(program.dialogs.calls.first().method, filter + QStringLiteral("Filter"));
        QCOMPARE(program.services.beeps, 0);
        QVERIFY(program.services.messages.isEmpty());
        QCOMPARE(program.printer.printDialogs, 0);
        QVERIFY(!QFileInfo::exists(documents()));
    }

    // Nothing to print: the beep and "Blank printout!", no dialog, no file;
    // an older PDF stays as it was.
    void nothingToPrint_data() {
        commandColumns();
        addCommands(kPrints);
        addCommands(kPdfs);
    }
    void nothingToPrint() {
        QFETCH(QString, item);
        QFETCH(QString, filter);
        QFETCH(QString, title);
        Program program;
        const QString older = QDir(documents()).filePath(title + QStringLiteral(".pdf"));
        QVERIFY(writeFile(older, "older"));
        program.filterAll(filter);
        QVERIFY(program.run(item));
        QCOMPARE(program.services.beeps, 1);
        QCOMPARE(program.services.messages, QStringList{Strings::kWarning_PrintEmpty()});
        QCOMPARE(program.printer.printDialogs, 0);
        QVERIFY(program.services.launched.isEmpty());
        QCOMPARE(readFile(older), QByteArray("older"));
        QCOMPARE(QDir(documents()).entryList(QDir::Files), QStringList{title + ".pdf"});
    }

    // Printing: a cancelled dialog prints nothing and says nothing; otherwise
    // the report's pages go to the printer, set to 300 dpi.
    void printing_data() {
        commandColumns();
        addCommands(kPrints);
    }
    void printing() {
        QFETCH(QString, item);
        QFETCH(QString, filter);
        QFETCH(int, pages);
        Program program;
        program.fill();
        program.printer.answers = {false, true};
        program.filterAll(filter);
        QVERIFY(program.run(item));
        QCOMPARE(program.printer.printDialogs, 1);
        QVERIFY(!QFileInfo::exists(program.printer.output));
        QVERIFY(program.services.messages.isEmpty());
        QCOMPARE(program.services.beeps, 0);

        program.filterAll(filter);
        QVERIFY(program.run(item));
        QCOMPARE(program.printer.printDialogs, 2);
        QCOMPARE(program.printer.resolutions, QList<int>({300, 300}));
        QCOMPARE(PdfText::pages(program.printer.output), pages);
        const QString first = PdfText::page(program.printer.output, 1);
        QVERIFY(first.contains(filter == QLatin1String("people") ? QStringLiteral("Last1")
                                                                 : QStringLiteral("P-0")));
        QVERIFY(program.services.messages.isEmpty());
        QVERIFY(!QFileInfo::exists(documents())); // printing writes no PDF
    }

    // A print holds the database busy from its rows to its last page: the
    // computer going to sleep while the print dialog is open leaves the
    // connection (and the rows read through it) alone, and a restore started
    // meanwhile is refused without changing anything.
    void theDatabaseStaysAsItIsDuringAPrint() {
        Program program;
        program.fill();
        QDir().mkpath(documents());
        const BackupRestore::Outcome backup =
            BackupRestore::backup(*app(), documents(), QDateTime(QDate(2024, 3, 1), QTime(8, 0)));
        QVERIFY(backup.done());
        const QByteArray before = readFile(AppCore::databasePath());
        const Database* connection = &program.db();
        bool openDuring = false;
        BackupRestore::Outcome restore;
        program.printer.whileOpen = [&] {
            app()->sleep()->Event_Sleep(SleepNotification::kSystemWillSleep);
            openDuring = app()->DB().isOpen();
            restore = BackupRestore::restore(*app(), documents(), backup.fileName,
                                             QDateTime(QDate(2024, 3, 7), QTime(9, 0)));
            app()->sleep()->Event_Sleep(SleepNotification::kSystemHasPoweredOn);
        };
        QVERIFY(program.run(QStringLiteral("PetPrintIntake")));
        QVERIFY(openDuring);
        QCOMPARE(restore.status, BackupRestore::Status::Failed);
        QVERIFY2(restore.reason.startsWith(Strings::kError_DatabaseInUse()),
                 qPrintable(restore.reason));
        QCOMPARE(&program.db(), connection);
        QCOMPARE(PdfText::pages(program.printer.output), 2);
        QVERIFY(PdfText::page(program.printer.output, 1).contains(QStringLiteral("P-0")));
        QVERIFY(program.services.messages.isEmpty());
        QVERIFY(readFile(AppCore::databasePath()) == before);
        QCOMPARE(BackupRestore::list(documents()), QStringList{backup.fileName});
        QVERIFY(!app()->databaseBusy());
    }

    // The PDF goes into Documents (made when missing) under the menu's text,
    // is opened once, and a rerun replaces it; in German it has the German
    // name and the English file stays.
    void pdfFiles_data() {
        commandColumns();
        addCommands(kPdfs);
    }
    void pdfFiles() {
        QFETCH(QString, item);
        QFETCH(QString, filter);
        QFETCH(QString, title);
        QFETCH(QString, titleDe);
        QFETCH(int, pages);
        Program program;
        program.fill();
        QVERIFY(!QFileInfo::exists(documents()));
        program.filterAll(filter);
        QVERIFY(program.run(item));
        const QString file = QDir(documents()).filePath(title + QStringLiteral(".pdf"));
        QCOMPARE(PdfText::pages(file), pages);
        QCOMPARE(program.services.launched, QList<QUrl>{QUrl::fromLocalFile(file)});
        QVERIFY(program.services.messages.isEmpty());
        QCOMPARE(program.printer.printDialogs, 0);

        // a rerun over other rows replaces the file, without a question
        program.db().execute(QStringLiteral("DELETE FROM pet WHERE petID > 'P-010'"));
        program.db().execute(QStringLiteral("DELETE FROM people WHERE lastname <> 'Last1'"));
        program.filterAll(filter);
        QVERIFY(program.run(item));
        QCOMPARE(PdfText::pages(file), 1);
        QVERIFY(!PdfText::page(file, 1).contains(QStringLiteral("P-011")));
        QCOMPARE(program.services.launched.size(), 2);
        QVERIFY(program.services.alerts.isEmpty());

        Catalogue::setInterfaceLanguage(QStringLiteral("de"));
        program.filterAll(filter);
        QVERIFY(program.run(item));
        const QString german = QDir(documents()).filePath(titleDe + QStringLiteral(".pdf"));
        QVERIFY(QFileInfo::exists(german));
        QCOMPARE(program.services.launched.last(), QUrl::fromLocalFile(german));
        QCOMPARE(QDir(documents()).entryList(QDir::Files).size(), 2);
        QVERIFY(PdfText::page(german, 1).contains(Strings::kPet_ID(QStringLiteral("de"))) ||
                PdfText::page(german, 1).contains(Strings::kPeople_LastName(QStringLiteral("de"))));
    }

    // A Documents folder that refuses the file, or a write that fails in the
    // middle: no file (an older one stays), nothing opened, a message naming
    // the file and the reason, and the command answers false.
    void pdfFailures_data() {
        commandColumns();
        QTest::addColumn<QString>("failure");
        for (const char* failure : {"refused", "disk full", "database"}) {
            for (const CommandCase& c : kPdfs) {
                if (QByteArray(failure) == "database" && !*c.filter)
                    continue;
                QTest::addRow("%s %s", c.item, failure)
                    << QString::fromLatin1(c.item) << QString::fromLatin1(c.filter)
                    << c.title(QStringLiteral("en")) << c.title(QStringLiteral("de")) << c.pages
                    << QString::fromLatin1(failure);
            }
        }
    }
    void pdfFailures() {
        QFETCH(QString, item);
        QFETCH(QString, filter);
        QFETCH(QString, title);
        QFETCH(QString, failure);
        Program program;
        program.fill();
        const QString file = QDir(documents()).filePath(title + QStringLiteral(".pdf"));
        QVERIFY(writeFile(file, "older"));
        QString reason;
        int writes = 0;
        if (failure == QLatin1String("refused")) {
            SafeFiles::AtomicFile::setFaultHook(
                [](SafeFiles::AtomicFile::Step step, const QString&) {
                    return step == SafeFiles::AtomicFile::Step::Open ? EACCES : 0;
                });
            reason = Strings::kError_WriteNoPermission();
        } else if (failure == QLatin1String("disk full")) {
            SafeFiles::AtomicFile::setFaultHook(
                [&writes](SafeFiles::AtomicFile::Step step, const QString&) {
                    return step == SafeFiles::AtomicFile::Step::Write && ++writes == 1 ? ENOSPC : 0;
                });
            reason = Strings::kError_WriteDiskFull();
        }
        program.filterAll(filter);
        if (failure == QLatin1String("database")) {
            // a value the engine cannot compute, in a later row (in the
            // rows' stored order: a sort would compute every row before the
            // first, and an error there goes on to the bug reporter)
            ListQuery& query = program.dialogs.filterAnswers.first();
            query.sql.truncate(query.sql.indexOf(QStringLiteral(" ORDER BY")));
            const QString column = filter == QLatin1String("pet") ? QStringLiteral("petID")
                                                                  : QStringLiteral("lastname");
            const QString at =
                filter == QLatin1String("pet") ? QStringLiteral("P-030") : QStringLiteral("Last5");
            query.sql.replace(
                QStringLiteral(" FROM "),
                QStringLiteral(", CASE WHEN %1 = '%2' THEN abs(-9223372036854775807 - 1) "
                               "END AS overflow FROM ")
                    .arg(column, at));
            reason = Strings::kReport_ReadFailed().arg(QStringLiteral("integer overflow"));
        }
        QVERIFY(!program.run(item));
        QCOMPARE(readFile(file), QByteArray("older"));
        QCOMPARE(QDir(documents()).entryList(QDir::Files), QStringList{title + ".pdf"});
        QVERIFY(program.services.launched.isEmpty());
        QCOMPARE(program.services.messages,
                 QStringList{Strings::kPDF_WriteFailed().arg(QDir::toNativeSeparators(file))});
        QCOMPARE(program.services.messageIcons.first(), Services::Icon::Stop);
        const QString explanation = program.services.explanations.first();
        QVERIFY2(explanation.startsWith(reason), qPrintable(explanation));
        QVERIFY(explanation.endsWith(Strings::kPDF_OlderKept()));
    }

    // A Documents folder that cannot be made (a file stands in its place).
    void noDocumentsFolder() {
        Program program;
        program.fill();
        QVERIFY(writeFile(documents(), "a file, not a folder"));
        QVERIFY(!program.run(QStringLiteral("PetPDFIntake")));
        QCOMPARE(program.services.messages.size(), 1);
        QVERIFY(program.services.messages.first().contains(QStringLiteral("Intake list.pdf")));
        QVERIFY(!program.services.explanations.first().isEmpty());
        QVERIFY(program.services.launched.isEmpty());
        QCOMPARE(readFile(documents()), QByteArray("a file, not a folder"));
    }

    // A print run that fails says so and what is left: on a printer
    // nothing of it is printed (nothing handed over); into a file (Print to
    // File) no file is written.
    void aFailedPrintout_data() {
        QTest::addColumn<bool>("onAPrinter");
        QTest::newRow("on a printer") << true;
        QTest::newRow("into a file") << false;
    }
    void aFailedPrintout() {
        QFETCH(bool, onAPrinter);
        Program program;
        PrinterDouble job;
        RecordedHandovers handovers;
        if (onAPrinter)
            program.printer.printerDouble = &job;
        program.fill();
        program.filterAll(QStringLiteral("pet"));
        ListQuery& query = program.dialogs.filterAnswers.first();
        query.sql.truncate(query.sql.indexOf(QStringLiteral(" ORDER BY")));
        query.sql.replace(
            QStringLiteral(" FROM "),
            QStringLiteral(", CASE WHEN petID = 'P-055' THEN abs(-9223372036854775807 - 1) "
                           "END AS overflow FROM "));
        QVERIFY(program.run(QStringLiteral("PetPrintList")));
        QCOMPARE(program.services.messages, QStringList{Strings::kReport_PrintFailed()});
        const QString left = onAPrinter ? Strings::kReport_PrintCancelled()
                                        : Strings::kExport_NoFileWritten().arg(
                                              QDir::toNativeSeparators(program.printer.output));
        QVERIFY2(program.services.explanations.first().endsWith(left),
                 qPrintable(program.services.explanations.first()));
        // Nothing reached the printer: no page on it, nothing handed over.
        QCOMPARE(job.pages, 0);
        QCOMPARE(handovers.handed.size(), 0);
        QVERIFY(!QFile::exists(program.printer.output));
    }

    // A per-animal command needs the animal its caller names (the menu
    // commands name the animal shown in the main window): without one it
    // answers false and leaves no trace; an animal without a stored
    // row has nothing to print; otherwise its PDF is named after the menu
    // text and the animal's name, made a safe file name.
    void animalRecordCommands() {
        Program program;
        const QString rex = ListData::pet(
            program.db(), {{QStringLiteral("name"), QStringLiteral("Rex/Max")},
                           {QStringLiteral("intake_day"), QStringLiteral("2024-01-02")}});
        QStringList asked; // the GUIDs the query was run with
        ReportCommands::Command command;
        command.report = [] { return std::make_unique<IntakeReport>(programSource()); };
        command.rows = ReportCommands::Command::Rows::AnimalRecord;
        command.query = [&asked](Database& db, const QString& pet) {
            asked.append(pet);
            auto statement = std::make_unique<Statement>(
                db, QStringLiteral("SELECT GUID, name, petID, intake_day FROM pet WHERE GUID = ?"));
            statement->bind({pet});
            return statement;
        };
        command.title = [] { return Strings::kMenu_PetPrintData(); };
        const auto output = ReportCommands::Output::Pdf;

        QVERIFY(!ReportCommands::run(*app(), command, output)); // no animal named
        QVERIFY(asked.isEmpty());
        QCOMPARE(program.services.beeps, 0);
        QVERIFY(program.services.messages.isEmpty());

        command.pet = QStringLiteral("NEW-AND-NOT-SAVED");
        QVERIFY(ReportCommands::run(*app(), command, output));
        QCOMPARE(program.services.messages, QStringList{Strings::kWarning_PrintEmpty()});

        command.pet = rex;
        QVERIFY(ReportCommands::run(*app(), command, output));
        QCOMPARE(asked.last(), rex);
        const QString file = QDir(documents()).filePath(QStringLiteral("Pet data_Rex_Max.pdf"));
        QCOMPARE(program.services.launched, QList<QUrl>{QUrl::fromLocalFile(file)});
        QCOMPARE(PdfText::pages(file), 1);
    }

    // The eight items are enabled.
    void menuItems() {
        Program program;
        MainMenuBar& bar = MainMenuBar::instance();
        const QStringList items = {"PetPrintList",    "PetPrintIntake", "PetPrintRehome",
                                   "PeoplePrintList", "PetPDFList",     "PetPDFIntake",
                                   "PetPDFRehome",    "PeoplePDFList"};
        bar.EnableMenuItems();
        for (const QString& name : items)
            QVERIFY2(bar.item(name)->isEnabled(), qPrintable(name));
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestReportCommands test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_report_commands.moc"
