#include "app/widgets/PrintDialogs.h"

#include <QDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace {

PrintDialogs*& slot() {
    static PrintDialogs* dialogs = nullptr;
    return dialogs;
}

// Passes each call on to the dialogs installed at that moment.
class InstalledDialogs final : public PrintDialogs {
public:
    bool print(QPrinter& printer) override { return PrintDialogs::get().print(printer); }
    bool pageSetup(QPrinter& printer) override { return PrintDialogs::get().pageSetup(printer); }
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
