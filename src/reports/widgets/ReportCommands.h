#pragma once

// The print and PDF commands of the reports, as the user meets them. Each
// command is one Command (which report, where its rows come from, which menu
// text names its file) run in one of two ways:
//
// Print: the report is made; the rows are found (a filter dialog, a fixed
//   list, or the animal the caller names); no rows: the beep and
//   "Blank printout!"; otherwise the print dialog (300 dpi, the full page)
//   and the run onto the chosen printer, or into the chosen file (Print to
//   File: written whole or not at all, PrintTarget; onto a printer: handed
//   to it whole or not at all). Cancel prints nothing and says nothing. A
//   run that fails hands nothing to the printer (an older file of the
//   chosen name stays as it was) and says why.
// PDF: the same up to the rows, then "<menu text>.pdf" (for a per-animal
//   report "<menu text>_<animal's name>.pdf") is written into the Documents
//   folder (made when missing) and opened with the system's viewer. The file
//   takes the place of an older one only when it is complete: a failure of
//   any step keeps the older file, opens nothing, says why in a message and
//   answers false.
// A quit signal (the services unattended) ends a run between two bands:
//   nothing is handed to the printer, a PDF or a print into a file is not written
//   (an older file stays as it was, nothing beside it), and the error output
//   says so. A PDF whose
//   last band was laid out before is written whole and kept, not opened.
//
// Answers: false when a per-animal command finds no animal, or when the PDF
// file could not be written; true otherwise (also when the user cancelled or
// nothing was found). A database error while the rows are selected goes on
// to the caller (and so to the bug reporter).

#include "db/Database.h"
#include "dialogs/ReportPrinter.h"

#include <QString>

#include <functional>
#include <memory>

class App;
class AppCore;
class DialogFactory;
class PrintDialogs;
class Report;
class Services;

namespace ReportCommands {

enum class Output { Print, Pdf };

// What the commands work with, as their caller holds it at the moment of the
// call: the application (its connection, held busy from the rows' selection
// to the report's last page, so that sleep leaves it open and no restore
// replaces it, and the shelter's values the reports print), the services
// (messages, the beep, the opened PDF file, the report's date), the filter
// dialogs and the printer's dialogs.
struct Tools {
    // The application's own, as installed now.
    Tools(App& app); // NOLINT(google-explicit-constructor): the menu commands pass the application
    Tools(AppCore& core, Services& services, DialogFactory& dialogs, PrintDialogs& printDialogs)
        : core(core), services(services), dialogs(dialogs), printDialogs(printDialogs) {}

    AppCore& core;
    Services& services;
    DialogFactory& dialogs;
    PrintDialogs& printDialogs;
};

struct Command {
    enum class Rows {
        PetFilter,    // the animal filter's list statement
        PeopleFilter, // the people filter's list statement
        Fixed,        // `query`, run without a value
        AnimalRecord, // `query` with `pet`, the GUID of the animal the caller names
    };
    // Makes the report (its constructor lays it out) before the rows are found.
    std::function<std::unique_ptr<Report>()> report;
    Rows rows = Rows::Fixed;
    // Fixed and AnimalRecord: a prepared, bound statement (ReportStore);
    // `pet` is the current animal's GUID (empty for Fixed).
    std::function<std::unique_ptr<Statement>(Database& db, const QString& pet)> query;
    // AnimalRecord: the animal's GUID (the menu commands pass the animal
    // shown in the main window); without one the command answers false.
    QString pet;
    // The menu text, in the interface language of the moment, that names the
    // PDF file.
    std::function<QString()> title;
};

// Runs `command` to the printer or into its PDF file.
bool run(const Tools& tools, const Command& command, Output output);

// The list reports' commands (the Pets and People menus' Print and PDF items).
bool PetList(const Tools& tools, Output output);
bool Intake(const Tools& tools, Output output);
bool Rehome(const Tools& tools, Output output);
bool PeopleList(const Tools& tools, Output output);

// The reports of the animal `pet` (the Pets menu's Print and PDF items pass
// the animal shown in the main window): its data sheet, treatments,
// medications, tests and diary.
bool PetData(const Tools& tools, Output output, const QString& pet);
bool PetTreatment(const Tools& tools, Output output, const QString& pet);
bool PetMedic(const Tools& tools, Output output, const QString& pet);
bool PetTest(const Tools& tools, Output output, const QString& pet);
bool PetDiary(const Tools& tools, Output output, const QString& pet);

// Prints `rows` that a caller holds (at least one) as `report` through the
// database of `core`: the print dialog of `printDialogs`, then the run; a
// failure is told through `services`. False when the dialog was cancelled or
// the run failed.
bool printRows(AppCore& core, Services& services, PrintDialogs& printDialogs,
               std::unique_ptr<Report> report, const RowSet& rows);

// For tests: called after each finished page (its number) of every run of
// the commands, as the report's PageDone. The program sets none.
using PageHook = std::function<void(int page)>;
void setPageHook(PageHook hook);

// The PDF file a command writes: "<title>.pdf" made a safe file name, in the
// Documents folder (made when missing). Empty, with `reason`, when there is
// no Documents folder to be had.
QString pdfPath(const QString& title, QString* reason = nullptr);

} // namespace ReportCommands
