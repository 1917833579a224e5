#pragma once

// A report run into a PDF file through the program's PDF document, as the
// report suites make the files they read back (PdfText.h), and what such a
// report reads: the test's application core.

#include "app/AppCore.h"
#include "base/Services.h"
#include "pdf/MyDynaPDFMBS.h"
#include "reports/ReportSource.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportRows.h"

#include <QDebug>
#include <QString>

#include <memory>

// The database and shelter of the test's application core, as the print
// commands hand in the program's.
inline ReportSource programSource() {
    AppCore& core = AppCore::instance();
    return ReportSource(core, core);
}

// Runs `report` over `rows` into `path`, with the services the test
// installed (their clock too, unless the report has one); false when a step
// fails (the report's reason as a warning).
inline bool writePdf(Report& report, ReportRows& rows, const QString& path) {
    MyDynaPDFMBS pdf(Services::get());
    if (!pdf.CreateNewPDF(path) || !pdf.Append())
        return false;
    if (!report.Clock)
        report.Clock = &Services::get();
    const Report::Result result = report.Run(rows, *pdf.PageGraphics());
    if (!result) {
        qWarning() << result.reason;
        return false;
    }
    return pdf.EndPage() && pdf.CloseFile();
}

// The same over a statement's rows.
inline bool writePdf(Report& report, std::unique_ptr<Statement> statement, const QString& path) {
    StatementRows rows(std::move(statement));
    return writePdf(report, rows, path);
}
