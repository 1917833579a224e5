/*
 * Turns selected rows into one of four report objects and hands it to ReportCommands, or passes a
 * list on to the dialog factory. Both paths go through core(), which throws for a printer made
 * with the protected default constructor, so a double must override whatever it is asked to print.
 * The static methods forward to InstalledInstance, which keeps the current printer.
 */
#include "dialogs/ReportPrinter.h"

#include "app/AppCore.h"
#include "app/InstalledInstance.h"
#include "base/Services.h"
#include "dialogs/DialogFactory.h"
#include "reports/IntakeReport.h"
#include "reports/MedicTodayReport.h"
#include "reports/MedicWeekReport.h"
#include "reports/RehomeReport.h"
#include "reports/widgets/ReportCommands.h"
#include "text/strings/UsersStrings.h"

#include <type_traits>

ReportPrinter& ReportPrinter::get() {
    return InstalledInstance<ReportPrinter>::get("there is no report printer");
}

void ReportPrinter::setProgramOwn(ReportPrinter* printer) {
    InstalledInstance<ReportPrinter>::setProgramOwn(printer);
}

AppCore& ReportPrinter::core() const {
    if (!mCore)
        throw NilObjectError("this report printer prints nothing itself");
    return *mCore;
}

ReportPrinter* ReportPrinter::install(ReportPrinter* printer) {
    return InstalledInstance<ReportPrinter>::install(printer);
}

// One line per report.
bool ReportPrinter::printRows(Kind kind, const RowSet& rows) {
    // The type_identity argument only carries the report class into the lambda. A further report
    // needs its own Kind and case, and a constructor that takes a ReportSource.
    const auto print = [this, &rows]<typename R>(std::type_identity<R>) {
        AppCore& app = core();
        return ReportCommands::printRows(app, *mServices, *mPrintDialogs,
                                         std::make_unique<R>(ReportSource(app, app)), rows);
    };
    switch (kind) {
    case Kind::IntakeReport:
        return print(std::type_identity<IntakeReport>());

    case Kind::RehomeReport:
        return print(std::type_identity<RehomeReport>());

    case Kind::MedicTodayReport:
        return print(std::type_identity<MedicTodayReport>());

    case Kind::MedicWeekReport:
        return print(std::type_identity<MedicWeekReport>());

    case Kind::ListPrinter:
        break;
    }
    // Comes before the beep because mServices is null in a double; core() throws there first.
    core(); // only the program's printer prints
    mServices->beep();
    return false;
}

bool ReportPrinter::printList(myListBox& list) {
    // One list printer for the whole program: the toolbars' Print segments
    // reach it through the dialog factory, and so does this.
    core();
    mDialogs->printList(list);
    // Says only that the list was handed over; no outcome of the printing is looked at.
    return true;
}

void ReportPrinter::nothingToPrint(Services& services) {
    services.beep();
    services.message(Strings::kWarning_PrintEmpty());
}
