// The report engine on its own: millimetres on devices of any resolution,
// bands and pages, the before-printing handlers, the footer's date and page
// numbers, lines, text that grows its band or is cut, values and formats,
// and a run that fails or is stopped.

#include "EngineRuns.h"
#include "FakeServices.h"
#include "MemoryRows.h"
#include "PdfText.h"

#include "reports/engine/Report.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using namespace ReportLook;

// A list of names: a title, the first row's name and an address at the top,
// a name and a number per row between two rules, the date, the page's first
// name and the page number at the foot.
class NameList final : public Report {
public:
    explicit NameList(double bodyHeight = 5) {
        Title = label("Title", 5, 5, 50, 10, QStringLiteral("Names"), 11, Bold | Middle);
        HeaderName = field("HeaderName", 60, 5, 40, 5, QStringLiteral("name"), 11);
        Address =
            label("Address", 130, 5, 75, 12.5, QStringLiteral("Organisation"), 12, Right | Wrap);
        Name = field("Name", 5, 1.2, 40, 3.5, QStringLiteral("name"), 9);
        Number = field("Number", 50, 1.2, 20, 3.5, QStringLiteral("number"), 9, Right,
                       QStringLiteral("#0.00"));
        Top = line("Top", 5, 0, 205, 0, Qt::gray);
        Bottom = line("Bottom", 5, bodyHeight, 205, bodyHeight, Qt::gray);
        Day = dateLabel("Day", 5, 1, 20, 5, 12, Middle);
        FooterName = field("FooterName", 60, 1, 40, 5, QStringLiteral("name"), 12);
        PageNr = pageNumber("PageNr", 185, 1, 20, 5, 12, Right | Middle);
        AddHeader(section("PageHeader", 25, {Title, HeaderName, Address}));
        AddGroup("detailGroup", section("Body", bodyHeight, {Name, Number, Top, Bottom}));
        AddFooter(section("PageFooter", 6, {Day, FooterName, PageNr}));
    }
    ReportLabel* Title;
    ReportField* HeaderName;
    ReportLabel* Address;
    ReportField* Name;
    ReportField* Number;
    ReportLine* Top;
    ReportLine* Bottom;
    ReportDateLabel* Day;
    ReportField* FooterName;
    ReportPageNumber* PageNr;
};

} // namespace

class TestReportEngine : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    FakeServices* m_services = nullptr;

private Q_SLOTS:
    void init() {
        m_services = new FakeServices;
        m_services->fixedNow = QDateTime(QDate(2024, 3, 7), QTime(10, 0));
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    }
    void cleanup() {
        delete m_services;
        QLocale::setDefault(QLocale::c());
    }

    // Millimetres become the device's units at its resolution, and the page
    // reads the same in the PDF at every resolution.
    void millimetresOnDevices_data() {
        QTest::addColumn<int>("dpi");
        QTest::newRow("72") << 72;
        QTest::newRow("300") << 300;
        QTest::newRow("1200") << 1200;
    }
    void millimetresOnDevices() {
        QFETCH(int, dpi);
        const QString file = m_dir.filePath(QStringLiteral("dpi%1.pdf").arg(dpi));
        NameList report;
        Trace trace;
        trace.attach(report);
        MemoryRows rows(kNameNumber, numberedRows(2));
        {
            Pdf pdf(dpi, file);
            QVERIFY(report.Run(rows, *pdf.writer));
        }
        const Report::Drawn title = trace.of(QStringLiteral("Title")).first();
        QCOMPARE(title.box, QRectF(px(5, dpi), px(5, dpi), px(50, dpi), px(10, dpi)));
        const QList<Report::Drawn> names = trace.of(QStringLiteral("Name"));
        QCOMPARE(names.at(0).box.top(), px(25 + 1.2, dpi));
        QCOMPARE(names.at(1).box.top(), px(25 + 5 + 1.2, dpi));
        const Report::Drawn bottom = trace.of(QStringLiteral("Bottom")).first();
        QCOMPARE(bottom.line, QLineF(px(5, dpi), px(30, dpi), px(205, dpi), px(30, dpi)));
        QCOMPARE(bottom.penWidth, dpi / 300.0); // one dot of a 300 dpi printer
        const QList<Report::Drawn> day = trace.of(QStringLiteral("Day"));
        QCOMPARE(day.first().box.top(), px(297 - 6 + 1, dpi));

        // In the file: "Names" starts at 5 mm; "Row" (the first body value)
        // at 5 mm, its top near 26.2 mm.
        const QList<PdfText::Word> words = PdfText::words(file, 1);
        const PdfText::Word names1 = PdfText::find(words, QStringLiteral("Names"));
        QVERIFY2(qAbs(names1.box.left() - 5) < 0.5, qPrintable(QString::number(names1.box.left())));
        PdfText::Word row;
        for (const PdfText::Word& word : words)
            if (word.text == QLatin1String("Row") && word.box.top() > 25 && row.text.isEmpty())
                row = word;
        QVERIFY(qAbs(row.box.left() - 5) < 0.5);
        QVERIFY2(qAbs(row.box.top() - 26.2) < 0.8, qPrintable(QString::number(row.box.top())));
        PdfText::Word page; // the page number: the last "1" on the page
        for (const PdfText::Word& word : words)
            if (word.text == QLatin1String("1"))
                page = word;
        QVERIFY2(qAbs(page.box.right() - 205) < 0.5, qPrintable(QString::number(page.box.right())));
    }

    // A device that keeps margins of its own still gets the layout measured
    // from the paper's corner.
    void positionsFromThePapersCorner() {
        const QString file = m_dir.filePath(QStringLiteral("margins.pdf"));
        NameList report;
        MemoryRows rows(kNameNumber, numberedRows(1));
        {
            QPdfWriter writer(file);
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                             QMarginsF(20, 30, 20, 20), QPageLayout::Millimeter));
            QVERIFY(report.Run(rows, writer));
        }
        const QList<PdfText::Word> words = PdfText::words(file, 1);
        const PdfText::Word title = PdfText::find(words, QStringLiteral("Names"));
        QVERIFY2(qAbs(title.box.left() - 5) < 0.5, qPrintable(QString::number(title.box.left())));
        QVERIFY2(title.box.top() < 10, qPrintable(QString::number(title.box.top())));
    }

    // 266 mm between a 25 mm header and a 6 mm footer hold 53 bands of 5 mm;
    // a band never crosses the footer.
    void bandsPerPage_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        QTest::newRow("none: one page of header and footer") << 0 << 1;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("a full page") << 53 << 1;
        QTest::newRow("one more") << 54 << 2;
        QTest::newRow("two full pages") << 106 << 2;
        QTest::newRow("120") << 120 << 3;
    }
    void bandsPerPage() {
        QFETCH(int, rows);
        QFETCH(int, pages);
        NameList report;
        Trace trace;
        trace.attach(report);
        MemoryRows memory(kNameNumber, numberedRows(rows));
        const QString file = m_dir.filePath(QStringLiteral("bands%1.pdf").arg(rows));
        {
            Pdf pdf(1200, file);
            const Report::Result result = report.Run(memory, *pdf.writer);
            QVERIFY(result);
            QCOMPARE(result.pages, pages);
        }
        QCOMPARE(PdfText::pages(file), pages);
        QCOMPARE(trace.of(QStringLiteral("Title")).size(), pages);
        QCOMPARE(trace.of(QStringLiteral("Day")).size(), pages);
        const QList<Report::Drawn> bottoms = trace.of(QStringLiteral("Bottom"));
        QCOMPARE(bottoms.size(), rows);
        for (const Report::Drawn& d : bottoms)
            QVERIFY(d.line.y1() <= px(297 - 6, 1200) + 0.01);
        if (rows > 53)
            QCOMPARE(trace.of(QStringLiteral("Name")).at(53).page, 2);
    }

    // Handlers run once per page for the header and footer and once per row
    // for the body, after the field got its value; the header and footer
    // show the page's first row.
    void handlersOrderAndCounts() {
        NameList report;
        QStringList calls;
        const auto record = [&calls](ReportControl& control) {
            calls.append(control.name() + QLatin1Char('=') +
                         static_cast<ReportLabel&>(control).Text);
        };
        report.HeaderName->BeforePrinting = record;
        report.Name->BeforePrinting = record;
        report.FooterName->BeforePrinting = record;
        report.PageNr->BeforePrinting = record;
        report.Address->BeforePrinting = [](ReportControl& c) {
            static_cast<ReportLabel&>(c).Text = QStringLiteral("Shelter");
        };
        Trace trace;
        trace.attach(report);
        MemoryRows rows(kNameNumber, numberedRows(60));
        Pdf pdf;
        QVERIFY(report.Run(rows, *pdf.writer));

        QStringList expected{QStringLiteral("HeaderName=Row 1")};
        for (int i = 1; i <= 54; ++i) // row 54's handlers run before its page break
            expected.append(QStringLiteral("Name=Row %1").arg(i));
        expected << QStringLiteral("FooterName=Row 1") << QStringLiteral("PageNr=1")
                 << QStringLiteral("HeaderName=Row 54");
        for (int i = 55; i <= 60; ++i)
            expected.append(QStringLiteral("Name=Row %1").arg(i));
        expected << QStringLiteral("FooterName=Row 54") << QStringLiteral("PageNr=2");
        QCOMPARE(calls, expected);
        // What a handler set is what printed; the design text never did.
        for (const Report::Drawn& d : trace.of(QStringLiteral("Address")))
            QCOMPARE(d.text, QStringLiteral("Shelter"));
    }

    // The footer's date is the day the run started, on every page, in the
    // asked form; the pages count from 1.
    void footerDateAndPageNumbers_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("day");
        QTest::newRow("short en") << "en_US" << int(DateForm::Short) << "3/7/24";
        QTest::newRow("short de") << "de_DE" << int(DateForm::Short) << "07.03.24";
        QTest::newRow("long en") << "en_US" << int(DateForm::Long) << "Thursday, March 7, 2024";
    }
    void footerDateAndPageNumbers() {
        QFETCH(QString, locale);
        QFETCH(int, form);
        QFETCH(QString, day);
        QLocale::setDefault(QLocale(locale));
        NameList report;
        report.Day->DateStyle = DateForm(form);
        report.Day->Width = 80;
        report.Clock = m_services;
        report.PageDone = [this](int page) {
            // the clock moves on while the report prints
            m_services->fixedNow = m_services->fixedNow.addDays(page);
        };
        Trace trace;
        trace.attach(report);
        MemoryRows rows(kNameNumber, numberedRows(120));
        Pdf pdf;
        QVERIFY(report.Run(rows, *pdf.writer));
        QStringList days;
        QStringList numbers;
        for (const Report::Drawn& d : trace.of(QStringLiteral("Day")))
            days.append(d.text);
        for (const Report::Drawn& d : trace.of(QStringLiteral("PageNr")))
            numbers.append(d.text);
        QCOMPARE(days, QStringList({day, day, day}));
        QCOMPARE(numbers, QStringList({"1", "2", "3"}));
    }

    // A line above its band's top prints at the top; one below the band's
    // bottom prints where it is, not cut off.
    void linesOutsideTheirBand() {
        NameList report(50.8);
        report.Top->Y1 = report.Top->Y2 = -0.2;
        report.Bottom->Y1 = report.Bottom->Y2 = 51;
        Trace trace;
        trace.attach(report);
        MemoryRows rows(kNameNumber, numberedRows(2));
        Pdf pdf(300);
        QVERIFY(report.Run(rows, *pdf.writer));
        const QList<Report::Drawn> tops = trace.of(QStringLiteral("Top"));
        const QList<Report::Drawn> bottoms = trace.of(QStringLiteral("Bottom"));
        QCOMPARE(tops.at(0).line.y1(), px(25, 300));
        QCOMPARE(bottoms.at(0).line.y1(), px(25 + 51, 300));
        QCOMPARE(tops.at(1).line.y1(), px(25 + 50.8, 300));
        QCOMPARE(bottoms.at(1).line.y1(), px(25 + 50.8 + 51, 300));
        QCOMPARE(tops.at(0).line.x1(), px(5, 300));
        QCOMPARE(tops.at(0).line.x2(), px(205, 300));
    }

    // Values: NULL prints empty, numbers through the format in the locale's
    // separators, a text in a number's column as stored; a single line wider
    // than its box ends in "…"; line ends always break lines.
    void fieldValues_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<QVariant>("number");
        QTest::addColumn<QString>("nameShown");
        QTest::addColumn<QString>("numberShown");
        const QVariant null;
        QTest::newRow("NULLs") << "en_US" << null << null << ""
                               << "";
        QTest::newRow("12.5 en") << "en_US" << QVariant("Rex") << QVariant(12.5) << "Rex"
                                 << "12.50";
        QTest::newRow("12.5 de") << "de_DE" << QVariant("Rex") << QVariant(12.5) << "Rex"
                                 << "12,50";
        QTest::newRow("whole number") << "en_US" << QVariant("Rex") << QVariant(7) << "Rex"
                                      << "7.00";
        QTest::newRow("text in a number column")
            << "de_DE" << QVariant("Rex") << QVariant("12,5 kg") << "Rex"
            << "12,5 kg";
        QTest::newRow("two lines") << "en_US" << QVariant("Rex\nMax") << QVariant(0.0) << "Rex\nMax"
                                   << "0.00";
    }
    void fieldValues() {
        QFETCH(QString, locale);
        QFETCH(QVariant, name);
        QFETCH(QVariant, number);
        QFETCH(QString, nameShown);
        QFETCH(QString, numberShown);
        QLocale::setDefault(QLocale(locale));
        NameList report;
        Trace trace;
        trace.attach(report);
        MemoryRows rows(kNameNumber,
                        {{{QStringLiteral("name"), name}, {QStringLiteral("number"), number}}});
        Pdf pdf;
        QVERIFY(report.Run(rows, *pdf.writer));
        QCOMPARE(trace.of(QStringLiteral("Name")).first().text, nameShown);
        QCOMPARE(trace.of(QStringLiteral("Number")).first().text, numberShown);
    }

    // How a text too wide for its box fits in the body (9 pt): a list's
    // text cell is cut with "…" in its own size; a date or number prints
    // whole in smaller type down to 7 pt, and when it still does not fit
    // there, on lines at 7 pt, broken after a hyphen or at a blank where the
    // line then fits and between two characters only inside a part wider
    // than the box, nothing added or left out, its band grown to hold the
    // lines; a control that wraps breaks at blanks in its own size, in the
    // size its widest word needs where that is wider than the box, and
    // breaks a word inside only where it is too wide even at 7 pt; free
    // text breaks where it must. The size is the tracer's and, read back
    // from the PDF, the word's height against the 12 pt page number's.
    void fitting_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<unsigned>("look");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("drawn");
        QTest::addColumn<double>("smallest"); // the size drawn lies in [smallest, largest]
        QTest::addColumn<double>("largest");
        const QString chip = QStringLiteral("276098106234509");
        const QString endless =
            QStringLiteral("Bartholomew of the Long Meadow Kennels, called Barty");
        QTest::newRow("fits") << 40.0 << unsigned(Plain) << "Rex"
                              << "Rex" << 9.0 << 9.0;
        QTest::newRow("line ends") << 40.0 << unsigned(Plain) << "Rex\r\nMax"
                                   << "Rex\nMax" << 9.0 << 9.0;
        QTest::newRow("a text cell too wide: cut in its own size")
            << 24.0 << unsigned(Plain) << "Schmidt-Oberhausen-Brückner"
            << "*" << 9.0 << 9.0;
        QTest::newRow("a chip number a little wider")
            << 24.0 << unsigned(Number) << chip << chip << 7.0 << 8.75;
        QTest::newRow("a date a little wider") << 17.0 << unsigned(Date) << "30. Sept. 2025"
                                               << "30. Sept. 2025" << 7.0 << 8.75;
        QTest::newRow("a date where the field wraps: one line")
            << 17.0 << unsigned(Wrap | Date) << "30. Sept. 2025"
            << "30. Sept. 2025" << 7.0 << 8.75;
        QTest::newRow("a number too wide at 7 pt: lines at its blanks")
            << 24.0 << unsigned(Number) << endless << "=" << 7.0 << 7.0;
        QTest::newRow("an animal number too wide at 7 pt: after its hyphen")
            << 23.0 << unsigned(Number) << "2025-Kaninchen-10234"
            << "2025-Kaninchen-\n10234" << 7.0 << 7.0;
        QTest::newRow("bold, after each hyphen where the next part does not fit")
            << 24.0 << unsigned(Bold | Number) << "2025-Meerschweinchen-0042"
            << "2025-\nMeerschweinchen-\n0042" << 7.0 << 7.0;
        QTest::newRow("where the field wraps: the same lines")
            << 24.0 << unsigned(Wrap | Number) << "2025-Meerschweinchen-0042"
            << "2025-\nMeerschweinchen-\n0042" << 7.0 << 7.0;
        QTest::newRow("a chip number of 23 digits: between two digits")
            << 24.0 << unsigned(Number) << "27609810623450912345678"
            << "=" << 7.0 << 7.0;
        QTest::newRow("a part wider than the box: broken inside it alone")
            << 14.0 << unsigned(Number) << "2025-Meerschweinchen-0042"
            << "=" << 7.0 << 7.0;
        QTest::newRow("at a blank, which stays at the end of its line, taking no room")
            << 24.0 << unsigned(Right | Number) << "DE 276 0981 0623 4509 1234"
            << "=" << 7.0 << 7.0;
        QTest::newRow("a number with a line end: two lines, its band grown")
            << 40.0 << unsigned(Number) << "2025-Hund-0117\r\n2025-Hund-0118"
            << "2025-Hund-0117\n2025-Hund-0118" << 9.0 << 9.0;
        QTest::newRow("a right-aligned number")
            << 12.0 << unsigned(Right | Number) << "1234567890123,45"
            << "=" << 7.0 << 7.0;
        QTest::newRow("each word fits, the whole does not: two lines")
            << 18.95 << unsigned(Bold | Wrap) << "Mister Whiskers"
            << "Mister\nWhiskers" << 9.0 << 9.0;
        QTest::newRow("a word wider than the box: its size, lines at blanks")
            << 18.95 << unsigned(Bold | Wrap) << QString::fromUtf8("Bartholomäus Wuschelpfote")
            << QString::fromUtf8("Bartholomäus\nWuschelpfote") << 8.0 << 8.5;
        QTest::newRow("a word where it wraps")
            << 19.0 << unsigned(Right | Wrap) << "Dauermedikation"
            << "Dauermedikation" << 7.0 << 7.5;
        QTest::newRow("a second line at a blank")
            << 17.0 << unsigned(Right | Wrap) << "long-term medication"
            << "long-term\nmedication" << 9.0 << 9.0;
        QTest::newRow("a word too wide at 7 pt: broken inside")
            << 12.0 << unsigned(Wrap) << "Hauptbahnhofsvorplatz Nord"
            << "+" << 7.0 << 7.0;
        QTest::newRow("free text breaks a word")
            << 17.0 << unsigned(Wrap | Flow) << "Dauermedikation"
            << "+" << 9.0 << 9.0;
    }
    void fitting() {
        QFETCH(double, width);
        QFETCH(unsigned, look);
        QFETCH(QString, text);
        QFETCH(QString, drawn);
        QFETCH(double, smallest);
        QFETCH(double, largest);
        Report report;
        auto* name = report.field("Name", 5, 1.2, width, 3.5, QStringLiteral("name"), 9, look);
        auto* page = report.pageNumber("PageNr", 185, 1, 20, 5, 12, Right | Middle);
        report.AddHeader(report.section("PageHeader", 25, {}));
        report.AddGroup("detailGroup", report.section("Body", 5, {name}));
        report.AddFooter(report.section("PageFooter", 6, {page}));
        Trace trace;
        trace.attach(report);
        MemoryRows rows(kNameNumber, {{{QStringLiteral("name"), text}}});
        const QString file = m_dir.filePath(QStringLiteral("fit.pdf"));
        {
            Pdf pdf(1200, file);
            QVERIFY(report.Run(rows, *pdf.writer));
        }
        const Report::Drawn shown = trace.of(QStringLiteral("Name")).first();
        if (drawn == QLatin1String("*")) { // cut
            QVERIFY2(shown.text.endsWith(QChar(0x2026)), qPrintable(shown.text));
            QVERIFY(text.startsWith(shown.text.chopped(1)));
        } else if (drawn == QLatin1String("+")) { // broken inside a word
            QVERIFY(shown.text.contains(QLatin1Char('\n')));
            QCOMPARE(QString(shown.text).remove(QLatin1Char('\n')).remove(QLatin1Char(' ')),
                     QString(text).remove(QLatin1Char(' ')));
        } else if (drawn == QLatin1String("=")) { // lines that joined give the text
            QVERIFY2(shown.text.contains(QLatin1Char('\n')), qPrintable(shown.text));
            QCOMPARE(QString(shown.text).remove(QLatin1Char('\n')), text);
            // a blank ends its line, none begins one
            QVERIFY2(!shown.text.contains(QStringLiteral("\n ")), qPrintable(shown.text));
        } else {
            QCOMPARE(shown.text, drawn);
        }
        // Lines beyond what the box holds make it taller, by as much as
        // they need.
        const int lines = int(shown.text.count(QLatin1Char('\n'))) + 1;
        if (look & (Number | Date) && lines > 1)
            QVERIFY2(shown.box.height() >= px(lines * shown.size * 1.1 * 25.4 / 72, 1200),
                     qPrintable(QString::number(shown.box.height())));
        QVERIFY2(shown.size >= smallest - 1e-9 && shown.size <= largest + 1e-9,
                 qPrintable(QString::number(shown.size)));
        // Across, every word stays inside the box; read back, its size is the
        // traced one.
        const PageWords page1(file, 1);
        QCOMPARE(page1.number.text, QStringLiteral("1"));
        const QStringList faults = page1.misplaced(QRectF(5, 25, width, 297 - 6 - 25), shown.size);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // Right aligned, each line ends at the box's right edge.
        if (look & Right) {
            QHash<int, double> lineEnds; // by the line's top in tenths of a millimetre
            for (const PdfText::Word& word : page1.words) {
                double& end = lineEnds[qRound(word.box.top() * 10)];
                end = std::max(end, word.box.right());
            }
            QCOMPARE(lineEnds.size(), lines);
            for (const double end : std::as_const(lineEnds))
                QVERIFY2(qAbs(end - (5 + width)) < 0.1, qPrintable(QString::number(end)));
        }
    }

    // A date or a number that does not fit makes its whole column of that
    // page print in the one size its widest value needs (not below 7 pt);
    // the next page starts afresh in the control's own size. A value too
    // wide even at 7 pt prints there on two lines, broken after its hyphen,
    // and its band alone grows: every other band keeps its 5 mm, so a page
    // without such a value holds as many rows as ever. A text cell is cut
    // in its own size and keeps its band's height.
    void oneSizeDownAColumn_data() {
        QTest::addColumn<QString>("wide"); // the one wide number on page 1
        QTest::addColumn<double>("smallest");
        QTest::addColumn<double>("largest");
        QTest::addColumn<QString>("drawn"); // empty: as given
        QTest::addColumn<int>("onPage1");   // the rows page 1 holds
        QTest::newRow("a chip number a little wider")
            << QStringLiteral("276098106234509") << 7.25 << 8.75 << QString() << 53;
        QTest::newRow("a number too wide even at 7 pt")
            << QStringLiteral("276098106234509-276098106234509") << 7.0 << 7.0
            << QStringLiteral("276098106234509-\n276098106234509") << 52;
    }
    void oneSizeDownAColumn() {
        QFETCH(QString, wide);
        QFETCH(double, smallest);
        QFETCH(double, largest);
        QFETCH(QString, drawn);
        QFETCH(int, onPage1);
        NumberColumn report;
        Trace trace;
        trace.attach(report);
        QList<QVariantMap> list;
        for (int i = 1; i <= 60; ++i)
            list.append({{QStringLiteral("name"), i == 2 ? QStringLiteral("Wiesenthal-Brückner")
                                                         : QStringLiteral("Rex %1").arg(i)},
                         {QStringLiteral("number"), i == 30 ? wide : QString::number(1000 + i)}});
        MemoryRows rows(kNameNumber, list);
        const QString file = m_dir.filePath(QStringLiteral("column.pdf"));
        const int dpi = 1200;
        {
            Pdf pdf(dpi, file);
            const Report::Result result = report.Run(rows, *pdf.writer);
            QVERIFY(result);
            QCOMPARE(result.pages, 2);
        }
        const QList<Report::Drawn> numbers = trace.of(QStringLiteral("Number"));
        const QList<Report::Drawn> rules = trace.of(QStringLiteral("Rule"));
        QCOMPARE(numbers.size(), 60);
        const double column = numbers.at(0).size;
        QVERIFY2(column >= smallest && column <= largest, qPrintable(QString::number(column)));
        double bandTop = 25;
        for (int i = 0; i < 60; ++i) {
            const Report::Drawn& d = numbers.at(i);
            QCOMPARE(d.page, i < onPage1 ? 1 : 2);
            QCOMPARE(d.size, i < onPage1 ? column : 9.0);
            const QString value = list.at(i).value(QStringLiteral("number")).toString();
            QCOMPARE(d.text, i == 29 && !drawn.isEmpty() ? drawn : value);
            // Each band where the one before it ended; 5 mm high but where
            // its number takes more lines than one, and then as high as
            // they need, its rule below them.
            if (i == onPage1)
                bandTop = 25;
            QVERIFY2(qAbs(d.box.top() - px(bandTop + 1.2, dpi)) < 0.01,
                     qPrintable(QStringLiteral("row %1 at %2").arg(i + 1).arg(d.box.top())));
            const double height =
                d.text.contains(QLatin1Char('\n')) ? 25.4 * d.box.height() / dpi + 1.5 : 5;
            QVERIFY(d.text.contains(QLatin1Char('\n')) || d.box.height() == px(3.5, dpi));
            QVERIFY2(qAbs(rules.at(i).line.y1() - px(bandTop + height, dpi)) < 0.01,
                     qPrintable(QStringLiteral("row %1").arg(i + 1)));
            bandTop += height;
        }
        // The text cell too wide keeps its size and is cut.
        const Report::Drawn longName = trace.of(QStringLiteral("Name")).at(1);
        QCOMPARE(longName.size, 9.0);
        QVERIFY2(longName.text.endsWith(QChar(0x2026)), qPrintable(longName.text));

        // Read back: every number of page 1 in one size, page 2's in 9 pt,
        // each inside its column; the broken one as two words, the first
        // ending in its hyphen, the second under it, above the next row's.
        for (int pageNo = 1; pageNo <= 2; ++pageNo) {
            PageWords page(file, pageNo);
            QCOMPARE(page.number.text, QString::number(pageNo));
            page.words.removeIf([](const PdfText::Word& word) { return word.box.left() < 29; });
            const int lines = pageNo == 1 && !drawn.isEmpty() ? 2 : 1;
            QCOMPARE(page.words.size(), pageNo == 1 ? onPage1 + lines - 1 : 60 - onPage1);
            const QStringList faults =
                page.misplaced(QRectF(30, 25, 24, 297 - 6 - 25), pageNo == 1 ? column : 9.0);
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
            if (pageNo == 1 && lines == 2) {
                const QStringList parts = drawn.split(QLatin1Char('\n'));
                const PdfText::Word first = PdfText::find(page.words, parts.at(0));
                const PdfText::Word second = PdfText::find(page.words, parts.at(1));
                const PdfText::Word next = PdfText::find(page.words, QStringLiteral("1031"));
                QVERIFY(!first.text.isEmpty() && !second.text.isEmpty() && !next.text.isEmpty());
                QVERIFY(first.box.bottom() <= second.box.top() + 0.05);
                QVERIFY(second.box.bottom() < next.box.top());
            }
        }
    }

    // A title keeps its size while it fits one line, else takes one line
    // down to two thirds of it, else two lines broken at blanks inside its
    // box down to 7 pt, and only then is cut; a date (the schedules' day) is
    // never broken and shrinks as far as it must.
    void titles_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<unsigned>("look");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<double>("smallest");
        QTest::addColumn<double>("largest");
        const auto title = unsigned(Bold | Title);
        QTest::newRow("fits") << 50.0 << title << "Rex" << 1 << false << 18.0 << 18.0;
        QTest::newRow("one line in smaller type")
            << 63.03 << title << "Treatment: Rex vom Lindenhof" << 1 << false << 12.0 << 17.75;
        QTest::newRow("two lines")
            << 63.03 << title
            << QString::fromUtf8("Behandlung: Rüdiger Prüfhund von Hohenschönhausen") << 2 << false
            << 7.0 << 12.0;
        QTest::newRow("cut only when two lines at 7 pt do not hold it")
            << 50.0 << title
            << QString::fromUtf8("Behandlung: Rüdiger Prüfhund von Hohenschönhausen, genannt "
                                 "der Kleine vom Lindenhof am Müggelsee bei Köpenick")
            << 2 << true << 7.0 << 7.0;
        QTest::newRow("a long date")
            << 63.5 << unsigned(Bold | Date) << "Donnerstag, 30. September 2027" << 1 << false
            << 11.5 << 11.5;
    }
    void titles() {
        QFETCH(double, width);
        QFETCH(unsigned, look);
        QFETCH(QString, text);
        QFETCH(int, lines);
        QFETCH(bool, cut);
        QFETCH(double, smallest);
        QFETCH(double, largest);
        Report report;
        auto* heading = report.label("Heading", 5, 5, width, 10, text, 18, look);
        auto* page = report.pageNumber("PageNr", 185, 1, 20, 5, 12, Right | Middle);
        report.AddHeader(report.section("PageHeader", 25, {heading}));
        report.AddGroup("detailGroup", report.section("Body", 5, {}));
        report.AddFooter(report.section("PageFooter", 6, {page}));
        Trace trace;
        trace.attach(report);
        MemoryRows rows(kNameNumber, numberedRows(1));
        const QString file = m_dir.filePath(QStringLiteral("title.pdf"));
        {
            Pdf pdf(1200, file);
            QVERIFY(report.Run(rows, *pdf.writer));
        }
        const Report::Drawn shown = trace.of(QStringLiteral("Heading")).first();
        QCOMPARE(shown.text.count(QLatin1Char('\n')) + 1, lines);
        if (cut) {
            QVERIFY2(shown.text.endsWith(QChar(0x2026)), qPrintable(shown.text));
            QVERIFY(text.startsWith(
                QString(shown.text).replace(QLatin1Char('\n'), QLatin1Char(' ')).chopped(1)));
        } else {
            QCOMPARE(QString(shown.text).replace(QLatin1Char('\n'), QLatin1Char(' ')), text);
        }
        QVERIFY2(shown.size >= smallest - 1e-9 && shown.size <= largest + 1e-9,
                 qPrintable(QString::number(shown.size)));
        // Read back: inside the box, in the traced size.
        const PageWords page1(file, 1);
        QCOMPARE(page1.number.text, QStringLiteral("1"));
        const QStringList faults = page1.misplaced(QRectF(5, 5, width, 10), shown.size);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // A control of the page header that wraps breaks at blanks in its own
    // size and takes smaller type only as far as its lines need to keep
    // within its box, which cannot grow.
    void wrappingInThePageHeader_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("own");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("drawn");
        QTest::addColumn<double>("size");
        QTest::newRow("each word fits, two lines fit the box")
            << 18.95 << 10.0 << 9.0 << "Mister Whiskers"
            << "Mister\nWhiskers" << 9.0;
        QTest::newRow("two lines do not fit the box: smaller")
            << 18.95 << 6.0 << 9.0 << "Mister Whiskers"
            << "Mister Whiskers" << 7.5;
        // Three lines of 12 pt take 14.5 mm.
        QTest::newRow("a three-line address in 12.5 mm")
            << 75.0 << 12.5 << 12.0 << "Tierheim Sonnenhof e.V.\nAm Weiher 12\n12345 Musterstadt"
            << "Tierheim Sonnenhof e.V.\nAm Weiher 12\n12345 Musterstadt" << 10.25;
    }
    void wrappingInThePageHeader() {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, own);
        QFETCH(QString, text);
        QFETCH(QString, drawn);
        QFETCH(double, size);
        Report report;
        auto* box = report.label("Box", 5, 5, width, height, text, own, Wrap);
        auto* page = report.pageNumber("PageNr", 185, 1, 20, 5, 12, Right | Middle);
        report.AddHeader(report.section("PageHeader", 25, {box}));
        report.AddGroup("detailGroup", report.section("Body", 5, {}));
        report.AddFooter(report.section("PageFooter", 6, {page}));
        Trace trace;
        trace.attach(report);
        MemoryRows rows(kNameNumber, numberedRows(1));
        const QString file = m_dir.filePath(QStringLiteral("header.pdf"));
        {
            Pdf pdf(1200, file);
            QVERIFY(report.Run(rows, *pdf.writer));
        }
        const Report::Drawn shown = trace.of(QStringLiteral("Box")).first();
        QCOMPARE(shown.text, drawn);
        QCOMPARE(shown.size, size);
        QCOMPARE(shown.box.height(), px(height, 1200));
        const QStringList faults = PageWords(file, 1).misplaced(QRectF(5, 5, width, height), size);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // A text in smaller type keeps the baseline of the control's own size;
    // a page header's text that wraps keeps within its box's height: a
    // three-line address prints whole in smaller type inside its 12.5 mm.
    void smallerTypeInPlace() {
        NameList report;
        report.Name->Width = 24;
        report.Name->Fit = ReportFit::Figure; // a chip number
        report.Address->BeforePrinting = [](ReportControl& c) {
            static_cast<ReportLabel&>(c).Text =
                QStringLiteral("Tierheim Sonnenhof e.V.\r\nAm Weiher 12\r\n12345 Musterstadt");
        };
        Trace trace;
        trace.attach(report);
        MemoryRows rows(kNameNumber, {{{QStringLiteral("name"), QStringLiteral("276098106234509")},
                                       {QStringLiteral("number"), 1}}});
        const QString file = m_dir.filePath(QStringLiteral("inplace.pdf"));
        {
            Pdf pdf(1200, file);
            QVERIFY(report.Run(rows, *pdf.writer));
        }
        const Report::Drawn address = trace.of(QStringLiteral("Address")).first();
        QCOMPARE(address.text,
                 QStringLiteral("Tierheim Sonnenhof e.V.\nAm Weiher 12\n12345 Musterstadt"));
        QCOMPARE(address.size, 10.25);
        const QList<PdfText::Word> words = PdfText::words(file, 1);
        const PdfText::Word town = PdfText::find(words, QStringLiteral("Musterstadt"));
        QVERIFY2(town.box.bottom() <= 5 + 12.5 + 0.05,
                 qPrintable(QString::number(town.box.bottom())));
        // the chip number (shrunk) and the number beside it (9 pt) share a
        // baseline: their boxes end alike but for the smaller descent
        const PdfText::Word chip = PdfText::find(words, QStringLiteral("276098106234509"));
        const PdfText::Word number = PdfText::find(words, QStringLiteral("1.00"));
        QVERIFY(trace.of(QStringLiteral("Name")).first().size < 9);
        QVERIFY2(chip.box.top() > number.box.top() + 0.05,
                 qPrintable(QString::number(chip.box.top())));
        QVERIFY(qAbs(chip.box.bottom() - number.box.bottom()) < 0.2);
    }

    // A multi-line body field that needs more room makes its band taller and
    // moves what lies below it, a text under it (0.5 mm below its box) far
    // enough to keep 1 mm from it; the next band follows the taller one. A
    // text taller than a page's free height is cut there and ends in "…".
    void growingAndCutBands() {
        Report report;
        auto* note = report.field("Note", 5, 1, 60, 4, QStringLiteral("note"), 9, Wrap | Flow);
        auto* below = report.field("Below", 5, 5.5, 60, 3, QStringLiteral("name"), 9);
        auto* beside = report.field("Beside", 100, 1, 30, 3, QStringLiteral("name"), 9);
        auto* rule = report.line("Rule", 5, 10, 205, 10, Qt::gray);
        report.AddHeader(report.section("PageHeader", 25, {}));
        report.AddGroup("detailGroup", report.section("Body", 10, {note, below, beside, rule}));
        report.AddFooter(report.section("PageFooter", 6, {}));
        Trace trace;
        trace.attach(report);
        const QString words = QStringLiteral("The dog was found near the river, thin and shy. ");
        QString endless;
        for (int i = 0; i < 400; ++i)
            endless += words;
        MemoryRows rows(
            {QStringLiteral("note"), QStringLiteral("name")},
            {{{QStringLiteral("note"), QStringLiteral("short")},
              {QStringLiteral("name"), QStringLiteral("A")}},
             {{QStringLiteral("note"), words + words + words + words},
              {QStringLiteral("name"), QStringLiteral("B")}},
             {{QStringLiteral("note"), QStringLiteral("short")},
              {QStringLiteral("name"), QStringLiteral("C")}},
             {{QStringLiteral("note"), endless}, {QStringLiteral("name"), QStringLiteral("D")}},
             {{QStringLiteral("note"), QStringLiteral("short")},
              {QStringLiteral("name"), QStringLiteral("E")}}});
        const int dpi = 300;
        Pdf pdf(dpi);
        const Report::Result result = report.Run(rows, *pdf.writer);
        QVERIFY(result);
        const QList<Report::Drawn> notes = trace.of(QStringLiteral("Note"));
        const QList<Report::Drawn> belows = trace.of(QStringLiteral("Below"));
        const QList<Report::Drawn> besides = trace.of(QStringLiteral("Beside"));
        const QList<Report::Drawn> rules = trace.of(QStringLiteral("Rule"));

        // an ordinary band
        QCOMPARE(notes.at(0).box.height(), px(4, dpi));
        QCOMPARE(belows.at(0).box.top(), px(25 + 5.5, dpi));
        // the grown band: the note's box holds all its lines, the rule moves
        // down by the growth, "Below" by 0.5 mm more, "Beside" (not below the
        // note) stays; the band grows by what moved furthest
        const double growth = notes.at(1).box.height() - px(4, dpi);
        QVERIFY(growth > px(3, dpi));
        QVERIFY(notes.at(1).text.count(QLatin1Char('\n')) >= 2);
        QCOMPARE(QString(notes.at(1).text).remove(QLatin1Char('\n')).remove(QLatin1Char(' ')),
                 QString(words + words + words + words).remove(QLatin1Char(' ')));
        const double band2 = px(25 + 10, dpi);
        QCOMPARE(besides.at(1).box.top(), band2 + px(1, dpi));
        QVERIFY(qAbs(belows.at(1).box.top() - (band2 + px(5.5 + 0.5, dpi) + growth)) < 0.01);
        QVERIFY(qAbs(rules.at(1).line.y1() - (band2 + px(10, dpi) + growth)) < 0.01);
        QVERIFY(qAbs(notes.at(2).box.top() - (band2 + px(10 + 0.5 + 1, dpi) + growth)) < 0.01);
        // the endless note: a page of its own, the band as tall as a page's
        // free height, the text cut with "…"
        QCOMPARE(notes.at(3).page, 2);
        QCOMPARE(notes.at(3).box.top(), px(25 + 1, dpi));
        QVERIFY(notes.at(3).text.endsWith(QChar(0x2026)));
        QVERIFY(notes.at(3).box.bottom() <= px(297 - 6, dpi) + 0.01);
        QVERIFY(qAbs(rules.at(3).line.y1() - px(297 - 6, dpi)) < 0.01);
        QCOMPARE(notes.at(4).page, 3);
        QCOMPARE(result.pages, 3);
    }

    // A picture prints its image, and nothing (no frame, no fill) without one.
    void pictures() {
        Report report;
        auto* photo = report.picture("Photo", 5, 1, 20, 10);
        photo->DataField = QStringLiteral("photo");
        auto* logo = report.picture("Logo", 150, 5, 40, 10);
        report.AddHeader(report.section("PageHeader", 25, {logo}));
        report.AddGroup("detailGroup", report.section("Body", 12, {photo}));
        report.AddFooter(report.section("PageFooter", 6, {}));
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray png;
        {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
        }
        Trace trace;
        trace.attach(report);
        MemoryRows rows({QStringLiteral("photo")},
                        {{{QStringLiteral("photo"), png}},
                         {},
                         {{QStringLiteral("photo"), QByteArray("no picture")}}});
        Pdf pdf(300);
        QVERIFY(report.Run(rows, *pdf.writer));
        QCOMPARE(trace.of(QStringLiteral("Photo")).size(), 1);
        QCOMPARE(trace.of(QStringLiteral("Logo")).size(), 0);
        logo->Image = image;
        trace.drawn.clear();
        MemoryRows none({QStringLiteral("photo")}, {{}});
        Pdf second(300);
        QVERIFY(report.Run(none, *second.writer));
        QCOMPARE(trace.of(QStringLiteral("Logo")).size(), 1);
        QCOMPARE(trace.of(QStringLiteral("Logo")).first().box.width(),
                 px(20, 300)); // kept proportions
    }

    // A stop asked for ends the run before the next band, as a failure does
    // (the caller's abort while the device is still open) but without a
    // reason; asked for as the last page is done it comes after the last
    // band: the run is whole. It is asked once per band.
    void aStopBetweenBands_data() {
        QTest::addColumn<int>("stopAtPage"); // done; 0: before the first band
        QTest::addColumn<int>("pagesBegun");
        QTest::addColumn<bool>("whole");
        QTest::newRow("before the first band") << 0 << 0 << false;
        QTest::newRow("page 1 done") << 1 << 2 << false;
        QTest::newRow("page 2 done") << 2 << 3 << false;
        QTest::newRow("the last page done") << 3 << 3 << true;
    }
    void aStopBetweenBands() {
        QFETCH(int, stopAtPage);
        QFETCH(int, pagesBegun);
        QFETCH(bool, whole);
        NameList report;
        MemoryRows rows(kNameNumber, numberedRows(150)); // three pages
        bool stop = stopAtPage == 0;
        int asked = 0;
        int lastDone = 0;
        report.PageDone = [&](int page) {
            lastDone = page;
            stop = stop || page == stopAtPage;
        };
        report.Stop = [&] {
            ++asked;
            return stop;
        };
        Pdf pdf;
        int aborts = 0;
        const Report::Result result = report.Run(rows, *pdf.writer, [&] {
            ++aborts;
            QVERIFY(pdf.writer->newPage()); // still drawing
        });
        QCOMPARE(result.ok, whole);
        QCOMPARE(result.stopped, !whole);
        QVERIFY(result.reason.isEmpty());
        QCOMPARE(aborts, whole ? 0 : 1);
        QCOMPARE(result.pages, pagesBegun);
        QCOMPARE(lastDone, stopAtPage);
        if (whole)
            QCOMPARE(asked, 150);
    }

    // A database error while stepping ends the run with its reason; the
    // caller's abort runs while the device is still open.
    void aFailedRun() {
        NameList report;
        MemoryRows rows(kNameNumber, numberedRows(100));
        rows.failAt = 70;
        Pdf pdf;
        int aborts = 0;
        const Report::Result result = report.Run(rows, *pdf.writer, [&] {
            ++aborts;
            QVERIFY(pdf.writer->newPage()); // still drawing
        });
        QVERIFY(!result);
        QVERIFY2(result.reason.contains(QStringLiteral("database or disk is full")),
                 qPrintable(result.reason));
        QCOMPARE(aborts, 1);
        QCOMPARE(result.pages, 2);
    }
};

QTEST_MAIN(TestReportEngine)
#include "tst_report_engine.moc"
