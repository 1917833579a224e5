#pragma once

// The printer's dialogs of the tests: the print dialog answers from a script
// (yes by default) and, when it answers yes, aims the printer at a PDF file
// (`output`) on A4, so that a test reads back what was printed, or at
// `printerDouble` when one is set (PrinterDouble.h). It records
// the printer's resolution and whether it was set to the full page as the
// dialog saw them. `whileOpen` runs while the print dialog or the page setup
// dialog would be open (what a person or the system might do meanwhile; the
// counts tell which).

#include "PrinterDouble.h"

#include "app/widgets/PrintDialogs.h"

#include <QList>
#include <QPageSize>
#include <QPrinter>
#include <QString>

#include <functional>

class FakePrintDialogs final : public PrintDialogs {
public:
    FakePrintDialogs() : m_previous(PrintDialogs::install(this)) {}
    ~FakePrintDialogs() override { PrintDialogs::install(m_previous); }

    bool print(QPrinter& printer) override {
        ++printDialogs;
        resolutions.append(printer.resolution());
        if (whileOpen)
            whileOpen();
        const bool yes = answers.isEmpty() || answers.takeFirst();
        if (yes && printerDouble) {
            printerDouble->attach(printer);
        } else if (yes) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(output);
            printer.setPageSize(QPageSize(QPageSize::A4));
        }
        return yes;
    }
    bool pageSetup(QPrinter&) override {
        ++pageSetups;
        if (whileOpen)
            whileOpen();
        return answers.isEmpty() || answers.takeFirst();
    }

    QString output;                         // where "printed" pages go
    PrinterDouble* printerDouble = nullptr; // instead, when set (not owned)
    QList<bool> answers;                    // the next dialogs' answers
    std::function<void()> whileOpen;
    int printDialogs = 0;
    int pageSetups = 0;
    QList<int> resolutions;

private:
    PrintDialogs* m_previous;
};
