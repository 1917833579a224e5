// The program as main() runs it (App::run: the program's own services),
// played by a driver to a print into a file when a quit signal comes: once
// its main window has opened, the driver starts the print, its print dialog
// answered with "Print to File" into `output`, and sends the signal
// `signal` to its own process as the print's page `moment` is done,
// printing "signalled" then.
//
//   print_file_quit_driver <work> <signal> <moment> <output> <scratch>
//   <work>:    print (Pets > Print > Intake list, through the report
//              printer), list (the animal list as shown, through its Print
//              segment's list printer), viewer (the PDF viewer's Print on a
//              PDF of kViewerPages pages the driver makes in `scratch`)
//   <moment>:  the page (from 1) whose end sends the signal; 0: none while
//              printing, the signal once the print has returned
//   <scratch>: a folder of the suite's, which the suite removes: nothing of
//              the driver's own stays behind a run that ends by its
//              deadline or a kill
//
// Every page done prints "page: <n>", and the print's return "returned".

#include "Driver.h"
#include "FakePrintDialogs.h"
#include "PrintWorks.h"

#include "app/widgets/App.h"
#include "app/widgets/PrintDialogs.h"
#include "app/widgets/PrintTarget.h"
#include "app/widgets/myListBox.h"
#include "base/Services.h"
#include "dialogs/DialogFactory.h"
#include "mainwindow/MainWindow.h"
#include "pdf/widgets/PDFViewer.h"

#include <QDir>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>

namespace {

// The viewer's PDF: small pages, so that each renders quickly.
constexpr int kViewerPages = 600;

int gMoment = 0;

using Driver::fail;
using Driver::say;
using Driver::signalOnce;

// The print has returned: without a moment, the signal comes now.
void returned() {
    say(QStringLiteral("returned"));
    if (gMoment == 0)
        signalOnce();
}

void start(MainWindow& window, const QString& work, const QString& scratch) {
    if (work == QLatin1String("print")) {
        QTimer::singleShot(0, app(), [] {
            app()->_PetPrintIntake_Action();
            returned();
        });
    } else if (work == QLatin1String("list")) {
        myListBox* list = &PrintWorks::animalList(window);
        QTimer::singleShot(0, &window, [list] {
            DialogFactory::get().printList(*list);
            returned();
        });
    } else if (work == QLatin1String("viewer")) {
        PDFViewer* viewer = &PrintWorks::viewer(scratch, kViewerPages);
        QTimer::singleShot(0, viewer, [viewer] {
            viewer->PrintButton->click();
            returned();
        });
    } else {
        fail("no such work");
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 6)
        fail("usage: print_file_quit_driver <work> <signal> <moment> <output> <scratch>");
    const QString work = QString::fromLocal8Bit(argv[1]);
    Driver::setQuitSignal(std::atoi(argv[2]));
    gMoment = std::atoi(argv[3]);
    const QString output = QString::fromLocal8Bit(argv[4]);
    const QString scratch = QString::fromLocal8Bit(argv[5]);
    return App::run(argc, argv, [&](MainWindow& window) {
        Driver::quitAtEndOfInput();
        static FakePrintDialogs dialogs;
        dialogs.output = output;
        PrintTarget::setPageHook([](int page) {
            say(QStringLiteral("page: %1").arg(page));
            if (page == gMoment)
                signalOnce();
        });
        start(window, work, scratch);
    });
}
