// The workbook reader's arithmetic: column names both ways, serial dates in
// both date systems, cell addresses and merged ranges, tints and the indexed
// palette, date number formats, attribute numbers and relationship targets.

#include "exchange/ExcelReader.h"
#include "exchange/ExcelUtilities.h"

#include <QTest>

using namespace ExcelReader;
using namespace ExcelReader::ExcelUtilities;

// Runs the workbook reader's conversion functions over tables of inputs and expected results. Each
// slot ending in _data fills a table, and Qt Test then calls the slot of the same name without
// that ending once per row, where QFETCH takes the values out by column name and type. Slots
// without a table check a few fixed cases directly. Colours travel through these tables inside a
// QVariant, so the type has to be declared to the meta-type system here. The slots share no state
// and may run in any order.
Q_DECLARE_METATYPE(ExcelReader::Color)

namespace {

// Splits 0xRRGGBB into its bytes and leaves the transparency at 0, so 0xCC99FF becomes 204, 153,
// 255.
Color rgb(quint32 value) {
    return {int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF), 0};
}

} // namespace

namespace QTest {
// QCOMPARE calls this to print both colours when they differ; without it a failure would not show
// the values. Qt Test frees the returned text with delete[], hence the copy by qstrdup, which is
// made while the temporary byte array still exists.
template <> char* toString(const ExcelReader::Color& c) {
    return qstrdup(QStringLiteral("(%1, %2, %3, transparency %4)")
                       .arg(c.Red)
                       .arg(c.Green)
                       .arg(c.Blue)
                       .arg(c.Transparency)
                       .toLatin1()
                       .constData());
}
} // namespace QTest

// Qt Test finds the tests through the meta-object, so a new one must be a private slot, and its
// table must bear the same name plus _data.
class TestExcelUtilities : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Letters count as digits 1 to 26 with no zero, which makes the carries the interesting rows:
    // AZ is 1*26+26 = 52, ZZ is 26*26+26 = 702, and AAA follows at 703. XFD is 24*676+6*26+4 =
    // 16384.
    void columnNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("number");
        for (const auto& [name, number] :
             std::initializer_list<std::pair<const char*, qint64>>{{"A", 1},
                                                                   {"Z", 26},
                                                                   {"AA", 27},
                                                                   {"AZ", 52},
                                                                   {"BA", 53},
                                                                   {"ZZ", 702},
                                                                   {"AAA", 703},
                                                                   {"XFD", 16384}})
            QTest::newRow(name) << QString::fromLatin1(name) << number;
    }
    void columnNames() {
        QFETCH(QString, name);
        QFETCH(qint64, number);
        QCOMPARE(ExcelColumnNameToNumber(name), number);
        // Lower case is accepted on the way in, while the way back gives capitals.
        QCOMPARE(ExcelColumnNameToNumber(name.toLower()), number);
        QCOMPARE(GetExcelColumnName(number), name);
    }

    void columnNamesRoundTripAndEdges() {
        // Covers every column up to XFD, so a carry that goes wrong between the table's rows is
        // caught too.
        for (qint64 n = 1; n <= 16384; ++n)
            QCOMPARE(ExcelColumnNameToNumber(GetExcelColumnName(n)), n);
        // 0 stands for "no column" in both directions: an empty name gives it, and zero or a
        // negative number gives an empty name.
        QCOMPARE(ExcelColumnNameToNumber(u""), 0);
        QCOMPARE(GetExcelColumnName(0), QString());
        QCOMPARE(GetExcelColumnName(-5), QString());
    }

    void serialDates_data() {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<bool>("date1904");
        QTest::addColumn<QDateTime>("expected");
        auto at = [](int y, int m, int d, int h = 0, int min = 0) {
            return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC);
        };
        QTest::newRow("1") << "1" << false << at(1900, 1, 1);
        QTest::newRow("59") << "59" << false << at(1900, 2, 28);
        // Excel counts a 29 February 1900 that never existed. Serial 60 therefore falls on the
        // 28th like 59, and from 61 on the serial runs one day ahead of the true count.
        QTest::newRow("60 (the missing 29 February)") << "60" << false << at(1900, 2, 28);
        QTest::newRow("61") << "61" << false << at(1900, 3, 1);
        QTest::newRow("44927") << "44927" << false << at(2023, 1, 1);
        QTest::newRow("45000") << "45000" << false << at(2023, 3, 15);
        QTest::newRow("45000.5") << "45000.5" << false << at(2023, 3, 15, 12);
        QTest::newRow("45000.75") << "45000.75" << false << at(2023, 3, 15, 18);
        QTest::newRow("0") << "0" << false << at(1899, 12, 31);
        // Text that is no number counts as serial 0, the day before serial 1, and not as a missing
        // date.
        QTest::newRow("letters") << "abc" << false << at(1899, 12, 31);
        QTest::newRow("exponent") << "4.5E+4" << false << at(2023, 3, 15);
        // This system starts at 0, not 1, and has no invented day: 1904 was a leap year, so 59 is
        // a real 29 February. The same day is 1462 lower than in the 1900 system, as 43538.75 here
        // and 45000.75 above show.
        QTest::newRow("1904: 0") << "0" << true << at(1904, 1, 1);
        QTest::newRow("1904: 59") << "59" << true << at(1904, 2, 29);
        QTest::newRow("1904: 60") << "60" << true << at(1904, 3, 1);
        QTest::newRow("1904: 42369") << "42369" << true << at(2020, 1, 1);
        QTest::newRow("1904: 43538.75") << "43538.75" << true << at(2023, 3, 15, 18);
    }
    void serialDates() {
        QFETCH(QString, serial);
        QFETCH(bool, date1904);
        QFETCH(QDateTime, expected);
        const std::optional<QDateTime> date = ExcelDateToDate(serial, date1904);
        // QVERIFY leaves the slot when it fails, so the empty optional is never dereferenced
        // below.
        QVERIFY(date.has_value());
        QCOMPARE(*date, expected);
    }

    // An empty cell and a serial far beyond the calendar give no date at all, unlike letters,
    // which give the date of serial 0.
    void serialDatesWithoutADate() {
        QVERIFY(!ExcelDateToDate(u"").has_value());
        QVERIFY(!ExcelDateToDate(u"99999999999999").has_value());
    }

    // Addresses count from 1 but the indexes from 0, so B12 becomes column 1, row 11.
    void addresses_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("column");
        QTest::addColumn<qint64>("row"); // -1: left as it was
        QTest::newRow("B12") << "B12" << 1 << qint64(11);
        QTest::newRow("b12") << "b12" << 1 << qint64(11);
        QTest::newRow("AA1") << "AA1" << 26 << qint64(0);
        QTest::newRow("XFD1048576") << "XFD1048576" << 16383 << qint64(1048575);
        QTest::newRow("AB: no row") << "AB" << 27 << qint64(-1);
        // Without letters the column number is 0, and 0 - 1 in 16 unsigned bits is 65535. Code
        // that uses the index has to expect this value.
        QTest::newRow("12: no column") << "12" << 65535 << qint64(11);
        QTest::newRow("empty") << "" << 65535 << qint64(-1);
        // Row 0 wraps in the same way, in 32 bits, which is why the table holds rows as qint64.
        QTest::newRow("A0") << "A0" << 0 << qint64(4294967295);
    }
    void addresses() {
        QFETCH(QString, address);
        QFETCH(int, column);
        QFETCH(qint64, row);
        // Arbitrary starting values that no row expects as a result. They show that the column is
        // written even for an empty address, while a missing row number leaves 1234 in place.
        quint16 c = 7;
        quint32 r = 1234;
        Worksheet::CellAddressToIndexes(address, c, r);
        QCOMPARE(int(c), column);
        QCOMPARE(qint64(r), row < 0 ? qint64(1234) : row);
    }

    void mergeRanges_data() {
        QTest::addColumn<QString>("range");
        QTest::addColumn<QList<int>>("bounds"); // first column, last column, first row, last row
        QTest::newRow("A1:C3") << "A1:C3" << QList<int>{0, 2, 0, 2};
        // The corners are kept in the order written and not sorted, so a first index may be
        // greater than the last.
        QTest::newRow("C3:A1 (reversed)") << "C3:A1" << QList<int>{2, 0, 2, 0};
        QTest::newRow("B2 (one cell)") << "B2" << QList<int>{1, 1, 1, 1};
        QTest::newRow("A3:XFD3") << "A3:XFD3" << QList<int>{0, 16383, 2, 2};
    }
    void mergeRanges() {
        QFETCH(QString, range);
        QFETCH(QList<int>, bounds);
        const CellMergeInfo info(range);
        // The extra parentheses keep the macro from taking the commas in the braces as separators
        // of its arguments.
        QCOMPARE(
            (QList<int>{info.FirstColumn, info.LastColumn, int(info.FirstRow), int(info.LastRow)}),
            bounds);
    }

    void tints_data() {
        QTest::addColumn<Color>("colour");
        QTest::addColumn<double>("tint");
        QTest::addColumn<Color>("expected");
        // A negative tint darkens in proportion: 255 * 0.75 = 191.25, cut to 191, which is 0xBF.
        QTest::newRow("-0.25 on white") << rgb(0xFFFFFF) << -0.25 << rgb(0xBFBFBF);
        // A tint of 0 still goes through the calculation, and red and green each lose one to
        // rounding. Returning the colour early for 0 would break this row.
        QTest::newRow("0 on 68,114,196") << Color{68, 114, 196, 0} << 0.0 << Color{67, 113, 196, 0};
        // Fractions are cut off, not rounded: 255 * 0.5 = 127.5 gives 127.
        QTest::newRow("0.5 on black") << Color{} << 0.5 << Color{127, 127, 127, 0};
        QTest::newRow("0.4 on black") << Color{} << 0.4 << Color{102, 102, 102, 0};
        QTest::newRow("-1 on red") << rgb(0xFF0000) << -1.0 << Color{};
        QTest::newRow("beyond 1 stays in range") << rgb(0x336699) << 3.0 << rgb(0xFFFFFF);
    }
    void tints() {
        QFETCH(Color, colour);
        QFETCH(double, tint);
        QFETCH(Color, expected);
        QCOMPARE(ApplyTint(colour, tint), expected);
    }

    void indexedColours_data() {
        QTest::addColumn<qint64>("index");
        QTest::addColumn<Color>("expected");
        QTest::newRow("2") << qint64(2) << rgb(0xFF0000);
        QTest::newRow("8") << qint64(8) << rgb(0x000000);
        QTest::newRow("46") << qint64(46) << rgb(0xCC99FF);
        QTest::newRow("50") << qint64(50) << rgb(0x99CC00);
        QTest::newRow("58") << qint64(58) << rgb(0x003300);
        QTest::newRow("64: system foreground") << qint64(64) << rgb(0x000000);
        QTest::newRow("65: system background") << qint64(65) << rgb(0xFFFFFF);
        // An index outside the palette, above or below, gives black.
        QTest::newRow("66") << qint64(66) << rgb(0x000000);
        QTest::newRow("-1") << qint64(-1) << rgb(0x000000);
    }
    void indexedColours() {
        QFETCH(qint64, index);
        QFETCH(Color, expected);
        QCOMPARE(IndexedColor(index), expected);
    }

    void dateFormats_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("date");
        // With an empty code the id alone decides. The rows sit at the edges of the built-in date
        // ids: 14 and 22 are in, 13 and 23 are out, and likewise 36 against 37.
        QTest::newRow("14") << 14 << "" << true;
        QTest::newRow("22") << 22 << "" << true;
        QTest::newRow("13") << 13 << "" << false;
        QTest::newRow("23") << 23 << "" << false;
        QTest::newRow("27") << 27 << "" << true;
        QTest::newRow("36") << 36 << "" << true;
        QTest::newRow("37") << 37 << "" << false;
        QTest::newRow("50") << 50 << "" << true;
        QTest::newRow("58") << 58 << "" << true;
        QTest::newRow("164 without code") << 164 << "" << false;
        QTest::newRow("164 yyyy-mm-dd") << 164 << "yyyy-mm-dd" << true;
        QTest::newRow("165 0.00%") << 165 << "0.00%" << false;
        QTest::newRow("locale in brackets") << 170 << "[$-407]dd/mm/yyyy;@" << true;
        // The d in Red must not count as a day, nor may letters that are quoted or follow a
        // backslash, as in the next two rows.
        QTest::newRow("colour in brackets") << 166 << "[Red]0.00" << false;
        QTest::newRow("quoted text") << 167 << "0 \"days\"" << false;
        QTest::newRow("escaped d") << 168 << "\\d0" << false;
        QTest::newRow("padding and repeat") << 169 << "_(* #,##0_);_(* (#,##0)" << false;
        QTest::newRow("time with AM/PM") << 171 << "h:mm AM/PM" << true;
        // Brackets cannot simply be skipped: around h or ss they mean elapsed time, which counts
        // as a date format even with nothing else in the code.
        QTest::newRow("elapsed hours") << 172 << "[h]:mm" << true;
        QTest::newRow("elapsed seconds alone") << 173 << "[ss]" << true;
        QTest::newRow("currency") << 174 << "#,##0.00 [$\u20AC-407]" << false;
        QTest::newRow("General") << 175 << "General" << false;
    }
    void dateFormats() {
        QFETCH(int, id);
        QFETCH(QString, code);
        QFETCH(bool, date);
        QCOMPARE(IsDateNumberFormat(quint16(id), code), date);
    }

    // The number at the start of the text is used and the rest ignored; where there is none the
    // result is 0, not an error.
    void attributeNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::newRow("12abc") << "12abc" << 12.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        // The &h prefix switches to hexadecimal, 15*16+15 = 255; with no hexadecimal digit after
        // it the result is 0.
        QTest::newRow("&hFF") << "&hFF" << 255.0;
        QTest::newRow("&hzz") << "&hzz" << 0.0;
        QTest::newRow("-0.25") << "-0.25" << -0.25;
        QTest::newRow("10.5") << "10.5" << 10.5;
        QTest::newRow("1e3") << "1e3" << 1000.0;
        QTest::newRow("2.") << "2." << 2.0;
    }
    void attributeNumbers() {
        QFETCH(QString, text);
        QFETCH(double, number);
        QCOMPARE(LeadingNumber(text), number);
    }

    // Only 1 and the word true, in small or capital letters, are accepted here; another word such
    // as yes counts as false.
    void flags() {
        QVERIFY(IsTrue(u"1"));
        QVERIFY(IsTrue(u"true"));
        QVERIFY(IsTrue(u"TRUE"));
        QVERIFY(!IsTrue(u"0"));
        QVERIFY(!IsTrue(u""));
        QVERIFY(!IsTrue(u"yes"));
    }

    // Relative targets start from the folder of xl/workbook.xml, a leading slash starts from the
    // root of the package, and the result never begins with a slash.
    void targets_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("part");
        QTest::newRow("relative") << "worksheets/sheet1.xml"
                                  << "xl/worksheets/sheet1.xml";
        QTest::newRow("absolute") << "/xl/worksheets/sheet1.xml"
                                  << "xl/worksheets/sheet1.xml";
        QTest::newRow("parent") << "../xl/worksheets/s.xml"
                                << "xl/worksheets/s.xml";
        QTest::newRow("dots") << "worksheets/../worksheets/./sheet1.xml"
                              << "xl/worksheets/sheet1.xml";
        QTest::newRow("escaped") << "worksheets/sheet%201.xml"
                                 << "xl/worksheets/sheet 1.xml";
        // The first step up leaves xl, and the further ones have nothing left to remove and are
        // dropped.
        QTest::newRow("never above the root") << "../../../etc/passwd"
                                              << "etc/passwd";
        QTest::newRow("backslashes") << "worksheets\\sheet1.xml"
                                     << "xl/worksheets/sheet1.xml";
    }
    void targets() {
        QFETCH(QString, target);
        QFETCH(QString, part);
        QCOMPARE(ResolveTarget(u"xl/workbook.xml", target), part);
    }
};

// Starts a QCoreApplication only, so the test needs no display. The moc file is included after the
// class because a Q_OBJECT class defined in a .cpp file needs its generated code in the same unit.
QTEST_GUILESS_MAIN(TestExcelUtilities)
#include "tst_excelutilities.moc"
