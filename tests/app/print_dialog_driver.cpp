// The program as main() runs it (App::run: the program's own services and
// Qt's own print dialog, as for a person), played by a driver to a quit
// signal while the print dialog asks whether to replace a file: once the
// main window has opened, the driver starts the print, confirms the page
// setup where one is asked, aims the print dialog with its own controls at
// "Print to File (PDF)" and the file `file`, and presses Print. When the
// dialog's question stands over it (a QMessageBox whose window is the print
// dialog), the driver prints "question: <its text>", sends the signal
// `signal` to its own process, as the session or a terminal would, and
// prints "signalled".
//
//   print_dialog_driver <work> <signal> <file> [pdf]
//   <work>: report (Pets > Print > Intake list), list (the animal list as
//           shown, through its Print segment's list printer), viewer (the
//           PDF `pdf` in the program's viewer, its Print button)
//
// Whatever the program hands to the system to open is printed as "opened:
// <url>" instead of being opened.

#include "Driver.h"

#include "app/widgets/App.h"
#include "app/widgets/myListBox.h"
#include "dialogs/DialogFactory.h"
#include "mainwindow/MainWindow.h"
#include "pdf/widgets/PDFViewer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>

namespace {

using Driver::fail;
using Driver::say;

// Presses a dialog's button later, from the event loop, so that whatever
// the press opens (the print dialog after the page setup, the question
// after Print) waits in its own loop and not inside the driver's step.
void pressLater(QAbstractButton* button) {
    QTimer::singleShot(0, button, [button] { button->click(); });
}

QAbstractButton* okButton(QDialog& dialog) {
    for (auto* buttons : dialog.findChildren<QDialogButtonBox*>())
        if (QAbstractButton* ok = buttons->button(QDialogButtonBox::Ok); ok && ok->isVisible())
            return ok;
    fail(QStringLiteral("no OK button in ") +
         QString::fromLatin1(dialog.metaObject()->className()));
}

// Looks at the front window every few milliseconds and plays the dialogs
// as a person would.
class Player final : public QObject {
public:
    explicit Player(QString file) : mFile(std::move(file)) {
        mTimer.setInterval(20);
        QObject::connect(&mTimer, &QTimer::timeout, this, [this] { step(); });
        mTimer.start();
    }

private:
    void step() {
        QWidget* front = QApplication::activeModalWidget();
        if (!front)
            return;
        if (auto* setup = qobject_cast<QPageSetupDialog*>(front); setup && setup != mSetup) {
            mSetup = setup;
            say(QStringLiteral("page setup"));
            pressLater(okButton(*setup));
        } else if (auto* dialog = qobject_cast<QPrintDialog*>(front); dialog && dialog != mDialog) {
            mDialog = dialog;
            aim(*dialog);
        } else if (auto* question = qobject_cast<QMessageBox*>(front);
                   question && mDialog && question->parentWidget() &&
                   question->parentWidget()->window() == mDialog) {
            mTimer.stop();
            say(QStringLiteral("question: ") + question->text().simplified());
            Driver::signalOnce();
        }
    }

    // The print dialog's own controls: the printer "Print to File (PDF)",
    // the file name, then Print.
    void aim(QPrintDialog& dialog) {
        auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
        if (!printers || !name)
            fail(QStringLiteral("the print dialog has no printers or file name"));
        int toFile = -1;
        for (int item = 0; item < printers->count(); ++item)
            if (printers->itemText(item).contains(QLatin1String("PDF")))
                toFile = item;
        if (toFile < 0)
            fail(QStringLiteral("no Print to File in the print dialog"));
        printers->setCurrentIndex(toFile);
        if (!name->isEnabled())
            fail(QStringLiteral("the file name is not open for input"));
        name->setText(mFile);
        say(QStringLiteral("aimed: ") + printers->currentText() + QStringLiteral(", ") +
            name->text());
        pressLater(okButton(dialog));
    }

    QTimer mTimer;
    QString mFile;
    QPointer<QPageSetupDialog> mSetup;
    QPointer<QPrintDialog> mDialog;
};

void start(MainWindow& window, const QString& work, const QString& pdf) {
    if (work == QLatin1String("report")) {
        QTimer::singleShot(0, app(), [] { app()->_PetPrintIntake_Action(); });
    } else if (work == QLatin1String("list")) {
        window.DoPanel_PetList();
        auto* list = window.findChild<myListBox*>(QStringLiteral("lb_Pet"));
        if (!list || list->RowCount() == 0)
            fail(QStringLiteral("no animals listed in lb_Pet"));
        QTimer::singleShot(0, &window, [list] { DialogFactory::get().printList(*list); });
    } else if (work == QLatin1String("viewer")) {
        QTimer::singleShot(0, &window, [pdf] {
            DialogFactory::get().viewPdf(pdf);
            for (QWidget* shown : QApplication::topLevelWidgets())
                if (auto* viewer = qobject_cast<PDFViewer*>(shown)) {
                    pressLater(viewer->PrintButton);
                    return;
                }
            fail(QStringLiteral("no viewer for ") + pdf);
        });
    } else {
        fail(QStringLiteral("no such work: ") + work);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4)
        fail(QStringLiteral("print_dialog_driver <work> <signal> <file> [pdf]"));
    const QString work = QString::fromLocal8Bit(argv[1]);
    Driver::setQuitSignal(std::atoi(argv[2]));
    const QString file = QString::fromLocal8Bit(argv[3]);
    const QString pdf = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
    return App::run(argc, argv, [&](MainWindow& window) {
        Driver::quitAtEndOfInput();
        (new Driver::Opened)->setParent(&window);
        (new Player(file))->setParent(&window);
        start(window, work, pdf);
    });
}
