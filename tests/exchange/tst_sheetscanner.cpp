// The rows of a worksheet read by the scanner of the usual form and by the
// XML reader alone give the same workbook, cell by cell, and the same error
// (kind, part, line) for a broken sheet; forms the scanner does not take are
// left to the XML reader from that row on.

#include "exchange/ExcelReader.h"
#include "exchange/ExcelSheetScanner.h"
#include "exchange/SpreadsheetImport.h"

#include "WorkbookFixtures.h"

#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

#include <optional>

using namespace ExcelReader;

namespace {

// An .xlsx package in memory: the parts the reader needs around one sheet.
QByteArray workbook(const QByteArray& sheet, const QByteArray& sharedTexts = {}) {
    // A cell's `s` counts the xf entries from 0: 0 is the general format, 1 the built-in date
    // format 14, and 2 the custom date format 165 defined above them. A higher number, such as the
    // 9 used in one test, has no entry.
    const QByteArray styles =
        "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<numFmts count=\"1\"><numFmt numFmtId=\"165\" formatCode=\"dd.mm.yyyy\"/></numFmts>"
        "<cellXfs count=\"3\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\" applyNumberFormat=\"1\"/>"
        "<xf numFmtId=\"165\" applyNumberFormat=\"1\"/></cellXfs></styleSheet>";
    // The sheet is found in two steps: its r:id "rId1" leads to the relationship of that name
    // below, whose target is relative to xl/ and so means xl/worksheets/sheet1.xml.
    const QByteArray book =
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<sheets><sheet name=\"Tiere\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    const QByteArray relations =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>";
    std::vector<std::pair<const char*, QByteArray>> parts = {
        {"xl/workbook.xml", book},
        {"xl/_rels/workbook.xml.rels", relations},
        {"xl/styles.xml", styles},
        {"xl/worksheets/sheet1.xml", sheet},
    };
    // Without shared texts the part is left out altogether, so most of the test sheets are read
    // from a package that has none.
    if (!sharedTexts.isEmpty())
        parts.emplace_back("xl/sharedStrings.xml", sharedTexts);

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    // zip_close() gives up the archive's hold on the buffer, yet the finished bytes are read from
    // it afterwards. This extra reference keeps it alive until zip_source_free() below.
    zip_source_keep(target);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    for (const auto& [name, content] : parts) {
        // The last argument, 0, leaves the bytes in our ownership: libzip neither copies nor frees
        // them. `content` refers into `parts`, which lives to the end of the function.
        zip_source_t* source =
            zip_source_buffer(archive, content.constData(), zip_uint64_t(content.size()), 0);
        zip_file_add(archive, name, source, ZIP_FL_OVERWRITE);
    }
    zip_close(archive); // writes while the parts' bytes are still alive
    QByteArray bytes;
    zip_source_open(target);
    // The size is not known beforehand: the position at the end gives it, and then the reading
    // starts again from the beginning.
    zip_source_seek(target, 0, SEEK_END);
    bytes.resize(qsizetype(zip_source_tell(target)));
    zip_source_seek(target, 0, SEEK_SET);
    zip_source_read(target, bytes.data(), zip_uint64_t(bytes.size()));
    zip_source_close(target);
    zip_source_free(target);
    zip_error_fini(&error);
    return bytes;
}

// The prefix x14ac is declared here because some rows use it; a prefix that is not declared is an
// error, as one of the broken sheets shows. The text holds no line break, which the line numbers
// in the tests depend on.
const QByteArray kRoot =
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\">";

QByteArray sheet(const QByteArray& rows, const QByteArray& after = {}) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n" + kRoot +
           "<sheetFormatPr defaultRowHeight=\"15\"/><sheetData>" + rows + "</sheetData>" + after +
           "</worksheet>";
}

// Cells refer to these by index from 0: 0 is Hund, 1 is Katze & Kater, 2 is 45000. The last is a
// text that looks like a number, for a cell with a date format.
const QByteArray kSharedTexts =
    "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<si><t>Hund</t></si><si><t>Katze &amp; Kater</t></si><si><t>45000</t></si></sst>";

// A workbook as text, cell by cell, or the error it raised.
struct Outcome {
    // Stays empty if the workbook cannot be opened; otherwise it begins with an entry about the
    // sheet, followed by one for each row and each cell.
    QStringList cells;
    std::optional<ReadError> error;
    // Rows taken by the scanner in this one read, set after an error too.
    qint64 scanned = 0;
};

// Puts all that is compared about a cell into one text, with "-" for a date or a format it does
// not have. The texts go in through one call of arg() with several values, which fills them in a
// single pass, so a % inside a cell's text is not mistaken for a place to fill.
QString describe(const Cell& cell) {
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(cell.ColumnNumber)
        .arg(int(cell.Type))
        .arg(cell.Value, cell.Formula,
             cell.DateValue ? cell.DateValue->toString(Qt::ISODate) : QStringLiteral("-"),
             cell.Format ? QString::number(cell.Format->NumberFormatID) : QStringLiteral("-"));
}

// `source` is the bytes of a workbook or, with `isPath`, its file name.
Outcome read(const QByteArray& source, bool generalOnly, bool isPath = false) {
    Outcome outcome;
    OpenOptions options;
    // True leaves all rows to the XML reader, which gives the result the scanner is measured
    // against.
    options.generalReaderOnly = generalOnly;
    // The reader keeps a running total, so the rows of this read are the difference between before
    // and after.
    const qint64 before = detail::scannedRows();
    try {
        const auto book = isPath ? Workbook::Open(QString::fromUtf8(source), options)
                                 : Workbook::OpenData(source, options);
        // A missing book or sheet becomes an error like the others, so both ways of reading can be
        // compared in the same manner.
        if (!book || !book->Worksheet(0))
            throw ReadError(ReadError::Kind::NoWorksheet);
        const auto first = book->Worksheet(0);
        // The sheet's own values come first. A sheet without rows therefore gives exactly one
        // entry, which is why the test asks for more than one.
        outcome.cells << QStringLiteral("height %1, merges %2")
                             .arg(first->DefaultRowHeight())
                             .arg(first->CellMergeInfoRecordCount());
        // The index runs over the rows present in the sheet, not over row numbers; the number goes
        // into the entry, so a row given a wrong number is noticed.
        for (quint32 r = 0; r < quint32(first->RowElementCount()); ++r) {
            const auto row = first->PopulatedRow(r);
            outcome.cells << QStringLiteral("row %1").arg(row->RowNumber());
            for (quint32 c = 0; c < quint32(row->PopulatedCellCount()); ++c) {
                const Cell& cell = row->PopulatedCell(c);
                outcome.cells << describe(cell) +
                                     (cell.MergeInfo ? QStringLiteral("|merged") : QString());
            }
        }
    } catch (const ReadError& error) {
        outcome.error = error;
    }
    // Stands after the catch, so a broken sheet also tells how far the scanner came.
    outcome.scanned = detail::scannedRows() - before;
    return outcome;
}

} // namespace

// Each sheet is read twice, once with the scanner allowed and once without, and the two outcomes
// must agree. The expected number of scanned rows shows that the scanner really took part, since
// the comparison alone would also pass if it left everything to the XML reader.
class TestSheetScanner : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void scannerReadsAsTheXmlReader_data() {
        QTest::addColumn<QByteArray>("data");
        // Rows the scanner is to read before it leaves the rest to the reader.
        QTest::addColumn<int>("scanned");
        // For a broken sheet, the line the error names (0: none expected; -1:
        // a malformed part whose line and reason are not compared: the XML
        // reader notices bytes that are no UTF-8 where it decodes the block
        // holding them, and names the line and reason of that moment).
        QTest::addColumn<int>("errorLine");

        // Covers several <t> in one cell, an empty <is>, a <v> next to an <is>, and an <is> in a
        // cell that is not declared as inline text. What each cell should hold is not written
        // down; the two readers only have to agree.
        QTest::newRow("inline texts")
            << workbook(sheet("<row r=\"1\" spans=\"1:3\" x14ac:dyDescent=\"0.25\">"
                              "<c r=\"A1\" t=\"inlineStr\"><is><t>Hund</t></is></c>"
                              "<c r=\"B1\" t=\"inlineStr\"><is><t xml:space=\"preserve\"> zwei  "
                              "Wörter </t><t>+mehr</t></is></c>"
                              "<c r=\"C1\" t=\"inlineStr\"><is/></c>"
                              "<c r=\"D1\" t=\"inlineStr\"><v>7</v><is><t>innen</t></is></c>"
                              "<c r=\"E1\"><is><t>nicht gelesen</t></is><v>3</v></c></row>"))
            << 1 << 0;
        // Covers indexes that are not plain whole numbers: 1.9, an empty <v> and no <v> at all.
        // The last cell is a shared text with a date format.
        QTest::newRow("shared texts")
            << workbook(
                   sheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
                         "<c r=\"B1\" t=\"s\"><v>1.9</v></c><c r=\"C1\" t=\"s\"><v></v></c>"
                         "<c r=\"D1\" t=\"s\"/><c r=\"E1\" t=\"s\" s=\"1\"><v>2</v></c></row>"),
                   kSharedTexts)
            << 1 << 0;
        // Style 9 does not exist among the three formats of the workbook, yet no error is expected
        // for it.
        QTest::newRow("numbers, dates, booleans, errors, formulas")
            << workbook(
                   sheet("<row r=\"1\"><c r=\"A1\"><v>42</v></c>"
                         "<c r=\"B1\" t=\"n\"><v>-1.5E-3</v></c>"
                         "<c r=\"C1\" s=\"1\"><v>45000.75</v></c>"
                         "<c r=\"D1\" s=\"2\"><v>45000</v></c>"
                         "<c r=\"E1\" t=\"d\"><v>2021-05-06T07:08:09</v></c>"
                         "<c r=\"F1\" t=\"b\"><v>1</v></c><c r=\"G1\" t=\"e\"><v>#DIV/0!</v></c>"
                         "<c r=\"H1\" t=\"str\"><f>A1&amp;\"!\"</f><v>42!</v></c>"
                         "<c r=\"I1\" s=\"1\"><f t=\"shared\" ref=\"I1:I2\" si=\"0\"/></c>"
                         "<c r=\"J1\" s=\"9\"><v>1</v></c></row>"))
            << 1 << 0;
        // Five row elements and so five scanned rows: number 2, an empty 4, one without a number,
        // one with number 0, and number 2 once more. Cells without an address stand between others
        // that have one.
        QTest::newRow("empty cells and rows, no addresses")
            << workbook(
                   sheet("<row r=\"2\"><c r=\"A2\"/><c r=\"B2\" s=\"1\"/><c><v>3</v></c>"
                         "<c r=\"F2\"></c><c t=\"n\"><v>4</v></c></row><row r=\"4\"/>"
                         "<row><c><v>5</v></c></row><row r=\"0\"><c r=\"A9\"><v>6</v></c></row>"
                         "<row r=\"2\"><c r=\"C2\"><v>7</v></c></row>"))
            << 5 << 0;
        // Both kinds of quotes, the five predefined entities, and character references in decimal
        // and hexadecimal form, one of them beyond the first 65536 characters. The scanner must
        // take them all itself.
        QTest::newRow("entities, character references, quotes")
            << workbook(sheet(
                   "<row r='1'><c r='A1' t='inlineStr'><is><t>&amp;&lt;&gt;&quot;&apos; "
                   "&#228;&#xE4;&#x1F600;&#10;x</t></is></c><c r=\"B1\"><v>&#52;2</v></c></row>"))
            << 1 << 0;
        // Inside CDATA, <b> and &amp; are plain text and must not be taken for a tag or an entity.
        QTest::newRow("CDATA")
            << workbook(sheet("<row r=\"1\"><c r=\"A1\"><v><![CDATA[12]]></v></c>"
                              "<c r=\"B1\" t=\"inlineStr\"><is><t>a<![CDATA[<b>&amp;]]>c</t></is>"
                              "</c><c r=\"C1\" t=\"s\"><v><![CDATA[1]]></v></c></row>"),
                        kSharedTexts)
            << 1 << 0;
        // Line breaks and spaces inside tags are allowed in XML and must not make the scanner give
        // up: both rows count. The merged range comes after the rows, so it is known only once
        // they have been read.
        QTest::newRow("lines, spaces and merged ranges")
            << workbook(sheet("\n  <row r=\"1\" >\n    <c r=\"A1\"\n       t=\"n\" ><v>1</v ></c>\n"
                              "  </row>\n  <row r=\"2\"><c r=\"B2\"><v>2</v></c></row>\n",
                              "<mergeCells count=\"1\"><mergeCell ref=\"A1:B2\"/></mergeCells>"))
            << 2 << 0;
        // The scanner takes row 1 and stops at the comment in row 2. Row 3 has the usual form
        // again but stays with the XML reader, so the count is 1 and not 2.
        QTest::newRow("a comment leaves the rest to the reader")
            << workbook(sheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                              "<row r=\"2\"><!-- note --><c r=\"A2\"><v>2</v></c></row>"
                              "<row r=\"3\"><c r=\"A3\"><v>3</v></c></row>"))
            << 1 << 0;
        QTest::newRow("rich text and prefixed elements are the reader's")
            << workbook(sheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                              "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><r><rPr><b/></rPr>"
                              "<t>fett</t></r><t> normal</t><rPh><t>x</t></rPh></is></c></row>"
                              "<row r=\"3\"><x14ac:c r=\"A3\"><v>3</v></x14ac:c></row>"))
            << 1 << 0;
        // XML turns a carriage return with a line feed into a line feed alone, which is left to
        // the XML reader. The first one stands right after row 1, hence one scanned row.
        QTest::newRow("carriage returns are the reader's")
            << workbook(sheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>\r\n"
                              "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>a\r\nb</t></is>"
                              "</c></row>"))
            << 1 << 0;
        // Built without sheet(), which would declare UTF-8. The byte E4 is ä in ISO-8859-1 but no
        // valid text in UTF-8, so the scanner must not touch any row.
        QTest::newRow("a sheet in another encoding is the reader's")
            << workbook("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + kRoot +
                        "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>\xE4</t></is>"
                        "</c></row></sheetData></worksheet>")
            << 0 << 0;
        // A namespace declared on sheetData itself is a form the scanner leaves alone from the
        // start. The replacement finds its place because sheet("") writes an empty pair of these
        // tags.
        QTest::newRow("a sheet declared in the sheet's own tag is the reader's")
            << workbook(sheet("").replace("<sheetData></sheetData>",
                                          "<sheetData xmlns:y=\"urn:y\"><row r=\"1\"><c r=\"A1\">"
                                          "<v>1</v></c></row></sheetData>"))
            << 0 << 0;
        // Well over half a megabyte, so the sheet is read in many pieces that end at arbitrary
        // places: within tags, within &amp; and between the two bytes of an umlaut. All 6000 rows
        // must still be scanned.
        QTest::newRow("rows cut by the ends of the pieces read") << workbook(sheet([] {
            QByteArray rows;
            for (int r = 1; r <= 6000; ++r)
                rows += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" +
                        QByteArray::number(r) +
                        "\" t=\"inlineStr\"><is><t>Text &amp; mehr äöü</t></is></c><c r=\"B" +
                        QByteArray::number(r) + "\"><v>" + QByteArray::number(r * 7) +
                        "</v></c></row>\n";
            return rows;
        }())) << 6000 << 0;

        // Broken sheets: both raise the same error with the same line.
        QTest::newRow("mismatched tag")
            << workbook(sheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>\n<row r=\"2\">\n"
                              "<c r=\"A2\"><v>2</c></row>"))
            << 1 << 4;
        QTest::newRow("truncated sheet")
            << workbook(sheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>\n<row r=\"2\"><c r=\"A")
                            .chopped(int(sizeof("</sheetData></worksheet>") - 1)))
            << 1 << 3;
        // XML itself knows only five named entities; nbsp comes from HTML and would have to be
        // declared.
        QTest::newRow("undeclared entity")
            << workbook(sheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>\n"
                              "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>a&nbsp;b</t></is>"
                              "</c></row>"))
            << 1 << 3;
        // The literal is split after \xE4 because b is a hexadecimal digit too and would otherwise
        // be read as part of the escape.
        QTest::newRow("bytes that are no UTF-8")
            << workbook(sheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>\n\n"
                              "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>a\xE4"
                              "b</t></is></c></row>"))
            << 1 << -1;
        // 2000 good rows stand before the bad byte, and all of them must have been scanned. In the
        // short sheet above the bad byte lies near the start; here it comes many pieces later.
        QTest::newRow("bytes that are no UTF-8, far in")
            << workbook(sheet(
                   QByteArray("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>\n").repeated(2000) +
                   "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>a\xE4"
                   "b</t></is></c></row>"))
            << 2000 << -1;
        QTest::newRow("undeclared attribute prefix")
            << workbook(sheet("<row r=\"1\" foo:bar=\"1\"><c r=\"A1\"><v>1</v></c></row>")) << 0
            << 2;
        QTest::newRow("attribute given twice")
            << workbook(sheet("<row r=\"1\"><c r=\"A1\" s=\"1\" s=\"2\"><v>1</v></c></row>")) << 0
            << 2;
        // XML 1.0 allows no control characters below the space except tab, line feed and carriage
        // return.
        QTest::newRow("a control character")
            << workbook(sheet("<row r=\"1\"><c r=\"A1\"><v>1\x01</v></c></row>")) << 0 << 2;
        // There are only three shared texts, 0 to 2. The form of the second row is in order, so it
        // counts as scanned, and the error about index 7 still has to name its line, 3.
        QTest::newRow("shared text that does not exist")
            << workbook(sheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>\n"
                              "<row r=\"2\"><c r=\"B2\" t=\"s\"><v>7</v></c></row>"),
                        kSharedTexts)
            << 2 << 3;
        // The last column of a sheet is XFD, so an address with four letters lies beyond it.
        QTest::newRow("a column past the last")
            << workbook(sheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>\n"
                              "<row r=\"2\"><c r=\"ABCD2\"><v>1</v></c></row>"))
            << 1 << 3;
        // A sheet ends at row 1048576; this is the first number past it.
        QTest::newRow("a row past the last")
            << workbook(sheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>\n"
                              "<row r=\"1048577\"><c r=\"A1048577\"><v>1</v></c></row>"))
            << 1 << 3;
    }

    void scannerReadsAsTheXmlReader() {
        QFETCH(QByteArray, data);
        QFETCH(int, scanned);
        QFETCH(int, errorLine);
        const Outcome general = read(data, true);
        const Outcome fast = read(data, false);
        // Shows that the option really keeps the scanner out; otherwise the scanner would be
        // compared with itself.
        QCOMPARE(general.scanned, 0);
        // An exact count, so a scanner that gives up sooner than it should is noticed even though
        // the cells still agree.
        QCOMPARE(fast.scanned, scanned);
        QCOMPARE(fast.cells, general.cells);
        QCOMPARE(fast.error.has_value(), general.error.has_value());
        // Both a line number and -1 stand for an expected error; only 0 means that the sheet must
        // be read without one.
        QCOMPARE(general.error.has_value(), errorLine != 0);
        if (general.error) {
            QCOMPARE(int(fast.error->kind()), int(general.error->kind()));
            QCOMPARE(int(fast.error->limitKind()), int(general.error->limitKind()));
            QCOMPARE(fast.error->part, general.error->part);
            QCOMPARE(fast.error->cell, general.error->cell);
            // With -1 the reason may differ between the two, so only kind, limit, part and cell
            // are compared.
            if (errorLine > 0)
                QCOMPARE(fast.error->detail(), general.error->detail());
            QCOMPARE(general.error->part, QStringLiteral("xl/worksheets/sheet1.xml"));
            if (errorLine > 0) {
                QCOMPARE(fast.error->line, general.error->line);
                QCOMPARE(general.error->line, errorLine);
            }
        } else {
            // More than the entry about the sheet itself: two empty results would agree as well
            // and prove nothing.
            QVERIFY(general.cells.size() > 1);
        }
    }

    // Every workbook of the import tests (those of several programs, and the
    // hostile ones) reads alike through both.
    void fixturesReadAlike() {
        const WorkbookFixtures files(true);
        QVERIFY2(files.error().isEmpty(), qPrintable(files.error()));
        QStringList names = files.workbooks().keys() + files.hostile().keys();
        // Keeps the test from passing on a list that is empty or far too short.
        QVERIFY2(names.size() > 20, qPrintable(QString::number(names.size())));
        qint64 scanned = 0;
        for (const QString& name : names) {
            const QByteArray path = files.path(name).toUtf8();
            // Here the source is a file name, so this goes through Workbook::Open(), while the
            // sheets above are opened from memory.
            const Outcome general = read(path, true, true);
            const Outcome fast = read(path, false, true);
            scanned += fast.scanned;
            QVERIFY2(fast.cells == general.cells, qPrintable(name));
            QVERIFY2(fast.error.has_value() == general.error.has_value(), qPrintable(name));
            if (general.error) {
                // Compared only when there is an error, after the line above has made sure that
                // both have one. The name of the file is given with each check, since the loop is
                // a single test.
                QVERIFY2(fast.error->kind() == general.error->kind(), qPrintable(name));
                QVERIFY2(fast.error->line == general.error->line, qPrintable(name));
            }
        }
        // Over all the files the scanner must have read at least one row, or the comparison would
        // say nothing about it.
        QVERIFY(scanned > 0);
    }

    // The preview, which takes the rows one by one as they are read, gets the
    // same from both.
    void previewRowsAreTheSame() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("tiere.xlsx"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Row 1 has the usual form and row 2 begins with a comment, so one preview gets rows from
        // both: the first from the scanner, the second from the XML reader.
        file.write(workbook(sheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c>"
                                  "<c r=\"B1\" t=\"inlineStr\"><is><t>Bello</t></is></c>"
                                  "<c r=\"M1\" s=\"1\"><v>45000</v></c></row>"
                                  "<row r=\"2\"><!-- --><c r=\"A2\"><v>2</v></c></row>"),
                            kSharedTexts));
        // Closing writes out what is still buffered; the preview opens the file by its name and
        // needs it whole.
        file.close();
        OpenOptions general;
        general.generalReaderOnly = true;
        const qint64 before = detail::scannedRows();
        const auto fast = SpreadsheetImport::PreviewRows(path, ImportTable::Pet);
        // Exactly one row came from the scanner, so the change from one reader to the other did
        // happen within this preview.
        QCOMPARE(detail::scannedRows() - before, 1);
        const auto slow = SpreadsheetImport::PreviewRows(path, ImportTable::Pet, general);
        QCOMPARE(*fast, *slow);
        // Agreement alone could hide a mistake common to both, so some cells are checked by value.
        // Shared text 1 is Katze & Kater; M is the 13th column and so index 12, where 45000 with a
        // date format is 2023-03-15.
        QCOMPARE(fast->at(0).at(0), QStringLiteral("Katze & Kater"));
        QCOMPARE(fast->at(0).at(12), QStringLiteral("2023-03-15"));
        QCOMPARE(fast->at(1).at(0), QStringLiteral("2"));
    }
};

// Nothing here needs a window, so the test runs with a plain core application and without a
// screen.
QTEST_GUILESS_MAIN(TestSheetScanner)
#include "tst_sheetscanner.moc"
