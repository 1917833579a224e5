#include "dialogs/ReportPrinter.h"

#include "app/Services.h"
#include "dialogs/DialogFactory.h"
#include "reports/IntakeReport.h"
#include "reports/MedicTodayReport.h"
#include "reports/MedicWeekReport.h"
#include "reports/RehomeReport.h"
#include "reports/widgets/ReportCommands.h"
#include "text/strings/UsersStrings.h"

namespace {

ReportPrinter*& installed() {
    static ReportPrinter* printer = nullptr;
    return printer;
}

} // namespace

ReportPrinter& ReportPrinter::get() {
    static ReportPrinter own;
    ReportPrinter* printer = installed();
    return printer ? *printer : own;
}

ReportPrinter* ReportPrinter::install(ReportPrinter* printer) {
    ReportPrinter* previous = installed();
    installed() = printer;
    return previous;
}

// One line per report.
bool ReportPrinter::printRows(Kind kind, const RowSet& rows) {
    switch (kind) {
    case Kind::IntakeReport:
        return ReportCommands::printRows(std::make_unique<IntakeReport>(), rows);

    case Kind::RehomeReport:
        return ReportCommands::printRows(std::make_unique<RehomeReport>(), rows);

    case Kind::MedicTodayReport:
        return ReportCommands::printRows(std::make_unique<MedicTodayReport>(), rows);

    case Kind::MedicWeekReport:
        return ReportCommands::printRows(std::make_unique<MedicWeekReport>(), rows);

    case Kind::ListPrinter:
        break;
    }
    Services::get().beep();
    return false;
}

bool ReportPrinter::printList(myListBox& list) {
    // One list printer for the whole program: the toolbars' Print segments
    // reach it through the dialog factory, and so does this.
    DialogFactory::get().printList(list);
    return true;
}

void ReportPrinter::nothingToPrint() {
    Services& services = Services::get();
    services.beep();
    services.message(Strings::kWarning_PrintEmpty());
}
