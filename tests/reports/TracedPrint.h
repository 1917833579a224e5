#pragma once

// A report run into a PDF through the program's PDF document, with where it
// drew its rules and its texts, in millimetres from the paper's corner, for
// the suites that read the PDF back (PdfText.h) and need to know which box
// a word stands in.

#include "base/Services.h"
#include "pdf/MyDynaPDFMBS.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportRows.h"

#include <QList>
#include <QPagedPaintDevice>
#include <QRectF>
#include <QString>

struct Printout {
    bool ok = false;
    struct Drawn {
        int page = 0;
        QString control;
        QString text; // a text's lines joined by "\n"
        double y = 0; // a rule's height on the page, mm from the paper's top
        QRectF box;   // a text's box (grown where its band grew), mm
    };
    QList<Drawn> rules;
    QList<Drawn> texts;
};

inline Printout printTraced(Report& report, ReportRows& rows, const QString& pdf) {
    Printout out;
    MyDynaPDFMBS document(Services::get());
    if (!document.CreateNewPDF(pdf) || !document.Append())
        return out;
    QPagedPaintDevice* device = document.PageGraphics();
    const double mmPerUnitX = 25.4 / device->logicalDpiX();
    const double mmPerUnitY = 25.4 / device->logicalDpiY();
    report.Clock = &Services::get();
    report.Tracer = [&](const Report::Drawn& d) {
        if (d.control->kind() == ReportControl::Kind::Line) {
            out.rules.append({d.page, d.control->name(), QString(), d.line.y1() * mmPerUnitY, {}});
        } else {
            const QRectF box(d.box.left() * mmPerUnitX, d.box.top() * mmPerUnitY,
                             d.box.width() * mmPerUnitX, d.box.height() * mmPerUnitY);
            out.texts.append({d.page, d.control->name(), d.text, 0, box});
        }
    };
    const Report::Result result = report.Run(rows, *device);
    report.Tracer = nullptr;
    out.ok = result && document.EndPage() && document.CloseFile();
    return out;
}
