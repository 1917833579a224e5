// The list printer on a PDF printer: the columns scaled to the page width,
// the headings on every page, rows 0, 2, 4 … shaded (read back as pixels),
// the page break at the last usable point, a column of width 0 left out, the
// page setup asked once (again after a cancel), an empty list printing its
// headings, and the toolbars' Print reaching it through the dialog factory.

#include "FakePrintDialogs.h"
#include "FakeServices.h"
#include "PdfText.h"

#include "app/AppCore.h"
#include "app/TableChanges.h"
#include "app/widgets/PrintDialogs.h"
#include "app/widgets/myListBox.h"
#include "base/Services.h"
#include "dialogs/DialogFactory.h"
#include "pdf/widgets/qvListboxPrinter.h"

#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A shown list: headings "Number", "Name", "Note"; `rows` rows "Row <n>".
std::unique_ptr<myListBox> list(int rows, const QString& widths = QStringLiteral("100, 200, 50")) {
    auto box = std::make_unique<myListBox>();
    box->setInitialValue(QStringLiteral("Number\tName\tNote"));
    box->resize(350, 300);
    box->setColumnWidths(widths);
    std::vector<myListBox::Row> filled;
    for (int row = 0; row < rows; ++row) {
        myListBox::Row added;
        added.cells = {QString::number(row), QStringLiteral("Row %1").arg(row),
                       QStringLiteral("n")};
        filled.push_back(added);
    }
    box->AddRows(std::move(filled));
    return box;
}

// Records where each cell was printed and on which page, and can give rows
// a height of the test's choosing.
class RecordingPrinter : public qvListboxPrinter {
public:
    RecordingPrinter() : qvListboxPrinter(Services::installed(), PrintDialogs::installed()) {}
    struct Cell {
        int page, row, column, x, y, width, height;
    };
    void printCell(int row, int column, ListPageSurface& g, int x, int y, int width,
                   int& height) override {
        g.setFont(QString::fromLatin1(kFontName), kFontSize);
        ascent = g.ascent();
        lineHeight = g.lineHeight();
        if (heightOf)
            height = heightOf(row, y);
        else
            qvListboxPrinter::printCell(row, column, g, x, y, width, height);
        cells.append({pages, row, column, x, y, width, height});
    }
    int printHeaders(int firstColumn, ListPageSurface& g, float scale,
                     QList<int>& starts) override {
        ++pages;
        return qvListboxPrinter::printHeaders(firstColumn, g, scale, starts);
    }
    int pageOf(int row) const {
        for (const Cell& cell : cells)
            if (cell.row == row)
                return cell.page;
        return 0;
    }
    std::function<int(int row, int y)> heightOf;
    QList<Cell> cells;
    int pages = 0;
    int ascent = 0;
    int lineHeight = 0;
};

// The words of a PDF page (boxes in millimetres) that stand in a column of
// a printed table between two heights (points from the paper's top): their
// centres within `left` to `right` (points), joined in reading order without
// blanks. A word whose box reaches beyond `left` to `right` is added to
// `outside`.
QString wordsIn(const QList<PdfText::Word>& words, double left, double right, double top,
                double bottom, QString& outside) {
    constexpr double mmPerPoint = 25.4 / 72.0;
    const double from = (left - 0.5) * mmPerPoint;
    const double to = (right + 0.5) * mmPerPoint;
    QList<PdfText::Word> inside;
    for (const PdfText::Word& word : words) {
        const QPointF middle = word.box.center();
        if (middle.y() < top * mmPerPoint || middle.y() > bottom * mmPerPoint)
            continue;
        if (middle.x() < from || middle.x() > to)
            continue;
        if (word.box.left() < from || word.box.right() > to)
            outside += word.text + QLatin1Char(' ');
        inside.append(word);
    }
    std::stable_sort(inside.begin(), inside.end(), [](const auto& a, const auto& b) {
        return a.box.top() + 0.5 < b.box.top() ||
               (std::abs(a.box.top() - b.box.top()) <= 0.5 && a.box.left() < b.box.left());
    });
    QString joined;
    for (const PdfText::Word& word : inside)
        joined += word.text;
    return joined;
}

QString withoutBlanks(QString text) {
    return text.remove(QLatin1Char(' ')).remove(QLatin1Char('\n'));
}

} // namespace

class TestListboxPrinter : public QObject {
    Q_OBJECT

private:
    QTemporaryDir mFolder;
    QString output() const { return mFolder.filePath(QStringLiteral("printed.pdf")); }

private Q_SLOTS:
    void init() { QFile::remove(output()); }

    void scaleFitsThePageWidth() {
        FakeServices services;
        FakePrintDialogs dialogs;
        dialogs.output = output();
        auto shown = list(3);
        qvListboxPrinter printer(Services::installed(), PrintDialogs::installed());
        printer.Print(*shown, true);
        const double printable = printer.pSetup->pageLayout().paintRect(QPageLayout::Point).width();
        QCOMPARE(printer.columnScale, float(printable / (350 + 40)));
        QVERIFY(printer.columnScale > 1.0F); // a narrow list is widened
        QCOMPARE(printer.source, shown.get());
        QCOMPARE(PdfText::pages(output()), 1);

        printer.Print(*shown, false);
        QCOMPARE(printer.columnScale, 1.0F);
    }

    void headingsOnEveryPage() {
        FakeServices services;
        FakePrintDialogs dialogs;
        dialogs.output = output();
        auto shown = list(250);
        qvListboxPrinter printer(Services::installed(), PrintDialogs::installed());
        printer.UsePageNumbers = false;
        printer.Print(*shown, true);
        const int pages = PdfText::pages(output());
        QVERIFY(pages >= 3);
        QString all;
        for (int page = 1; page <= pages; ++page) {
            const QString text = PdfText::page(output(), page);
            QVERIFY2(text.contains(QLatin1String("Number")) &&
                         text.contains(QLatin1String("Name")) &&
                         text.contains(QLatin1String("Note")),
                     qPrintable(QStringLiteral("page %1").arg(page)));
            all += text;
        }
        QVERIFY(all.contains(QLatin1String("Row 0 ")) || all.contains(QLatin1String("Row 0\n")));
        QVERIFY(PdfText::page(output(), pages).contains(QLatin1String("Row 249")));
        QVERIFY(services.messages.isEmpty());
    }

    void evenRowsAreShaded() {
        FakeServices services;
        FakePrintDialogs dialogs;
        dialogs.output = output();
        auto shown = list(6);
        RecordingPrinter printer;
        printer.Print(*shown, true);
        const QPointF corner = printer.pSetup->pageLayout().paintRect(QPageLayout::Point).topLeft();
        const QString png = mFolder.filePath(QStringLiteral("shaded"));
        QVERIFY(PdfText::picture(output(), 1, png, 72)); // a pixel a point
        const QImage page(png + QStringLiteral(".png"));
        QVERIFY(!page.isNull());
        for (const RecordingPrinter::Cell& cell : printer.cells) {
            if (cell.column != 1)
                continue;
            // Right inside the cell's right edge, where no text is, halfway down.
            const QPoint at(int(corner.x()) + cell.x + cell.width - 3,
                            int(corner.y()) + cell.y + cell.height / 2);
            const QColor colour = page.pixelColor(at);
            const int expected = cell.row % 2 == 0 ? 0xE6 : 0xFF;
            QVERIFY2(std::abs(colour.red() - expected) <= 3,
                     qPrintable(QStringLiteral("row %1 is %2").arg(cell.row).arg(colour.name())));
        }
    }

    void lastRowFitsAtTheLastPixel_data() {
        QTest::addColumn<int>("lower");
        QTest::addColumn<int>("page");
        QTest::newRow("its top plus the ascent at lastPixel: fits") << 0 << 1;
        QTest::newRow("one unit lower: the next page") << 1 << 2;
    }
    void lastRowFitsAtTheLastPixel() {
        QFETCH(int, lower);
        QFETCH(int, page);
        FakeServices services;
        FakePrintDialogs dialogs;
        dialogs.output = output();
        auto shown = list(3);
        RecordingPrinter printer;
        printer.heightOf = [&](int row, int y) {
            if (row != 1)
                return 10;
            // Row 2 then starts where its top plus the font's ascent is at
            // lastPixel (+ lower).
            return printer.lastPixel + lower - printer.ascent - y - 2;
        };
        printer.Print(*shown, true);
        QCOMPARE(printer.pageOf(1), 1);
        QCOMPARE(printer.pageOf(2), page);
        QCOMPARE(PdfText::pages(output()), page);
    }

    // A cell is as high as its text's lines in its column: one line when it
    // fits, more when it wraps or breaks; the same text the same height each
    // time it comes (the printer keeps what it measured).
    void cellsAreAsHighAsTheirLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines"); // 0: more than one
        QTest::newRow("short") << QStringLiteral("Dog") << 1;
        QTest::newRow("empty") << QString() << 1;
        QTest::newRow("a line break") << QStringLiteral("Dog\nCat") << 2;
        QTest::newRow("wider than the column, with spaces")
            << QStringLiteral("Mixed breed with a long note that wraps in its column") << 0;
        QTest::newRow("letters beyond Latin")
            << QStringLiteral(
                   "\u0421\u043e\u0431\u0430\u043a\u0430 \u03c3\u03ba\u03cd\u03bb\u03bf\u03c2")
            << 1;
        QTest::newRow("one word wider than the column")
            << QStringLiteral("276098100000000276098100000000") << 0;
    }
    void cellsAreAsHighAsTheirLines() {
        QFETCH(QString, text);
        QFETCH(int, lines);
        FakeServices services;
        FakePrintDialogs dialogs;
        dialogs.output = output();
        auto shown = list(0, QStringLiteral("60, 100, 60"));
        for (int row = 0; row < 3; ++row)
            shown->AddRow({QString::number(row), text, QStringLiteral("n")});
        RecordingPrinter printer;
        printer.Print(*shown, false);
        QList<int> heights;
        for (const RecordingPrinter::Cell& cell : printer.cells) {
            if (cell.column == 1)
                heights.append(cell.height);
            else
                QCOMPARE(cell.height, printer.lineHeight);
        }
        QCOMPARE(heights.size(), 3);
        QCOMPARE(heights.count(heights.first()), 3);
        // Whole lines of the truncated line height; several lines are measured
        // together, so they may come to a unit more.
        if (lines == 1)
            QCOMPARE(heights.first(), printer.lineHeight);
        else if (lines > 1)
            QVERIFY(heights.first() >= lines * printer.lineHeight &&
                    heights.first() <= lines * (printer.lineHeight + 1));
        else
            QVERIFY(heights.first() >= 2 * printer.lineHeight);
        // The start of the text (the whole text is checked below).
        if (!text.isEmpty())
            QVERIFY(PdfText::page(output(), 1)
                        .simplified()
                        .contains(text.section(QLatin1Char(' '), 0, 0)
                                      .section(QLatin1Char('\n'), 0, 0)
                                      .left(10)));
    }

    // A text wider than its column, a word too wide for it among them (a
    // chip number), prints whole in lines within the column (a line may
    // start at the inset and run past the edge by as much), however the
    // column is aligned; the row is as tall as its lines and the next row
    // starts below them. The same for a heading.
    void aTextWiderThanItsColumnPrintsWhole_data() {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        const QString chip = QStringLiteral("276098100000000276098100000000");
        const auto left = int(myListBox::Alignment::Left);
        QTest::newRow("a chip number, left") << QStringLiteral("Chip") << chip << left;
        QTest::newRow("a chip number, centred")
            << QStringLiteral("Chip") << chip << int(myListBox::Alignment::Center);
        QTest::newRow("a chip number, right")
            << QStringLiteral("Chip") << chip << int(myListBox::Alignment::Right);
        QTest::newRow("a long word among short ones")
            << QStringLiteral("Chip")
            << QStringLiteral("Found at Hauptbahnhofsvorplatzbaustelle north") << left;
        QTest::newRow("a heading wider than its column")
            << QStringLiteral("Transpondernummernverzeichnis") << QStringLiteral("Dog") << left;
    }
    void aTextWiderThanItsColumnPrintsWhole() {
        QFETCH(QString, heading);
        QFETCH(QString, text);
        QFETCH(int, alignment);
        FakeServices services;
        FakePrintDialogs dialogs;
        dialogs.output = output();
        auto shown = list(0, QStringLiteral("60, 80, 60"));
        shown->setHeading(1, heading);
        shown->setColumnAlignment(1, myListBox::Alignment(alignment));
        shown->AddRow({QStringLiteral("A"), text, QStringLiteral("B")});
        shown->AddRow({QStringLiteral("C"), QStringLiteral("Cat"), QStringLiteral("D")});
        RecordingPrinter printer;
        printer.UsePageNumbers = false;
        printer.Print(*shown, false);
        QCOMPARE(PdfText::pages(output()), 1);

        QList<RecordingPrinter::Cell> cells; // column 1 of rows 0 and 1
        for (const RecordingPrinter::Cell& cell : printer.cells)
            if (cell.column == 1)
                cells.append(cell);
        QCOMPARE(cells.size(), 2);
        const RecordingPrinter::Cell& wide = cells.at(0);
        QCOMPARE(wide.width, 80);
        const bool wrapsCell = text.size() > 3;
        if (wrapsCell) {
            QVERIFY(wide.height >= 2 * printer.lineHeight);
            QCOMPARE(cells.at(1).y, wide.y + wide.height + 2);
        } else {
            QCOMPARE(cells.at(1).y, wide.y + printer.lineHeight + 2);
        }

        // The words printed in column 1 between two lines of the page, in
        // reading order, with every box inside the column.
        const QPointF corner = printer.pSetup->pageLayout().paintRect(QPageLayout::Point).topLeft();
        const QList<PdfText::Word> words = PdfText::words(output(), 1);
        const double left = corner.x() + wide.x;
        const double right = left + wide.width + printer.CellPadding;
        QString outside;
        const double tableTop = corner.y() + printer.TopMargin;
        QCOMPARE(wordsIn(words, left, right, tableTop, corner.y() + wide.y, outside),
                 withoutBlanks(heading));
        QCOMPARE(wordsIn(words, left, right, corner.y() + wide.y, corner.y() + wide.y + wide.height,
                         outside),
                 withoutBlanks(text));
        QVERIFY2(outside.isEmpty(), qPrintable(QStringLiteral("past the column: ") + outside));
    }

    // What the printer promises for any list, read back from the PDF: every
    // cell's text prints whole in its column (no "…", no letter lost; lines
    // broken at blanks, a word wider than the column inside it, a line
    // running past the column's right edge by the cell's inset at most),
    // however the columns are aligned; and every row is as tall as its
    // tallest cell: the next row starts 2 units below that cell's last line,
    // whichever column holds it.
    void cellsWholeRowsAsTallAsTheirTallestCell_data() {
        QTest::addColumn<int>("alignment");
        QTest::newRow("left") << int(myListBox::Alignment::Left);
        QTest::newRow("centred") << int(myListBox::Alignment::Center);
        QTest::newRow("right") << int(myListBox::Alignment::Right);
    }
    void cellsWholeRowsAsTallAsTheirTallestCell() {
        QFETCH(int, alignment);
        FakeServices services;
        FakePrintDialogs dialogs;
        dialogs.output = output();
        auto shown = list(0, QStringLiteral("60, 80, 70"));
        const QList<QStringList> rows = {
            {QStringLiteral("1"), QStringLiteral("Rex"),
             QStringLiteral("276098100000000276098100000000")},
            {QStringLiteral("Hauptbahnhofsvorplatzbaustelle"),
             QStringLiteral("Mixed breed with a long note that wraps in its column twice over"),
             QStringLiteral("B")},
            {QStringLiteral("3"), QStringLiteral("Cat"), QStringLiteral("Dog")},
            {QStringLiteral("4\n5\n6\n7"), QStringLiteral("short"), QStringLiteral("x y")},
            {QStringLiteral("end"), QStringLiteral("end"), QStringLiteral("end")},
        };
        for (int column = 0; column < 3; ++column)
            shown->setColumnAlignment(column, myListBox::Alignment(alignment));
        for (const QStringList& row : rows)
            shown->AddRow(row);
        RecordingPrinter printer;
        printer.UsePageNumbers = false;
        printer.Print(*shown, false);
        QCOMPARE(PdfText::pages(output()), 1);
        QCOMPARE(printer.cells.size(), 15);

        const QPointF corner = printer.pSetup->pageLayout().paintRect(QPageLayout::Point).topLeft();
        const QList<PdfText::Word> words = PdfText::words(output(), 1);
        for (const PdfText::Word& word : words)
            QVERIFY2(!word.text.contains(QChar(0x2026)), qPrintable(word.text));
        constexpr double mmPerPoint = 25.4 / 72.0;
        double previousBottom = -1; // mm: the lowest line of the row before
        for (int row = 0; row < rows.size(); ++row) {
            int height = 0;
            const int top = printer.cells.at(row * 3).y;
            for (int column = 0; column < 3; ++column) {
                const RecordingPrinter::Cell& cell = printer.cells.at(row * 3 + column);
                QCOMPARE(cell.y, top);
                height = std::max(height, cell.height);
            }
            if (row + 1 < rows.size())
                QCOMPARE(printer.cells.at(row * 3 + 3).y, top + height + 2);
            double rowTop = 1e9;
            double rowBottom = -1;
            for (int column = 0; column < 3; ++column) {
                const RecordingPrinter::Cell& cell = printer.cells.at(row * 3 + column);
                const double left = corner.x() + cell.x;
                QString outside;
                QCOMPARE(wordsIn(words, left, left + cell.width + printer.CellPadding,
                                 corner.y() + top, corner.y() + top + height + 2, outside),
                         withoutBlanks(rows.at(row).at(column)));
                QVERIFY2(outside.isEmpty(),
                         qPrintable(QStringLiteral("past the column: ") + outside));
                for (const PdfText::Word& word : words)
                    if (word.box.center().y() > (corner.y() + top) * mmPerPoint &&
                        word.box.center().y() < (corner.y() + top + height + 2) * mmPerPoint &&
                        word.box.center().x() > left * mmPerPoint &&
                        word.box.center().x() < (left + cell.width) * mmPerPoint) {
                        rowTop = std::min(rowTop, word.box.top());
                        rowBottom = std::max(rowBottom, word.box.bottom());
                    }
            }
            // The row starts below the tallest cell of the row before, about
            // 2 units below its last line.
            if (previousBottom >= 0) {
                const double gap = (rowTop - previousBottom) / mmPerPoint;
                QVERIFY2(gap >= -0.1 && gap <= 4,
                         qPrintable(QStringLiteral("row %1 starts %2 units below the row before")
                                        .arg(row)
                                        .arg(gap)));
            }
            previousBottom = rowBottom;
        }
    }

    void zeroWidthColumnPrintsNothing() {
        FakeServices services;
        FakePrintDialogs dialogs;
        dialogs.output = output();
        auto shown = list(0, QStringLiteral("100, 0, 100"));
        shown->setHeading(1, QStringLiteral("Hidden"));
        shown->AddRow({QStringLiteral("Shown"), QStringLiteral("Secret"), QStringLiteral("Also")});
        QCOMPARE(shown->columnWidth(1), 0);
        RecordingPrinter printer;
        printer.Print(*shown, false);
        const QString text = PdfText::page(output(), 1);
        QVERIFY(text.contains(QLatin1String("Shown")));
        QVERIFY(text.contains(QLatin1String("Also")));
        QVERIFY(!text.contains(QLatin1String("Secret")));
        QVERIFY(!text.contains(QLatin1String("Hidden")));
        for (const RecordingPrinter::Cell& cell : printer.cells)
            QVERIFY(cell.column != 1);
    }

    void pageSetupOnlyOnTheFirstPrint() {
        FakeServices services;
        FakePrintDialogs dialogs;
        dialogs.output = output();
        auto shown = list(2);
        qvListboxPrinter printer(Services::installed(), PrintDialogs::installed());
        printer.Print(*shown, true);
        printer.Print(*shown, true);
        QCOMPARE(dialogs.pageSetups, 1);
        QCOMPARE(dialogs.printDialogs, 2);

        // A cancelled page setup prints nothing and is asked again next time.
        qvListboxPrinter other(Services::installed(), PrintDialogs::installed());
        QFile::remove(output());
        dialogs.answers = {false};
        other.Print(*shown, true);
        QVERIFY(!other.pSetup);
        QCOMPARE(dialogs.pageSetups, 2);
        QCOMPARE(dialogs.printDialogs, 2);
        QVERIFY(!QFile::exists(output()));
        other.Print(*shown, true);
        QCOMPARE(dialogs.pageSetups, 3);
        QCOMPARE(dialogs.printDialogs, 3);
        QVERIFY(QFile::exists(output()));

        // A cancelled print dialog keeps the setup and prints nothing.
        QFile::remove(output());
        dialogs.answers = {false};
        other.Print(*shown, true);
        QVERIFY(other.pSetup);
        QVERIFY(!QFile::exists(output()));
    }

    void emptyListPrintsItsHeadings() {
        FakeServices services;
        FakePrintDialogs dialogs;
        dialogs.output = output();
        auto shown = list(0);
        qvListboxPrinter printer(Services::installed(), PrintDialogs::installed());
        printer.UsePageNumbers = false;
        printer.Print(*shown, true);
        QCOMPARE(PdfText::pages(output()), 1);
        const QString text = PdfText::page(output(), 1);
        QVERIFY(text.contains(QLatin1String("Number")));
        QVERIFY(text.contains(QLatin1String("Note")));
        QVERIFY(!text.contains(QLatin1String("Page 1.")));
    }

    void pageNumbersCountOn() {
        FakeServices services;
        FakePrintDialogs dialogs;
        dialogs.output = output();
        auto shown = list(1);
        qvListboxPrinter printer(Services::installed(), PrintDialogs::installed());
        printer.Print(*shown, true);
        QVERIFY(PdfText::page(output(), 1).contains(QLatin1String("Page 1.")));
        printer.Print(*shown, true);
        QVERIFY(PdfText::page(output(), 1).contains(QLatin1String("Page 2.")));
    }

    void theToolbarsPrintThroughTheFactory() {
        FakeServices services;
        FakePrintDialogs dialogs;
        dialogs.output = output();
        auto shown = list(4);
        AppCore core; // opens no database: a list prints what it shows
        DialogFactory factory(core, services, dialogs, TableChanges::get());
        factory.printList(*shown);
        QCOMPARE(PdfText::pages(output()), 1);
        QVERIFY(PdfText::page(output(), 1).contains(QLatin1String("Row 3")));
        // The one printer of the run: no page setup the second time, and no
        // page numbers.
        factory.printList(*shown);
        QCOMPARE(dialogs.pageSetups, 1);
        QVERIFY(!PdfText::page(output(), 1).contains(QLatin1String("Page")));
    }
};

QTEST_MAIN(TestListboxPrinter)
#include "tst_listbox_printer.moc"
