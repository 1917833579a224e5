#include "app/widgets/PrintDialogs.h"

#include <QDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace {

PrintDialogs*& installed() {
    static PrintDialogs* dialogs = nullptr;
    return dialogs;
}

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
    PrintDialogs* dialogs = installed();
    return dialogs ? *dialogs : own;
}

PrintDialogs* PrintDialogs::install(PrintDialogs* dialogs) {
    PrintDialogs* previous = installed();
    installed() = dialogs;
    return previous;
}
