#include "reports/widgets/ReportCommands.h"

#include "app/AppCore.h"
#include "app/widgets/App.h"
#include "app/widgets/PrintDialogs.h"
#include "app/widgets/PrintTarget.h"
#include "base/SafeFiles.h"
#include "base/Services.h"
#include "db/ReportStore.h"
#include "dialogs/DialogFactory.h"
#include "pdf/MyDynaPDFMBS.h"
#include "reports/DiaryReport.h"
#include "reports/IntakeReport.h"
#include "reports/MedicReport.h"
#include "reports/PeopleListReport.h"
#include "reports/PetDataReport.h"
#include "reports/PetListReport.h"
#include "reports/RehomeReport.h"
#include "reports/TestReport.h"
#include "reports/TreatmentReport.h"
#include "reports/engine/Report.h"
#include "text/strings/ExportStrings.h"
#include "text/strings/PrintStrings.h"
#include "text/strings/ReportsStrings.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>

namespace ReportCommands {

Tools::Tools(App& app) : Tools(app, app.services(), app.dialogs(), app.printDialogs()) {}

namespace {

constexpr int kPrintDotsPerInch = 300;

QString paragraphs(const QString& first, const QString& second) {
    return first + QStringLiteral("\n\n") + second;
}

// A printer set up anew for every run: at most 300 dpi, drawing from the
// paper's corner.
void preparePrinter(QPrinter& printer) {
    if (printer.resolution() > kPrintDotsPerInch || printer.resolution() <= 0)
        printer.setResolution(kPrintDotsPerInch);
    printer.setFullPage(true);
}

PageHook& pageHook() {
    static PageHook hook;
    return hook;
}

// What every run of a command gets: the day its date fields print, and the
// stop between bands once a quit signal has come (the services are
// unattended from the moment it arrives): nobody is there any more to take
// the pages, and the program is to end within seconds.
void prepareRun(Services& services, Report& report) {
    report.Clock = &services;
    report.Stop = [&services] { return services.unattended(); };
    if (pageHook())
        report.PageDone = pageHook();
}

// The run onto the printer the dialog chose, or into the file it chose; a
// failure or a quit signal hands nothing to the printer or drops the file
// (an older one of that name stays as it was), and is told. False then.
bool printOnto(Services& services, Report& report, ReportRows& rows, QPrinter& printer) {
    PrintTarget target(printer);
    if (!target.open()) {
        target.tellFailed(services, target.errorString());
        return false;
    }
    prepareRun(services, report);
    report.PageDone = [commandHook = report.PageDone](int page) {
        if (commandHook)
            commandHook(page);
        PrintTarget::pageDone(page);
    };
    const Report::Result result = report.Run(rows, target.device(), [&target] { target.abort(); });
    if (result.stopped) {
        target.tellStopped(services);
        return false;
    }
    if (!result) {
        target.tellFailed(services, result.reason);
        return false;
    }
    if (!target.finish()) {
        target.tellFailed(services, target.errorString());
        return false;
    }
    return true;
}

bool pdfFailed(Services& services, const QString& path, const QString& reason) {
    services.message(Strings::kPDF_WriteFailed().arg(QDir::toNativeSeparators(path)),
                     paragraphs(reason, Strings::kPDF_OlderKept()), Services::Icon::Stop);
    return false;
}

bool writePdf(Services& services, Report& report, ReportRows& rows, const QString& title) {
    QString reason;
    const QString path = pdfPath(title, &reason);
    if (path.isEmpty())
        return pdfFailed(services, SafeFiles::safeFileName(title + QStringLiteral(".pdf")), reason);
    // What a file not written leaves in its place: the older file of that
    // name, or none.
    const bool olderFile = QFileInfo::exists(path);
    MyDynaPDFMBS pdf(services);
    if (!pdf.CreateNewPDF(path) || !pdf.Append())
        return pdfFailed(services, path, pdf.errorString());
    prepareRun(services, report);
    const Report::Result result = report.Run(rows, *pdf.PageGraphics());
    // The unfinished file is dropped when the run stopped or failed.
    if (result.stopped) {
        services.message(
            Strings::kQuit_PdfCancelled(),
            (olderFile ? Strings::kExport_NothingWritten() : Strings::kExport_NoFileWritten())
                .arg(QDir::toNativeSeparators(path)));
        return true;
    }
    if (!result)
        return pdfFailed(services, path, result.reason);
    if (!pdf.EndPage() || !pdf.CloseFile())
        return pdfFailed(services, path, pdf.errorString());
    // A quit signal came after the last band: the file is kept whole, and
    // nothing is started that nobody would see.
    if (services.unattended()) {
        services.message(Strings::kQuit_PdfWritten().arg(QDir::toNativeSeparators(path)));
        return true;
    }
    if (!services.openFile(path))
        services.message(Strings::kPDF_NotOpened().arg(QDir::toNativeSeparators(path)));
    return true;
}

} // namespace

void setPageHook(PageHook hook) {
    pageHook() = std::move(hook);
}

QString pdfPath(const QString& title, QString* reason) {
    const QString folder = SafeFiles::documentsFolder(reason);
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(SafeFiles::safeFileName(title + QStringLiteral(".pdf")));
}

bool run(const Tools& tools, const Command& command, Output output) {
    const QString pet = command.rows == Command::Rows::AnimalRecord ? command.pet : QString();
    if (command.rows == Command::Rows::AnimalRecord && pet.isEmpty())
        return false;
    const std::unique_ptr<Report> report = command.report();

    ListQuery filter;
    if (command.rows == Command::Rows::PetFilter)
        filter = tools.dialogs.petFilter(nullptr);
    else if (command.rows == Command::Rows::PeopleFilter)
        filter = tools.dialogs.peopleFilter(nullptr);
    const bool filtered =
        command.rows == Command::Rows::PetFilter || command.rows == Command::Rows::PeopleFilter;
    if (filtered && filter.isEmpty())
        return true; // the filter was left without a search

    // The rows are read while the print dialog waits and the report draws,
    // which both let events in: the connection is held busy until the end,
    // so that sleep leaves it open and no restore replaces it.
    const AppCore::DatabaseBusy busy(tools.core);
    Database& db = tools.core.DB();
    StatementRows rows(filtered ? ReportStore(db).filtered(filter) : command.query(db, pet));
    if (rows.isEmpty()) {
        ReportPrinter::nothingToPrint(tools.services);
        return true;
    }

    if (output == Output::Pdf) {
        QString title = command.title();
        if (command.rows == Command::Rows::AnimalRecord)
            title += QLatin1Char('_') + rows.text(rows.columnIndex(QStringLiteral("name")));
        return writePdf(tools.services, *report, rows, title);
    }

    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    if (!tools.printDialogs.print(printer))
        return true;
    preparePrinter(printer);
    printOnto(tools.services, *report, rows, printer);
    return true;
}

bool printRows(AppCore& core, Services& services, PrintDialogs& printDialogs,
               std::unique_ptr<Report> report, const RowSet& rows) {
    // The report's own look-ups run while the print dialog and the printing
    // let events in: the connection stays as it is until the end.
    const AppCore::DatabaseBusy busy(core);
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    if (!printDialogs.print(printer))
        return false;
    preparePrinter(printer);
    HeldRows held(rows);
    return printOnto(services, *report, held, printer);
}

// ---------------------------------------------------------------- the list reports

bool PetList(const Tools& tools, Output output) {
    AppCore& core = tools.core;
    Command command;
    command.report = [&core] { return std::make_unique<PetListReport>(ReportSource(core, core)); };
    command.rows = Command::Rows::PetFilter;
    command.title = [] { return Strings::kMenu_PetPrintList(); };
    return run(tools, command, output);
}

bool Intake(const Tools& tools, Output output) {
    AppCore& core = tools.core;
    Command command;
    command.report = [&core] { return std::make_unique<IntakeReport>(ReportSource(core, core)); };
    command.query = [](Database& db, const QString&) { return ReportStore(db).intakeList(); };
    command.title = [] { return Strings::kMenu_PetPrintIntake(); };
    return run(tools, command, output);
}

bool Rehome(const Tools& tools, Output output) {
    AppCore& core = tools.core;
    Command command;
    command.report = [&core] { return std::make_unique<RehomeReport>(ReportSource(core, core)); };
    command.query = [](Database& db, const QString&) { return ReportStore(db).rehomeList(); };
    command.title = [] { return Strings::kMenu_PetPrintRehome(); };
    return run(tools, command, output);
}

bool PeopleList(const Tools& tools, Output output) {
    AppCore& core = tools.core;
    Command command;
    command.report = [&core] {
        return std::make_unique<PeopleListReport>(ReportSource(core, core));
    };
    command.rows = Command::Rows::PeopleFilter;
    command.title = [] { return Strings::kMenu_PeoplePrintList(); };
    return run(tools, command, output);
}

// ---------------------------------------------------------------- one animal's reports

namespace {

// A per-animal command: `R` is made for the animal `pet` (its handlers look
// up what the rows do not carry for it in the database of `core`), `rows`
// selects its rows.
template <typename R>
Command animalCommand(AppCore& core,
                      std::unique_ptr<Statement> (ReportStore::*rows)(const QString&),
                      QString (*title)(const QString& language), const QString& pet) {
    Command command;
    command.report = [&core, pet] {
        auto report = std::make_unique<R>(ReportSource(core, core));
        if constexpr (requires { report->PetGUID; })
            report->PetGUID = pet;
        return report;
    };
    command.rows = Command::Rows::AnimalRecord;
    command.query = [rows](Database& db, const QString& pet) {
        ReportStore store(db);
        return (store.*rows)(pet);
    };
    command.title = [title] { return title({}); };
    command.pet = pet;
    return command;
}

} // namespace

bool PetData(const Tools& tools, Output output, const QString& pet) {
    return run(tools,
               animalCommand<PetDataReport>(tools.core, &ReportStore::petData,
                                            Strings::kMenu_PetPrintData, pet),
               output);
}

bool PetTreatment(const Tools& tools, Output output, const QString& pet) {
    return run(tools,
               animalCommand<TreatmentReport>(tools.core, &ReportStore::treatments,
                                              Strings::kMenu_PetPrintTreatment, pet),
               output);
}

bool PetMedic(const Tools& tools, Output output, const QString& pet) {
    return run(tools,
               animalCommand<MedicReport>(tools.core, &ReportStore::medications,
                                          Strings::kMenu_PetPrintMedic, pet),
               output);
}

bool PetTest(const Tools& tools, Output output, const QString& pet) {
    return run(tools,
               animalCommand<TestReport>(tools.core, &ReportStore::tests,
                                         Strings::kMenu_PetPrintTest, pet),
               output);
}

bool PetDiary(const Tools& tools, Output output, const QString& pet) {
    return run(tools,
               animalCommand<DiaryReport>(tools.core, &ReportStore::diary,
                                          Strings::kMenu_PetPrintDiary, pet),
               output);
}

} // namespace ReportCommands
