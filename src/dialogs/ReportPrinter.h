#pragma once

// The one way the pages print: the list reports over rows they selected, and
// a list as it is shown. It sits beside the dialog factory and is replaced the
// same way: tests install a double that records what was printed.
//
// The callers select the rows first and print nothing when there are none
// (they beep and show Strings::kWarning_PrintEmpty); a report is handed at
// least one row. Printing itself (the print dialog, the run over the rows,
// the pages) belongs to the report: a cancelled print dialog or a run that
// fails prints nothing and shows nothing.

#include "db/Database.h"

class AppCore;
class DialogFactory;
class PrintDialogs;
class Services;
class myListBox;

class ReportPrinter {
public:
    enum class Kind {
        MedicTodayReport, // a medication schedule: today's, or the week's of one kind
        MedicWeekReport,  // the week's medication schedule of all animals
        IntakeReport,     // a list of intakes
        RehomeReport,     // a list of rehomings
        ListPrinter,      // qvListboxPrinter: a list as shown, fitted to the page width
    };

    // The program's printer: the reports read through `core` (its database,
    // held busy while they print, and the shelter's values), ask and tell
    // through `services` and `printDialogs`; a list is printed by the list
    // printer of `dialogs`.
    ReportPrinter(AppCore& core, Services& services, PrintDialogs& printDialogs,
                  DialogFactory& dialogs)
        : mCore(&core), mServices(&services), mPrintDialogs(&printDialogs), mDialogs(&dialogs) {}
    virtual ~ReportPrinter() = default;
    ReportPrinter(const ReportPrinter&) = delete;
    ReportPrinter& operator=(const ReportPrinter&) = delete;

    // Prints `rows` as the report `kind` (not ListPrinter: that one beeps and
    // answers false). The report reads its columns by name.
    virtual bool printRows(Kind kind, const RowSet& rows);
    // Prints `list` as shown: its headings and rows in their current order and
    // widths, scaled to the page width.
    virtual bool printList(myListBox& list);

    // What a print command does when its selection holds no row: the beep and
    // Strings::kWarning_PrintEmpty, through `services`.
    static void nothingToPrint(Services& services);

    // The installed printer; the program's own until another is installed.
    // Raises NilObjectError when there is neither.
    static ReportPrinter& get();
    // Installs `printer` (not owned) and answers the one it replaces; nullptr
    // brings back the program's own.
    static ReportPrinter* install(ReportPrinter* printer);
    // The application's own printer (not owned; nullptr: none any more).
    static void setProgramOwn(ReportPrinter* printer);

protected:
    // A double that replaces the printing.
    ReportPrinter() = default;

private:
    AppCore& core() const;

    AppCore* mCore = nullptr;
    Services* mServices = nullptr;
    PrintDialogs* mPrintDialogs = nullptr;
    DialogFactory* mDialogs = nullptr;
};
