#pragma once

// What the engine suites share: millimetres in a device's units, what a run
// drew control by control, a PDF writer onto memory or a file, and a page of
// such a PDF read back as words.

#include "PdfText.h"

#include "reports/engine/Report.h"

#include <QBuffer>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>

inline double px(double mm, int dpi) {
    return mm * dpi / 25.4;
}

// What a run drew, control by control.
struct Trace {
    QList<Report::Drawn> drawn;
    void attach(Report& report) {
        report.Tracer = [this](const Report::Drawn& d) { drawn.append(d); };
    }
    QList<Report::Drawn> of(const QString& name) const {
        QList<Report::Drawn> list;
        for (const Report::Drawn& d : drawn)
            if (d.control->name() == name)
                list.append(d);
        return list;
    }
};

// The columns of the rows the engine suites print.
inline const QStringList kNameNumber = {QStringLiteral("name"), QStringLiteral("number")};

// A list of numbers: per row a name from 5 to 25 mm and a number (a figure,
// right aligned) from 30 to 54 mm, both 9 pt, on bands of 5 mm with a rule
// at their foot; a page header of 25 mm, and a footer of 6 mm with the page
// number (12 pt). 53 bands fill a page.
class NumberColumn final : public Report {
public:
    NumberColumn() {
        using namespace ReportLook;
        Name = field("Name", 5, 1.2, 20, 3.5, QStringLiteral("name"), 9);
        Number = field("Number", 30, 1.2, 24, 3.5, QStringLiteral("number"), 9,
                       Right | ReportLook::Number);
        Rule = line("Rule", 5, 5, 205, 5, Qt::gray);
        PageNr = pageNumber("PageNr", 185, 1, 20, 5, 12, Right | Middle);
        AddHeader(section("PageHeader", 25, {}));
        AddGroup("detailGroup", section("Body", 5, {Name, Number, Rule}));
        AddFooter(section("PageFooter", 6, {PageNr}));
    }
    ReportField* Name;
    ReportField* Number;
    ReportLine* Rule;
    ReportPageNumber* PageNr;
};

// A PDF writer onto memory or a file, A4 without margins.
struct Pdf {
    explicit Pdf(int dpi = 1200, const QString& file = {}) {
        if (file.isEmpty()) {
            buffer.open(QIODevice::WriteOnly);
            writer = std::make_unique<QPdfWriter>(&buffer);
        } else {
            writer = std::make_unique<QPdfWriter>(file);
        }
        writer->setResolution(dpi);
        writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                          QMarginsF(), QPageLayout::Millimeter));
    }
    QBuffer buffer;
    std::unique_ptr<QPdfWriter> writer;
};

// A page of a PDF written with a footer 6 mm high: the words above the
// footer, and the page number in it (12 pt) to measure their sizes by.
struct PageWords {
    PageWords(const QString& file, int page) {
        for (const PdfText::Word& word : PdfText::words(file, page)) {
            if (word.box.top() > 297 - 6)
                number = word;
            else
                words.append(word);
        }
    }
    // The words that lie outside `box` (0.1 mm leeway) or whose size read
    // back is not `size`.
    QStringList misplaced(const QRectF& box, double size) const {
        QStringList faults;
        for (const PdfText::Word& word : words) {
            const double read = PdfText::pointSize(word, number, 12);
            if (!box.adjusted(-0.1, -0.1, 0.1, 0.1).contains(word.box) || qAbs(read - size) >= 0.1)
                faults.append(QStringLiteral("%1 at %2, %3 to %4, %5 in %6 pt")
                                  .arg(word.text)
                                  .arg(word.box.left())
                                  .arg(word.box.top())
                                  .arg(word.box.right())
                                  .arg(word.box.bottom())
                                  .arg(read));
        }
        return faults;
    }
    QList<PdfText::Word> words;
    PdfText::Word number;
};
