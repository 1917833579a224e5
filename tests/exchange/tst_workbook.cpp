// Workbooks of several programs read cell by cell into the import's preview;
// the reader's view of sheets, rows, cells, merged ranges, formats, fills and
// theme colours; progress and cancelling; and hostile files, each refused by
// the reader's own limits with a message and nothing else.

#include "exchange/ExcelReader.h"
#include "exchange/SpreadsheetImport.h"
#include "text/Catalogue.h"

#include "TestFiles.h"
#include "WorkbookFixtures.h"

#include <QTest>

#include <memory>

using namespace ExcelReader;

namespace {

// The names are compared with those in the fixtures' list of hostile files, so the spelling must
// match there. The switch has no default, which lets the compiler warn when a new kind is not
// handled.
QString kindName(ReadError::Kind kind) {
    switch (kind) {
    case ReadError::Kind::Unreadable:
        return QStringLiteral("Unreadable");
    case ReadError::Kind::NotZip:
        return QStringLiteral("NotZip");
    case ReadError::Kind::OldFormat:
        return QStringLiteral("OldFormat");
    case ReadError::Kind::Damaged:
        return QStringLiteral("Damaged");
    case ReadError::Kind::Limit:
        return QStringLiteral("Limit");
    case ReadError::Kind::Malformed:
        return QStringLiteral("Malformed");
    case ReadError::Kind::Dtd:
        return QStringLiteral("Dtd");
    case ReadError::Kind::MissingPart:
        return QStringLiteral("MissingPart");
    case ReadError::Kind::NoWorksheet:
        return QStringLiteral("NoWorksheet");
    case ReadError::Kind::SharedString:
        return QStringLiteral("SharedString");
    case ReadError::Kind::EmptySheet:
        return QStringLiteral("EmptySheet");
    }
    // Reached only by a value outside the enumeration; the empty text then matches no name above.
    return {};
}

// Takes 0xRRGGBB and ignores higher bits: 0x4472C4 becomes 68, 114, 196. The fourth member counts
// transparency and not opacity, so 0 is a solid colour.
Color rgb(quint32 value) {
    return {int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF), 0};
}

// Lets a braced Color be compared inside QVERIFY: the call's parentheses hold its commas together,
// while QCOMPARE would take them as separators of macro arguments.
bool sameColour(const Color& a, const Color& b) {
    return a == b;
}

} // namespace

class TestWorkbook : public QObject {
    Q_OBJECT

private:
    // Made once in initTestCase() and shared by all tests, which only read from it.
    std::unique_ptr<WorkbookFixtures> m_files;

    // Passes on what Workbook::Open does, so a refused file throws a ReadError out of this call.
    // messagesNamePartAndLine depends on that.
    std::shared_ptr<Workbook> open(const char* name) {
        return Workbook::Open(m_files->path(QString::fromLatin1(name)));
    }

private Q_SLOTS:
    // Runs once, before the data functions that ask m_files for its lists. If the check fails, Qt
    // Test skips all the tests. English is set because later tests compare words of the English
    // messages.
    void initTestCase() {
        Catalogue::setInterfaceLanguage(QStringLiteral("en"));
        m_files = std::make_unique<WorkbookFixtures>();
        QVERIFY2(m_files->error().isEmpty(), qPrintable(m_files->error()));
    }

    // ---- the preview, cell by cell

    void previewMatchesCellByCell_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("worksheets");
        QTest::addColumn<QJsonArray>("rows");
        const QJsonObject workbooks = m_files->workbooks();
        // A list that came out empty or too short would otherwise only mean fewer checks, and
        // nobody would notice.
        QVERIFY(workbooks.size() >= 8);
        // The key is the workbook's file name and also names the data row, so a failure tells
        // which file it was.
        for (auto it = workbooks.begin(); it != workbooks.end(); ++it) {
            const QJsonObject expected = it.value().toObject();
            QTest::newRow(qPrintable(it.key()))
                << it.key() << expected.value(QStringLiteral("table")).toString()
                << expected.value(QStringLiteral("worksheets")).toInt()
                << expected.value(QStringLiteral("rows")).toArray();
        }
    }
    void previewMatchesCellByCell() {
        QFETCH(QString, name);
        QFETCH(QString, table);
        QFETCH(int, worksheets);
        QFETCH(QJsonArray, rows);
        const std::shared_ptr<Workbook> book = Workbook::Open(m_files->path(name));
        QVERIFY(book);
        QCOMPARE(book->WorksheetCount(), worksheets);
        // Any table name other than "pet" is read as People, a missing one included.
        const std::vector<QStringList> preview = SpreadsheetImport::PreviewRows(
            *book, table == QLatin1String("pet") ? ImportTable::Pet : ImportTable::People);
        const std::vector<QStringList> expected = WorkbookFixtures::rows(rows);
        // The sizes are compared first, here and for each row, so that the indexes below stay in
        // range.
        QCOMPARE(preview.size(), expected.size());
        for (size_t r = 0; r < expected.size(); ++r) {
            QCOMPARE(preview[r].size(), expected[r].size());
            for (qsizetype c = 0; c < expected[r].size(); ++c) {
                // Compared by hand so that a failure names the row and the column, both counted
                // from 0. The two texts go in through a single arg() call, which keeps a percent
                // sign with a digit in a cell from being taken for a placeholder.
                if (preview[r].at(c) != expected[r].at(c))
                    QFAIL(qPrintable(QStringLiteral("row %1, column %2: \"%3\", expected \"%4\"")
                                         .arg(r)
                                         .arg(c)
                                         .arg(preview[r].at(c), expected[r].at(c))));
            }
        }
    }

    // The import window lays the rows out as they are read; each workbook,
    // with shared texts, inline ones, dates, merges and several sheets, must
    // give the rows the whole workbook gives.
    void rowByRowPreviewMatchesTheWholeWorkbook_data() { previewMatchesCellByCell_data(); }
    // Three results have to agree: the rows laid out while reading the file, those from the opened
    // workbook, and the expected ones. Comparing only the first two would miss a mistake that both
    // ways share.
    void rowByRowPreviewMatchesTheWholeWorkbook() {
        QFETCH(QString, name);
        QFETCH(QString, table);
        QFETCH(QJsonArray, rows);
        const ImportTable set =
            table == QLatin1String("pet") ? ImportTable::Pet : ImportTable::People;
        // The overload that takes a path reads the file itself and returns an optional, while the
        // one that takes a workbook returns the rows directly.
        const std::optional<std::vector<QStringList>> streamed =
            SpreadsheetImport::PreviewRows(m_files->path(name), set);
        QVERIFY(streamed);
        const std::shared_ptr<Workbook> book = Workbook::Open(m_files->path(name));
        QVERIFY(book);
        QCOMPARE(*streamed, SpreadsheetImport::PreviewRows(*book, set));
        QCOMPARE(*streamed, WorkbookFixtures::rows(rows));
        // One preview row for each row element, as the whole sheet counts them.
        QCOMPARE(book->Worksheet(0)->RowElementCount(), qint64(streamed->size()));
        // An empty path gives an empty optional and no ReadError.
        QVERIFY(!SpreadsheetImport::PreviewRows(QString(), set));
    }

    // The same bytes go in once by path and once from memory, and the two previews must be equal.
    void dataInMemoryReadsLikeAFile() {
        const QString path = m_files->path(QStringLiteral("zip_shared_rich.xlsx"));
        const auto fromFile = Workbook::Open(path);
        const auto fromData = Workbook::OpenData(readFile(path));
        QVERIFY(fromFile && fromData);
        QCOMPARE(SpreadsheetImport::PreviewRows(*fromData, ImportTable::Pet),
                 SpreadsheetImport::PreviewRows(*fromFile, ImportTable::Pet));
        // As with the preview, an empty path is no error here but gives a null pointer.
        QVERIFY(!Workbook::Open(QString()));
    }

    // ---- sheets, rows and cells

    void sheetList() {
        const auto hidden = open("openpyxl_hidden_three.xlsx");
        QCOMPARE(hidden->Worksheet(0)->Name(), QStringLiteral("Versteckt"));
        QCOMPARE(hidden->Worksheet(2)->Name(), QStringLiteral("Drei"));
        // Sheets count from 0, and an index past the end gives a null pointer, whereas
        // PopulatedRow() and PopulatedCell() throw an IndexError.
        QVERIFY(!hidden->Worksheet(3));

        // A sheet whose r:id has no relationship is left out; the ones behind
        // it move up.
        const auto unknown = open("zip_unknown_rid.xlsx");
        QCOMPARE(unknown->WorksheetCount(), 2);
        QCOMPARE(unknown->Worksheet(1)->Name(), QStringLiteral("Drei"));
        // Cells are addressed column first, then row, both from 0: (0, 0) is A1 and (12, 1) is M2.
        QCOMPARE(unknown->Worksheet(1)->CellValue(0, 0), QStringLiteral("3"));
    }

    // Two ways of counting meet here. PopulatedRow() and PopulatedCell() count the elements that
    // exist, while Cell() and CellValue() take positions in the sheet, which may have gaps.
    void rowsAndCellsWithoutAddresses() {
        const auto book = open("zip_inline_prefixed.xlsx");
        QVERIFY(book->Date1904());
        const auto sheet = book->Worksheet(0);
        QCOMPARE(sheet->RowElementCount(), 4);
        QCOMPARE(sheet->PopulatedRowCount(), 4);
        QList<qint64> numbers;
        for (quint32 i = 0; i < 4; ++i)
            numbers << sheet->PopulatedRow(i)->RowNumber();
        // Row numbers count from 0, so the third row element is the sheet's row 5. Rows 3 and 4
        // have no element, and PopulatedRow(4) below throws although a row with the number 4
        // exists.
        QCOMPARE(numbers, (QList<qint64>{0, 1, 4, 5}));
        QVERIFY_THROWS_EXCEPTION(IndexError, sheet->PopulatedRow(4));

        const auto second = sheet->PopulatedRow(1);
        QCOMPARE(second->PopulatedCellCount(), 5);
        // ColumnNumber counts from 1, unlike RowNumber and unlike the argument of Cell(). The cell
        // behind C2 is D2: its ColumnNumber is 4, but CellValue(3) finds it, and Cell(4) below is
        // E2, which does not exist.
        QCOMPARE(second->PopulatedCell(1).ColumnNumber, 4);  // follows C2
        QCOMPARE(second->PopulatedCell(3).ColumnNumber, 14); // follows M2
        QVERIFY_THROWS_EXCEPTION(IndexError, second->PopulatedCell(5));
        QCOMPARE(second->CellValue(3), QStringLiteral("43"));
        QVERIFY(!second->Cell(4));
        QCOMPARE(sheet->CellValue(2, 1), QStringLiteral("42"));

        const Cell* iso = sheet->Cell(12, 1);
        QVERIFY(iso);
        QCOMPARE(iso->Type, Cell::CellType::BuiltInDate);
        // Date values are in UTC. QDateTime compares points in time, so a value in local time
        // would fail wherever the local zone differs from UTC.
        QCOMPARE(*iso->DateValue, QDateTime(QDate(2021, 5, 6), QTime(7, 8, 9), Qt::UTC));
        QCOMPARE(sheet->Cell(0, 0)->Type, Cell::CellType::SharedString);

        // Two cells for B5: the later is found.
        QCOMPARE(sheet->CellValue(1, 4), QStringLiteral("#DIV/0!"));
        // This is A6. Formula holds the text without a leading equals sign, and Value holds the
        // result, here the text of A1 with an exclamation mark behind it.
        const Cell* formula = sheet->Cell(0, 5);
        QCOMPARE(formula->Formula, QStringLiteral("A1&\"!\""));
        QCOMPARE(formula->Value, QStringLiteral("Erste!"));
    }

    // Holding a row does not keep its workbook alive. Looking up a cell by column needs the
    // worksheet and finds nothing once that is gone, while the row's own list of cells can still
    // be read.
    void aRowOutlivesItsWorksheet() {
        std::shared_ptr<const Row> row;
        {
            auto book = open("zip_inline_prefixed.xlsx");
            row = book->Worksheet(0)->PopulatedRow(0);
            // Shows that the cell is there as long as the workbook lives, so the null below comes
            // from the workbook's end and not from an empty row.
            QVERIFY(row->Cell(0));
        }
        QVERIFY(!row->Cell(0));
        QCOMPARE(row->CellValue(0), QString());
        QCOMPARE(row->PopulatedCell(0).Value, QStringLiteral("Erste"));
    }

    void dateCells() {
        const auto book = open("zip_shared_rich.xlsx");
        const auto sheet = book->Worksheet(0);
        const Cell* custom = sheet->Cell(12, 1); // M2
        // CustomDate stands for a date recognised by a format the workbook defines itself,
        // BuiltInDate for one with a predefined format id such as 14.
        QCOMPARE(custom->Type, Cell::CellType::CustomDate);
        QCOMPARE(custom->DateValue->date(), QDate(2023, 1, 1));
        QVERIFY(custom->Format->ApplyNumberFormat); // written "true"
        // Ids from 164 on belong to the workbook's own formats, so the id alone cannot tell a
        // date. The format code decides, and a percentage stays a plain number.
        const Cell* percent = sheet->Cell(14, 1);   // O2: "0.00%" under id 165
        QCOMPARE(percent->Type, Cell::CellType::PlainValue);
        QVERIFY(!percent->DateValue);
        const Cell* text = sheet->Cell(18, 1); // S2: text in a date format
        QCOMPARE(text->Type, Cell::CellType::SharedString);
        // The date format does not turn text into a date: the type stays SharedString and no date
        // value is set.
        QVERIFY(!text->DateValue);

        const auto openpyxl = open("openpyxl_basic.xlsx");
        const Cell* builtIn = openpyxl->Worksheet(0)->Cell(18, 1); // S2: mm-dd-yy is id 14
        QCOMPARE(builtIn->Format->NumberFormatID, quint16(14));
        QCOMPARE(builtIn->Type, Cell::CellType::BuiltInDate);
        QCOMPARE(builtIn->DateValue->date(), QDate(2023, 3, 15));
        const Cell* withTime = openpyxl->Worksheet(0)->Cell(14, 1); // O2
        // Excel counts dates in days, with the time as a fraction: 18:00 is three quarters of a
        // day, or .75 behind the day's number.
        QCOMPARE(*withTime->DateValue, QDateTime(QDate(2023, 3, 15), QTime(18, 0), Qt::UTC));
    }

    void mergedRanges() {
        const auto book = open("openpyxl_merges.xlsx");
        const auto sheet = book->Worksheet(0);
        QCOMPARE(sheet->CellMergeInfoRecordCount(), 2);
        const CellMergeInfo& whole = sheet->CellMergeInfoRecord(1);
        QCOMPARE(whole.FirstColumn, quint16(0));
        // A worksheet has 16,384 columns, so 16383 is the last one counted from 0. The range spans
        // whole rows.
        QCOMPARE(whole.LastColumn, quint16(16383));
        // Addresses are compared, not contents: a merged cell points to the worksheet's own record
        // and holds no copy of it.
        QCOMPARE(sheet->Cell(0, 0)->MergeInfo.get(), &sheet->CellMergeInfoRecord(0));
        QCOMPARE(sheet->Cell(0, 2)->MergeInfo.get(), &whole);
        QVERIFY(!sheet->Cell(2, 0)->MergeInfo); // C1 lies outside A1:B2
        QVERIFY(!sheet->Cell(1, 1));            // no cell is made for a covered position
        QVERIFY_THROWS_EXCEPTION(IndexError, sheet->CellMergeInfoRecord(2));
    }

    void formatsFillsAndThemeColours() {
        const auto book = open("zip_shared_rich.xlsx");
        // The whole colour scheme, light and dark swapped into their slots.
        const QList<Color>& theme = book->ThemeColors();
        // Twelve slots: 0 to 3 for the light and dark colours, 4 to 9 for the accents, 10 and 11
        // for the two hyperlink colours. Theme numbers in cells and fonts index this list.
        QCOMPARE(theme.size(), 12);
        QCOMPARE(theme[0], rgb(0xFFFFFF));
        QCOMPARE(theme[1], rgb(0x000000));
        QCOMPARE(theme[2], rgb(0xEEECE1));
        QCOMPARE(theme[3], rgb(0x1F497D));
        QCOMPARE(theme[4], rgb(0x4472C4));
        QCOMPARE(theme[10], rgb(0x0563C1));
        QCOMPARE(theme[11], rgb(0x954F72));
        // The first argument is a position in the theme list, the third a colour in hexadecimal
        // digits.
        QVERIFY(sameColour(book->ColorFromAttributes(u"10", {}, {}, {}), rgb(0x0563C1)));
        // Twelve is one past the last slot and gives a default Color instead of an error.
        QVERIFY(sameColour(book->ColorFromAttributes(u"12", {}, {}, {}), Color{}));
        // The theme number wins over the written colour: slot 1 is black, and the red is not used.
        QVERIFY(sameColour(book->ColorFromAttributes(u"1", {}, u"FFFF0000", {}), rgb(0)));
        // Of eight digits the first two are the opacity. FF is solid and gives transparency 0; 80
        // in the next check is 128, and 255 - 128 leaves 127.
        QVERIFY(sameColour(book->ColorFromAttributes({}, {}, u"FF00FF00", {}), rgb(0x00FF00)));
        QVERIFY(
            sameColour(book->ColorFromAttributes({}, {}, u"80FF0000", {}), Color{255, 0, 0, 127}));
        // Once the second argument is given, the written red is not used either, and the result is
        // black.
        QVERIFY(sameColour(book->ColorFromAttributes({}, u"0.5", u"FF0000", {}), rgb(0)));
        QVERIFY(sameColour(book->ColorFromAttributes({}, {}, {}, {}), rgb(0)));

        // A gradient fill keeps its place: fill 3 is the red pattern fill.
        const auto& fills = book->Fills();
        // Styles refer to fills by position. Without an entry for the gradient the red fill would
        // move from 3 to 2, and each later reference would meet the wrong fill.
        QCOMPARE(fills.size(), size_t(4));
        QVERIFY(fills[2]->IsGradient);
        QCOMPARE(fills[1]->Pattern, Fill::PatternValues::Gray125);
        QCOMPARE(fills[3]->Pattern, Fill::PatternValues::Solid);
        QCOMPARE(fills[3]->ForegroundColor, rgb(0xFF0000));
        QVERIFY(fills[3]->HasBackgroundColor);

        const auto& styles = book->Styles();
        QCOMPARE(styles.size(), size_t(4));
        // Both sides are pointers, so this asks for the same fill object and not just for an equal
        // one.
        QCOMPARE(styles[3]->Fill, fills[3]);
        QCOMPARE(styles[3]->ForegroundColor, rgb(0x954F72)); // theme 11
        QVERIFY(styles[3]->FontBold);
        QCOMPARE(styles[3]->FontSize, 10.5f);
        QCOMPARE(styles[3]->FontName, QStringLiteral("Arial"));
        // A style without a border still has a border object, whose style is None.
        QCOMPARE(styles[0]->BorderLeft->Style, Border::BorderStyleValues::None);
        QCOMPARE(styles[1]->FormatCode, QStringLiteral("[$-407]dd/mm/yyyy;@"));
        // T2 points to the workbook's own style object. Cells with the same format share it.
        QCOMPARE(book->Worksheet(0)->Cell(19, 1)->Format, styles[3]);
    }

    // ---- progress and cancelling

    void progressReachesTheEnd() {
        QList<double> reports;
        OpenOptions options;
        options.progress = [&reports](double done) { reports << done; };
        QVERIFY(Workbook::Open(m_files->path(QStringLiteral("openpyxl_basic.xlsx")), options));
        QVERIFY(!reports.isEmpty());
        QCOMPARE(reports.last(), 1.0);
        // Equal values may follow each other, but progress must not go back.
        QVERIFY(std::is_sorted(reports.begin(), reports.end()));
    }

    void cancelStopsOpening() {
        // The flag is passed by address and must outlive the call. It is set before opening
        // starts, so the first look at it already stops the reader. The result is a Cancelled
        // exception, apart from the ReadError of a refused file.
        std::atomic_bool cancel{true};
        OpenOptions options;
        options.cancel = &cancel;
        QVERIFY_THROWS_EXCEPTION(
            Cancelled,
            Workbook::Open(m_files->path(QStringLiteral("openpyxl_basic.xlsx")), options));
    }

    // ---- hostile files

    void hostileFilesAreRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        const QJsonObject hostile = m_files->hostile();
        // Guards against a fixture list that came out short, which would leave files untested
        // without any failure.
        QVERIFY(hostile.size() >= 20);
        for (auto it = hostile.begin(); it != hostile.end(); ++it)
            QTest::newRow(qPrintable(it.key())) << it.key() << it.value().toString();
    }
    // A file may be refused while it is opened or only when its preview is laid out, so one try
    // block covers both steps. The error is caught by a reference that is not const, because the
    // file name may have to be filled in before the message is read.
    void hostileFilesAreRefused() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        const QString path = m_files->path(name);
        try {
            const std::shared_ptr<Workbook> book = Workbook::Open(path);
            QVERIFY(book);
            SpreadsheetImport::PreviewRows(*book, ImportTable::Pet);
            QFAIL("the file was read");
        } catch (ReadError& error) {
            QCOMPARE(kindName(error.kind()), kind);
            // The preview knows no file: the window names it, as here.
            if (error.kind() == ReadError::Kind::NoWorksheet ||
                error.kind() == ReadError::Kind::EmptySheet)
                error.file = path;
            // Every message names the file and says why.
            QVERIFY(error.message().contains(name));
            QVERIFY(!error.explanation().isEmpty());
            // A percent sign left in the text would be a placeholder that was never filled in.
            QVERIFY(!error.explanation().contains(QLatin1String("%")));
        }
        // Laid out row by row, the file is refused for the same reason.
        try {
            // Only the kind is compared this time; the wording has been checked above.
            SpreadsheetImport::PreviewRows(path, ImportTable::Pet);
            QFAIL("the file was read row by row");
        } catch (const ReadError& error) {
            QCOMPARE(kindName(error.kind()), kind);
        }
    }

    void messagesNamePartAndLine() {
        try {
            open("malformed_sheet.xlsx");
            QFAIL("read");
        } catch (const ReadError& error) {
            // The part is the path inside the zip archive, and the line counts within that part.
            QCOMPARE(error.part, QStringLiteral("xl/worksheets/sheet1.xml"));
            QCOMPARE(error.line, 1);
            QVERIFY(error.explanation().contains(
                QStringLiteral("Part xl/worksheets/sheet1.xml, line 1.")));
            // The language can be given for one call and does not depend on the interface
            // language, which is English here.
            QVERIFY(error.explanation("de").contains(QStringLiteral("Bestandteil")));
        }
        try {
            const auto book = open("bad_shared_index.xlsx");
            QFAIL("read");
        } catch (const ReadError& error) {
            // The index of a shared text is checked while the workbook is opened, so the error can
            // name the cell that holds it. No preview is needed to find it.
            QCOMPARE(error.cell, QStringLiteral("A1"));
            QVERIFY(error.explanation().contains(QStringLiteral("refers to text number 5")));
        }
        try {
            open("huge_row.xlsx");
            QFAIL("read");
        } catch (const ReadError& error) {
            // All limits share the kind Limit, and limitKind() tells which one was passed.
            // 1,048,576 is the number of rows a worksheet can have, written with English digit
            // grouping.
            QCOMPARE(error.limitKind(), ReadError::Limit::Rows);
            QVERIFY(error.explanation().contains(QStringLiteral("1,048,576")));
        }
    }
};

QTEST_GUILESS_MAIN(TestWorkbook)
#include "tst_workbook.moc"
