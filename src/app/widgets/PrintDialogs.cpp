#include "app/widgets/PrintDialogs.h"

#include "base/Guard.h"
#include "base/Services.h"

#include <QDialog>
#include <QGroupBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>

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

// Qt's print dialog offering every page and no choice of them: each way
// the program prints draws every page. Without the page range among its
// options Qt still shows "Pages from … to" and, with CUPS, the server's own
// "Pages" field, and hands what they hold to CUPS as the job's page ranges;
// it shows them again each time it is shown (and setMinMax would turn the
// option back on: neither it nor setFromTo is called). So they are hidden
// as it shows: of its range group "Print all" stays, chosen, and the page
// set (odd or even pages) beside it.
class EveryPageDialog final : public QPrintDialog {
public:
    explicit EveryPageDialog(QPrinter& printer) : QPrintDialog(&printer) {
        setOption(QAbstractPrintDialog::PrintPageRange, false);
    }

    void setVisible(bool visible) override {
        QPrintDialog::setVisible(visible);
        Guard::run([&] {
            if (visible)
                offerEveryPage();
        });
    }

private:
    void offerEveryPage() {
        auto* range = findChild<QGroupBox*>(QStringLiteral("gbPrintRange"));
        if (!range)
            return;
        const QStringList stay{QStringLiteral("printAll"), QStringLiteral("pageSetLabel"),
                               QStringLiteral("pageSetCombo")};
        for (QWidget* control : range->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!stay.contains(control->objectName()))
                control->hide();
        if (auto* all = range->findChild<QRadioButton*>(QStringLiteral("printAll")))
            all->setChecked(true);
    }
};

} // namespace

bool PrintDialogs::print(QPrinter& printer) {
    EveryPageDialog dialog(printer);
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
