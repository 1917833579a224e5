// A date as a person types it: the field's order, a four- or two-digit year
// (two digits: this century unless that lies after next year), 1900 to 2100,
// and everything else refused.

#include "base/TypedDate.h"

#include <QTest>

using Order = TypedDate::Order;

// Feeds rows of typed text to TypedDate's read, orderOf and partAt and compares each answer with
// the row's expectation. Qt Test calls a slot whose name ends in _data first, then runs the slot
// of the same name without the suffix once per row, so each pair of names must change together. An
// invalid QDate in a row means the text must be refused. The tests share nothing but one fixed
// "today", so they can run in any order.
class tst_TypedDate : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void read_data();
    void read();
    void orderOfAFormat_data();
    void orderOfAFormat();
    void thePartAtTheCursor_data();
    void thePartAtTheCursor();
};

namespace {
// Fixed so that the two-digit years do not depend on the day the tests run: next year is 2025,
// which puts the turn between "25" and "26".
const QDate kToday(2024, 2, 29);
}

void tst_TypedDate::read_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Order>("order");
    QTest::addColumn<QDate>("date"); // invalid: refused

    const Order dmy = Order::DayMonthYear;
    const QDate march4(2020, 3, 4);
    QTest::newRow("a whole date") << "04.03.2020" << dmy << march4;
    QTest::newRow("one-digit day and month") << "4.3.2020" << dmy << march4;
    QTest::newRow("slashes") << "4/3/2020" << dmy << march4;
    QTest::newRow("hyphens") << "4-3-2020" << dmy << march4;
    QTest::newRow("blanks") << "4 3 2020" << dmy << march4;
    QTest::newRow("blanks around the points") << " 4. 3. 2020 " << dmy << march4;
    QTest::newRow("two-digit year: this century") << "4.3.20" << dmy << march4;
    // 25 gives 2025, which is next year and not after it, so the century stays.
    QTest::newRow("two digits: next year is this century") << "1.1.25" << dmy << QDate(2025, 1, 1);
    // 26 would give 2026, one year past the limit, so a hundred years come off: 1926.
    QTest::newRow("two digits: after next year, the last") << "1.1.26" << dmy << QDate(1926, 1, 1);
    QTest::newRow("two digits: 99") << "31.12.99" << dmy << QDate(1999, 12, 31);
    QTest::newRow("two digits: 00") << "1.1.00" << dmy << QDate(2000, 1, 1);
    QTest::newRow("the first day") << "1.1.1900" << dmy << QDate(1900, 1, 1);
    QTest::newRow("the last day") << "31.12.2100" << dmy << QDate(2100, 12, 31);
    QTest::newRow("29 February of a leap year") << "29.2.2024" << dmy << QDate(2024, 2, 29);

    // The fault that was seen: the year went, "17.12." stayed, and the
    // typed date's first part became the year.
    QTest::newRow("after 17.12.: 04.03.2020 typed on") << "17.12.04.03.2020" << dmy << QDate();
    // Four digits alone do not make a year: 0403 counts as 403, far below 1900.
    QTest::newRow("the year 403") << "17.12.0403" << dmy << QDate();
    QTest::newRow("no year") << "17.12." << dmy << QDate();
    QTest::newRow("no year, no point") << "17.12" << dmy << QDate();
    QTest::newRow("a year of three digits") << "17.12.202" << dmy << QDate();
    QTest::newRow("a year of one digit") << "17.12.2" << dmy << QDate();
    QTest::newRow("a year of five digits") << "17.12.20255" << dmy << QDate();
    QTest::newRow("before 1900") << "31.12.1899" << dmy << QDate();
    QTest::newRow("after 2100") << "1.1.2101" << dmy << QDate();
    QTest::newRow("29 February, no leap year") << "29.02.2023" << dmy << QDate();
    QTest::newRow("day 32") << "32.1.2020" << dmy << QDate();
    QTest::newRow("day 0") << "0.1.2020" << dmy << QDate();
    QTest::newRow("month 13") << "1.13.2020" << dmy << QDate();
    QTest::newRow("a day of three digits") << "004.3.2020" << dmy << QDate();
    QTest::newRow("two points") << "4..3.2020" << dmy << QDate();
    QTest::newRow("a point at the end") << "4.3.2020." << dmy << QDate();
    QTest::newRow("letters") << "4.März.2020" << dmy << QDate();
    // U+0664 is the Arabic-Indic digit four. QChar::isDigit() accepts it, so a check built on that
    // alone would let this row through.
    QTest::newRow("other digits") << "\u0664.3.2020" << dmy << QDate();
    QTest::newRow("empty") << "" << dmy << QDate();
    // Separators are required here, unlike in a typed time, where digits alone are accepted.
    QTest::newRow("digits only") << "04032020" << dmy << QDate();

    QTest::newRow("month first") << "3/4/2020" << Order::MonthDayYear << march4;
    // The order is binding: 13/4 is not turned round into 13 April when the month does not fit.
    QTest::newRow("month first, no 13th month") << "13/4/2020" << Order::MonthDayYear << QDate();
    QTest::newRow("year first") << "2020-03-04" << Order::YearMonthDay << march4;
    // The two-digit rule follows the year to the front: 20 becomes 2020 here as well.
    QTest::newRow("year first, two digits") << "20-3-4" << Order::YearMonthDay << march4;
}

void tst_TypedDate::read() {
    QFETCH(QString, typed);
    QFETCH(Order, order);
    QFETCH(QDate, date);
    // Handing in kToday instead of the real date is what keeps the expected centuries true in
    // later years.
    QCOMPARE(TypedDate::read(typed, order, kToday), date);
}

void tst_TypedDate::orderOfAFormat_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<Order>("order");
    QTest::newRow("dd.MM.yyyy") << "dd.MM.yyyy" << Order::DayMonthYear;
    QTest::newRow("d/M/yy") << "d/M/yy" << Order::DayMonthYear;
    QTest::newRow("M/d/yyyy") << "M/d/yyyy" << Order::MonthDayYear;
    QTest::newRow("yyyy-MM-dd") << "yyyy-MM-dd" << Order::YearMonthDay;
    // The quoted text holds an M, a y and a d of its own; the order has to come from MM/dd/yyyy
    // behind it.
    QTest::newRow("quoted letters do not count") << "'My day:' MM/dd/yyyy" << Order::MonthDayYear;
    // With no day to place, the answer falls back to day first.
    QTest::newRow("no day in it") << "MM.yyyy" << Order::DayMonthYear;
}

void tst_TypedDate::orderOfAFormat() {
    QFETCH(QString, format);
    QFETCH(Order, order);
    QCOMPARE(TypedDate::orderOf(format), order);
}

// The part a cursor stands in ("|" marks it), in the text's own order.
void tst_TypedDate::thePartAtTheCursor_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("part");
    QTest::newRow("the start") << "|15.2.24" << 0;
    QTest::newRow("before the first point") << "15|.2.24" << 0;
    QTest::newRow("after it") << "15.|2.24" << 1;
    QTest::newRow("before the second point") << "15.2|.24" << 1;
    QTest::newRow("after it: the year") << "15.2.|24" << 2;
    QTest::newRow("the end") << "15.2.24|" << 2;
    QTest::newRow("one digit each: the month") << "1.|2.24" << 1;
    QTest::newRow("one digit each: the year") << "1.2.|24" << 2;
    // The cursor stands behind the point but before the blank, and already counts as in the month:
    // the point parts, the blank beside it does not.
    QTest::newRow("blanks around a point") << "4 .| 3. 2020" << 1;
    QTest::newRow("before the blanks") << "4| . 3. 2020" << 0;
    // Without points the blanks themselves part the text, so two of them before the cursor give
    // part 2.
    QTest::newRow("blanks alone part") << "4 3 |2020" << 2;
    // Leading blanks part nothing; otherwise the day would be counted as part 2.
    QTest::newRow("blanks before the first part") << "  4|.3.2020" << 0;
    QTest::newRow("slashes") << "04/03/|20" << 2;
    // Part 1 is the second part as written, whatever the order makes of it.
    QTest::newRow("hyphens") << "2020-|03-04" << 1;
    QTest::newRow("a point typed last") << "4.3.|" << 2;
    // Three points lie before the cursor, yet the result stops at 2, the last part a date has.
    QTest::newRow("more points than parts") << "1.2.3.4|" << 2;
}

void tst_TypedDate::thePartAtTheCursor() {
    QFETCH(QString, typed);
    QFETCH(int, part);
    // The marker's index is taken before remove() changes the text in place. "15.|2.24" gives
    // cursor 3 and the text "15.2.24", so each row needs exactly one marker.
    const int cursor = int(typed.indexOf(QLatin1Char('|')));
    QCOMPARE(TypedDate::partAt(typed.remove(QLatin1Char('|')), cursor), part);
}

QTEST_GUILESS_MAIN(tst_TypedDate)
#include "tst_typeddate.moc"
