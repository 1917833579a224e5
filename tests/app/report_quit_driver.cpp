// The program as main() runs it (App::run: the program's own services, as
// for a person), played by a driver to a report under way when a quit
// signal comes: once its main window has opened, the driver starts the work
// and sends the signal `signal` to its own process at the moment the test
// chose, printing "signalled" then.
//
//   report_quit_driver <work> <signal> <moment>
//   <work>:   pdf (Pets > PDF > Intake list, into Documents), print (Pets >
//             Print > Intake list), list (the animal list as shown, through
//             its Print segment's list printer)
//   <moment>: pdf: the signal as the report's page `moment` (from 1) is
//             done, or with 0 as its last page is done; print and list: as
//             the print's page `moment` is done
//
// For pdf the driver first counts the report's pages into a scratch file
// and prints "pages: <n>". A printout goes to a printer that prints nothing
// (PrinterDouble.h): a page begun on it prints "printer page: <n>", and a
// document handed to it (RecordedHandovers.h) "handed over: <pages>".
// Whatever the program hands to the system to open (a file, a link) is
// printed as "opened: <url>" instead of being opened. Each page waits a
// little, so that the work takes seconds.

#include "Driver.h"
#include "FakePrintDialogs.h"
#include "PrinterDouble.h"
#include "RecordedHandovers.h"

#include "app/widgets/App.h"
#include "app/widgets/PrintTarget.h"
#include "app/widgets/myListBox.h"
#include "db/ReportStore.h"
#include "dialogs/DialogFactory.h"
#include "mainwindow/MainWindow.h"
#include "pdf/MyDynaPDFMBS.h"
#include "reports/IntakeReport.h"
#include "reports/ReportSource.h"
#include "reports/widgets/ReportCommands.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using namespace std::chrono_literals;

// What each page waits.
constexpr auto kPage = 50ms;

using Driver::fail;
using Driver::say;
using Driver::signalOnce;

// The intake list's pages, as the PDF command writes them.
int intakePages() {
    IntakeReport report(ReportSource(*app(), *app()));
    StatementRows rows(ReportStore(app()->DB()).intakeList());
    const QTemporaryDir scratch;
    MyDynaPDFMBS pdf(app()->services());
    if (!pdf.CreateNewPDF(QDir(scratch.path()).filePath(QStringLiteral("pages.pdf"))) ||
        !pdf.Append())
        fail("no scratch file");
    report.Clock = &app()->services();
    return report.Run(rows, *pdf.PageGraphics()).pages; // the file is dropped
}

void runPdf(int moment) {
    const int pages = intakePages();
    say(QStringLiteral("pages: %1").arg(pages));
    if (moment >= pages)
        fail("the list has fewer pages than the moment chosen");
    const int at = moment == 0 ? pages : moment;
    ReportCommands::setPageHook([at](int page) {
        std::this_thread::sleep_for(kPage);
        if (page == at)
            signalOnce();
    });
    QTimer::singleShot(0, app(), [] { app()->_PetPDFIntake_Action(); });
}

void runPrint(MainWindow& window, const QString& work, int moment) {
    static FakePrintDialogs dialogs;
    static PrinterDouble job;
    dialogs.printerDouble = &job;
    static RecordedHandovers handovers;
    handovers.onHanded = [](const RecordedHandovers::Handed& handed) {
        say(QStringLiteral("handed over: %1").arg(handed.pages()));
    };
    job.onNewPage = [](int page) { say(QStringLiteral("printer page: %1").arg(page)); };
    PrintTarget::setPageHook([moment](int page) {
        std::this_thread::sleep_for(kPage);
        if (page == moment)
            signalOnce();
    });
    if (work == QLatin1String("print")) {
        QTimer::singleShot(0, app(), [] { app()->_PetPrintIntake_Action(); });
        return;
    }
    window.DoPanel_PetList();
    auto* list = window.findChild<myListBox*>(QStringLiteral("lb_Pet"));
    if (!list || list->RowCount() == 0)
        fail("no animals listed in lb_Pet");
    QTimer::singleShot(0, &window, [list] { DialogFactory::get().printList(*list); });
}

} // namespace

int main(int argc, char** argv) {
    const QString work = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (argc > 2)
        Driver::setQuitSignal(std::atoi(argv[2]));
    const int moment = argc > 3 ? std::atoi(argv[3]) : 0;
    return App::run(argc, argv, [&](MainWindow& window) {
        Driver::quitAtEndOfInput();
        (new Driver::Opened)->setParent(&window);
        if (work == QLatin1String("pdf"))
            runPdf(moment);
        else if (work == QLatin1String("print") || work == QLatin1String("list"))
            runPrint(window, work, moment);
        else
            fail("no such work");
    });
}
