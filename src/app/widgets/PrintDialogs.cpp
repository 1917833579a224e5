#include "app/widgets/PrintDialogs.h"

#include "base/Services.h"

#include <QDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace {

PrintDialogs*& slot() {
    static PrintDialogs* dialogs = nullptr;
    return dialogs;
}

// Whether nobody is there to answer: a quit signal has come (the services
// unattended). No dialog opens then, and one that returns counts as
// cancelled whatever it answered: the signal closes the dialog's front
// window, and Qt's print dialog goes on printing when its question about
// replacing the file is closed unanswered.
bool unattended() {
    return Services::installed().unattended();
}

// Passes each call on to the dialogs installed at that moment.
class InstalledDialogs final : public PrintDialogs {
public:
    bool print(QPrinter& printer) override {
        return !unattended() && PrintDialogs::get().print(printer) && !unattended();
    }
    bool pageSetup(QPrinter& printer) override {
        return !unattended() && PrintDialogs::get().pageSetup(printer) && !unattended();
    }
};

} // namespace

bool PrintDialogs::print(QPrinter& printer) {
    QPrintDialog dialog(&printer);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    return dialog.exec() == QDialog::Accepted;
}

bool PrintDialogs::pageSetup(QPrinter& printer) {
    QPageSetupDialog dialog(&printer);
    dialog.setObjectName(QStringLiteral("PageSetupDialog"));
    return dialog.exec() == QDialog::Accepted;
}

PrintDialogs& PrintDialogs::get() {
    static PrintDialogs own;
    PrintDialogs* dialogs = slot();
    return dialogs ? *dialogs : own;
}

PrintDialogs* PrintDialogs::install(PrintDialogs* dialogs) {
    PrintDialogs* previous = slot();
    slot() = dialogs;
    return previous;
}

PrintDialogs& PrintDialogs::installed() {
    static InstalledDialogs forwarder;
    return forwarder;
}
