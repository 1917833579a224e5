// The program as main() runs it (App::run: the program's own services),
// played by a driver to a print onto a printer, a CUPS queue of the test's
// server (CUPS_SERVER): once its main window has opened, the driver starts
// the print, its print dialog answered with `queue` and the choices given,
// and sends the signal `signal` to its own process as the print's page
// `moment` is done, printing "signalled" then.
//
//   print_queue_driver <work> <signal> <moment> <queue> [choice ...]
//   <work>:   print (Pets > Print > Intake list, through the report
//             printer), list (the animal list as shown, through its Print
//             segment's list printer), viewer (the PDF viewer's Print on a
//             PDF of kViewerPages pages the driver makes)
//   <moment>: the page (from 1) whose end sends the signal; 0: none while
//             printing, the signal once the print has returned or as a
//             message box opens (which the signal closes, its text going to
//             the error output)
//   <choice>: the dialog's: copies=<n>, collate=yes|no, landscape, letter
//             (the page size; A4 without it), grayscale; or dialog: the
//             program's own print dialog (Qt's) instead, played as a person
//             would: opened on `queue`, its options shown, then Print; with
//             range=from (Pages from 2 to 3 set in its page controls first,
//             shown or not), and shot=<file> (its picture, the options
//             shown, into <file>);
//             and what goes wrong: throw (the page `moment` raises an
//             error, the signal comes once the print has returned), remove
//             (the queue is removed as the dialog closes), unreachable (the
//             print service is gone as the dialog closes: the program's
//             CUPS is pointed at <home>/nobody.sock, which nobody serves),
//             write, sync (that step of the program's files fails from the
//             dialog's close on)
//
// Every page done prints "page: <n>", the print's return "returned", an
// error that reached the driver "error: <what>", a message box "box"; the
// program's print dialog "pages: <the objectNames of the controls of its
// page range group on view>" and "chosen: <the one chosen>".

#include "Driver.h"
#include "Patience.h"
#include "PrintWorks.h"

#include "app/widgets/App.h"
#include "app/widgets/PrintDialogs.h"
#include "app/widgets/PrintTarget.h"
#include "app/widgets/myListBox.h"
#include "base/SafeFiles.h"
#include "base/Services.h"
#include "dialogs/DialogFactory.h"
#include "mainwindow/MainWindow.h"
#include "pdf/widgets/PDFViewer.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QMessageBox>
#include <QPageSize>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <cups/cups.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace {

constexpr int kViewerPages = 60;

int gMoment = 0;
bool gThrow = false;

using Driver::fail;
using Driver::say;
using Driver::signalOnce;

template <class Child> Child& child(QWidget& within, const char* name) {
    auto* found = within.findChild<Child*>(QString::fromLatin1(name));
    if (!found)
        fail(QStringLiteral("the print dialog has no ") + QString::fromLatin1(name));
    return *found;
}

// Plays Qt's print dialog as a person would once it is the front window:
// shows its options, says what its page range group offers, sets a range
// where asked, and presses Print (later, from the event loop, so that the
// print runs in the dialog's own loop's caller and not inside this step).
class DialogPlayer final : public QObject {
public:
    DialogPlayer() {
        mTimer.setInterval(20);
        QObject::connect(&mTimer, &QTimer::timeout, this, [this] { step(); });
        mTimer.start();
    }

    QString range; // "from" or none
    QString shot;  // where its picture goes; none when empty

private:
    void step() {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == mDialog)
            return;
        mDialog = dialog;
        auto& buttons = *dialog->findChild<QDialogButtonBox*>();
        QAbstractButton* print = buttons.button(QDialogButtonBox::Ok);
        QAbstractButton* options = nullptr;
        for (QAbstractButton* button : buttons.buttons())
            if (buttons.buttonRole(button) == QDialogButtonBox::ResetRole)
                options = button;
        if (!print || !options)
            fail("the print dialog has no Print or no Options button");
        options->click();
        QTimer::singleShot(0, dialog, [this, dialog, print] {
            look(*dialog);
            QTimer::singleShot(0, print, [print] { print->click(); });
        });
    }

    void look(QPrintDialog& dialog) {
        auto& group = child<QGroupBox>(dialog, "gbPrintRange");
        if (!group.isVisible())
            fail("the print dialog's page range group is not in view");
        QStringList shown;
        QStringList chosen;
        for (QWidget* control : group.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (control->isVisible())
                shown.append(control->objectName());
            if (auto* radio = qobject_cast<QRadioButton*>(control); radio && radio->isChecked())
                chosen.append(radio->objectName());
        }
        say(QStringLiteral("pages: ") + shown.join(QLatin1Char(' ')));
        say(QStringLiteral("chosen: ") + chosen.join(QLatin1Char(' ')));
        if (!shot.isEmpty() && !dialog.grab().save(shot))
            fail(QStringLiteral("the dialog's picture could not be saved as ") + shot);
        if (range == QLatin1String("from")) {
            child<QRadioButton>(group, "printRange").setChecked(true);
            child<QSpinBox>(group, "from").setValue(2);
            child<QSpinBox>(group, "to").setValue(3);
        }
    }

    QTimer mTimer;
    QPointer<QPrintDialog> mDialog;
};

// The print dialog: the queue and the choices, as a person would set them.
class QueueDialogs final : public PrintDialogs {
public:
    QueueDialogs() : mPrevious(PrintDialogs::install(this)) {}
    ~QueueDialogs() override { PrintDialogs::install(mPrevious); }

    bool print(QPrinter& printer) override {
        bool printing = true;
        if (ownDialog) {
            // The program's own dialog, opened on the queue.
            printer.setPrinterName(queue);
            printing = PrintDialogs::print(printer);
            if (printing && (printer.printerName() != queue || !printer.outputFileName().isEmpty()))
                fail("the print dialog did not print onto the queue");
        } else {
            printer.setOutputFileName({});
            printer.setPrinterName(queue);
            if (printer.printerName() != queue)
                fail("the dialog's queue is not known");
            printer.setPageSize(QPageSize(letter ? QPageSize::Letter : QPageSize::A4));
            printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
            printer.setCopyCount(copies);
            printer.setCollateCopies(collate);
            printer.setColorMode(grayscale ? QPrinter::GrayScale : QPrinter::Color);
        }
        if (remove) {
            QProcess lpadmin;
            lpadmin.start(QStringLiteral("/usr/sbin/lpadmin"), {QStringLiteral("-x"), queue});
            if (!Patience::ended(lpadmin, "lpadmin -x " + queue.toLocal8Bit(), __FILE__,
                                 __LINE__)) {
                lpadmin.kill();
                lpadmin.waitForFinished(-1); // killed, it ends: no bound needed
                fail("the queue's removal never ended");
            }
            if (lpadmin.exitStatus() != QProcess::NormalExit || lpadmin.exitCode() != 0)
                fail("the queue could not be removed");
        }
        if (unreachable)
            cupsSetServer(qPrintable(QDir::home().filePath(QStringLiteral("nobody.sock"))));
        if (fileFault != 0) {
            const SafeFiles::AtomicFile::Step failing = fileStep;
            const int error = fileFault;
            SafeFiles::AtomicFile::setFaultHook(
                [failing, error](SafeFiles::AtomicFile::Step step, const QString&) {
                    return step == failing ? error : 0;
                });
        }
        return printing;
    }
    bool pageSetup(QPrinter&) override { return true; }

    bool ownDialog = false; // the program's own, played by a DialogPlayer
    QString range;          // the DialogPlayer's
    QString shot;
    QString queue;
    int copies = 1;
    bool collate = true;
    bool landscape = false;
    bool letter = false;
    bool grayscale = false;
    bool remove = false;
    bool unreachable = false;
    int fileFault = 0;
    SafeFiles::AtomicFile::Step fileStep = SafeFiles::AtomicFile::Step::Write;

private:
    PrintDialogs* mPrevious;
};

// The print, its error (if one reaches the driver) and its return.
void printing(const std::function<void()>& print) {
    try {
        print();
    } catch (const std::exception& error) {
        say(QStringLiteral("error: ") + QString::fromUtf8(error.what()));
    }
    say(QStringLiteral("returned"));
    if (gMoment == 0 || gThrow)
        signalOnce();
}

void start(MainWindow& window, const QString& work) {
    if (work == QLatin1String("print")) {
        QTimer::singleShot(0, app(), [] { printing([] { app()->_PetPrintIntake_Action(); }); });
    } else if (work == QLatin1String("list")) {
        myListBox* list = &PrintWorks::animalList(window);
        QTimer::singleShot(0, &window,
                           [list] { printing([list] { DialogFactory::get().printList(*list); }); });
    } else if (work == QLatin1String("viewer")) {
        static QTemporaryDir scratch(QDir::home().filePath(QStringLiteral("viewer-XXXXXX")));
        PDFViewer* viewer = &PrintWorks::viewer(scratch.path(), kViewerPages);
        QTimer::singleShot(0, viewer, [viewer] { printing([viewer] { viewer->PrintMac(true); }); });
    } else {
        fail("no such work");
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5)
        fail("usage: print_queue_driver <work> <signal> <moment> <queue> [choice ...]");
    const QString work = QString::fromLocal8Bit(argv[1]);
    Driver::setQuitSignal(std::atoi(argv[2]));
    gMoment = std::atoi(argv[3]);
    static QueueDialogs dialogs;
    dialogs.queue = QString::fromLocal8Bit(argv[4]);
    for (int index = 5; index < argc; ++index) {
        const QString choice = QString::fromLocal8Bit(argv[index]);
        if (choice.startsWith(QLatin1String("copies=")))
            dialogs.copies = choice.mid(7).toInt();
        else if (choice == QLatin1String("collate=no"))
            dialogs.collate = false;
        else if (choice == QLatin1String("collate=yes"))
            dialogs.collate = true;
        else if (choice == QLatin1String("landscape"))
            dialogs.landscape = true;
        else if (choice == QLatin1String("letter"))
            dialogs.letter = true;
        else if (choice == QLatin1String("grayscale"))
            dialogs.grayscale = true;
        else if (choice == QLatin1String("throw"))
            gThrow = true;
        else if (choice == QLatin1String("remove"))
            dialogs.remove = true;
        else if (choice == QLatin1String("unreachable"))
            dialogs.unreachable = true;
        else if (choice == QLatin1String("dialog"))
            dialogs.ownDialog = true;
        else if (choice.startsWith(QLatin1String("range=")))
            dialogs.range = choice.mid(6);
        else if (choice.startsWith(QLatin1String("shot=")))
            dialogs.shot = choice.mid(5);
        else if (choice == QLatin1String("write")) {
            dialogs.fileFault = ENOSPC;
            dialogs.fileStep = SafeFiles::AtomicFile::Step::Write;
        } else if (choice == QLatin1String("sync")) {
            dialogs.fileFault = EIO;
            dialogs.fileStep = SafeFiles::AtomicFile::Step::Sync;
        } else
            fail("no such choice");
    }
    return App::run(argc, argv, [&](MainWindow& window) {
        Driver::quitAtEndOfInput();
        PrintTarget::setPageHook([](int page) {
            say(QStringLiteral("page: %1").arg(page));
            if (page != gMoment)
                return;
            if (gThrow)
                throw std::runtime_error("broken off");
            signalOnce();
        });
        // A message box (a failure told): the signal closes it.
        static QTimer boxes;
        QObject::connect(&boxes, &QTimer::timeout, [] {
            if (gMoment == 0 && qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                say(QStringLiteral("box"));
                signalOnce();
            }
        });
        boxes.start(20);
        if (dialogs.ownDialog) {
            auto* player = new DialogPlayer;
            player->range = dialogs.range;
            player->shot = dialogs.shot;
            player->setParent(&window);
        }
        start(window, work);
    });
}
