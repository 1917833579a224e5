#include "reports/widgets/ReportCommands.h"

#include "app/AppCore.h"
#include "app/widgets/PrintDialogs.h"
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
#include "text/strings/PrintStrings.h"
#include "text/strings/ReportsStrings.h"

#include <QDir>
#include <QPrinter>

namespace ReportCommands {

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

// The run onto a printer; a failure aborts the job and is told.
void printOnto(Report& report, ReportRows& rows, QPrinter& printer) {
    const Report::Result result = report.Run(rows, printer, [&printer] { printer.abort(); });
    if (!result)
        Services::get().message(Strings::kReport_PrintFailed(),
                                paragraphs(result.reason, Strings::kReport_PrintCancelled()),
                                Services::Icon::Stop);
}

bool pdfFailed(const QString& path, const QString& reason) {
    Services::get().message(Strings::kPDF_WriteFailed().arg(QDir::toNativeSeparators(path)),
                            paragraphs(reason, Strings::kPDF_OlderKept()), Services::Icon::Stop);
    return false;
}

bool writePdf(Report& report, ReportRows& rows, const QString& title) {
    QString reason;
    const QString path = pdfPath(title, &reason);
    if (path.isEmpty())
        return pdfFailed(SafeFiles::safeFileName(title + QStringLiteral(".pdf")), reason);
    MyDynaPDFMBS pdf;
    if (!pdf.CreateNewPDF(path) || !pdf.Append())
        return pdfFailed(path, pdf.errorString());
    const Report::Result result = report.Run(rows, *pdf.PageGraphics());
    if (!result)
        return pdfFailed(path, result.reason); // the unfinished file is dropped
    if (!pdf.EndPage() || !pdf.CloseFile())
        return pdfFailed(path, pdf.errorString());
    if (!Services::get().openFile(path))
        Services::get().message(Strings::kPDF_NotOpened().arg(QDir::toNativeSeparators(path)));
    return true;
}

} // namespace

QString pdfPath(const QString& title, QString* reason) {
    const QString folder = SafeFiles::documentsFolder(reason);
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(SafeFiles::safeFileName(title + QStringLiteral(".pdf")));
}

bool run(AppCore& core, const Command& command, Output output) {
    const QString pet = command.rows == Command::Rows::AnimalRecord ? command.pet : QString();
    if (command.rows == Command::Rows::AnimalRecord && pet.isEmpty())
        return false;
    const std::unique_ptr<Report> report = command.report();

    ListQuery filter;
    if (command.rows == Command::Rows::PetFilter)
        filter = DialogFactory::get().petFilter(nullptr);
    else if (command.rows == Command::Rows::PeopleFilter)
        filter = DialogFactory::get().peopleFilter(nullptr);
    const bool filtered =
        command.rows == Command::Rows::PetFilter || command.rows == Command::Rows::PeopleFilter;
    if (filtered && filter.isEmpty())
        return true; // the filter was left without a search

    // The rows are read while the print dialog waits and the report draws,
    // which both let events in: the connection is held busy until the end,
    // so that sleep leaves it open and no restore replaces it.
    const AppCore::DatabaseBusy busy(core);
    Database& db = core.DB();
    StatementRows rows(filtered ? ReportStore(db).filtered(filter) : command.query(db, pet));
    if (rows.isEmpty()) {
        ReportPrinter::nothingToPrint();
        return true;
    }

    if (output == Output::Pdf) {
        QString title = command.title();
        if (command.rows == Command::Rows::AnimalRecord)
            title += QLatin1Char('_') + rows.text(rows.columnIndex(QStringLiteral("name")));
        return writePdf(*report, rows, title);
    }

    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    if (!PrintDialogs::get().print(printer))
        return true;
    preparePrinter(printer);
    printOnto(*report, rows, printer);
    return true;
}

bool printRows(AppCore& core, std::unique_ptr<Report> report, const RowSet& rows) {
    // The report's own look-ups run while the print dialog and the printing
    // let events in: the connection stays as it is until the end.
    const AppCore::DatabaseBusy busy(core);
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    if (!PrintDialogs::get().print(printer))
        return false;
    preparePrinter(printer);
    HeldRows held(rows);
    const Report::Result result = report->Run(held, printer, [&printer] { printer.abort(); });
    if (!result) {
        Services::get().message(Strings::kReport_PrintFailed(),
                                paragraphs(result.reason, Strings::kReport_PrintCancelled()),
                                Services::Icon::Stop);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- the list reports

bool PetList(AppCore& core, Output output) {
    Command command;
    command.report = [&core] { return std::make_unique<PetListReport>(ReportSource(core, core)); };
    command.rows = Command::Rows::PetFilter;
    command.title = [] { return Strings::kMenu_PetPrintList(); };
    return run(core, command, output);
}

bool Intake(AppCore& core, Output output) {
    Command command;
    command.report = [&core] { return std::make_unique<IntakeReport>(ReportSource(core, core)); };
    command.query = [](Database& db, const QString&) { return ReportStore(db).intakeList(); };
    command.title = [] { return Strings::kMenu_PetPrintIntake(); };
    return run(core, command, output);
}

bool Rehome(AppCore& core, Output output) {
    Command command;
    command.report = [&core] { return std::make_unique<RehomeReport>(ReportSource(core, core)); };
    command.query = [](Database& db, const QString&) { return ReportStore(db).rehomeList(); };
    command.title = [] { return Strings::kMenu_PetPrintRehome(); };
    return run(core, command, output);
}

bool PeopleList(AppCore& core, Output output) {
    Command command;
    command.report = [&core] {
        return std::make_unique<PeopleListReport>(ReportSource(core, core));
    };
    command.rows = Command::Rows::PeopleFilter;
    command.title = [] { return Strings::kMenu_PeoplePrintList(); };
    return run(core, command, output);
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

bool PetData(AppCore& core, Output output, const QString& pet) {
    return run(
        core,
        animalCommand<PetDataReport>(core, &ReportStore::petData, Strings::kMenu_PetPrintData, pet),
        output);
}

bool PetTreatment(AppCore& core, Output output, const QString& pet) {
    return run(core,
               animalCommand<TreatmentReport>(core, &ReportStore::treatments,
                                              Strings::kMenu_PetPrintTreatment, pet),
               output);
}

bool PetMedic(AppCore& core, Output output, const QString& pet) {
    return run(core,
               animalCommand<MedicReport>(core, &ReportStore::medications,
                                          Strings::kMenu_PetPrintMedic, pet),
               output);
}

bool PetTest(AppCore& core, Output output, const QString& pet) {
    return run(
        core,
        animalCommand<TestReport>(core, &ReportStore::tests, Strings::kMenu_PetPrintTest, pet),
        output);
}

bool PetDiary(AppCore& core, Output output, const QString& pet) {
    return run(
        core,
        animalCommand<DiaryReport>(core, &ReportStore::diary, Strings::kMenu_PetPrintDiary, pet),
        output);
}

} // namespace ReportCommands
