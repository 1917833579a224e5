// A time of day as a person types it: hours and minutes, seconds when
// typed, parted by ":" or "." or not at all; everything else refused.

#include "base/TypedTime.h"

#include <QTest>

// Checks TypedTime through rows of typed text: read must give the expected QTime, or an invalid
// one for text it refuses, and partAt must name the part at the cursor. Each _data slot fills the
// table for the test of the same name. Digits without separators are the delicate case in both
// tables, as their parts follow from the number of digits.
class tst_TypedTime : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void read_data();
    void read();
    void thePartAtTheCursor_data();
    void thePartAtTheCursor();
};

void tst_TypedTime::read_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QTime>("time"); // invalid: refused

    QTest::newRow("hours and minutes") << "16:45" << QTime(16, 45, 0);
    QTest::newRow("with seconds") << "16:45:30" << QTime(16, 45, 30);
    QTest::newRow("digits alone") << "1645" << QTime(16, 45, 0);
    // Digits alone are split from the right: the last two are the minutes, so 945 is 9 and 45, not
    // 94 and 5.
    QTest::newRow("three digits") << "945" << QTime(9, 45, 0);
    QTest::newRow("digits alone, seconds") << "164530" << QTime(16, 45, 30);
    // Five digits leave one for the hour: 9, 05, 30.
    QTest::newRow("five digits") << "90530" << QTime(9, 5, 30);
    QTest::newRow("a one-digit hour") << "9:05" << QTime(9, 5, 0);
    QTest::newRow("points") << "9.05" << QTime(9, 5, 0);
    QTest::newRow("points with seconds") << "9.05.07" << QTime(9, 5, 7);
    // QTime(0, 0, 0) is a valid time and differs from QTime(), so midnight cannot be mistaken for
    // a refusal.
    QTest::newRow("midnight") << "0:00" << QTime(0, 0, 0);
    QTest::newRow("midnight, two digits") << "00:00:00" << QTime(0, 0, 0);
    QTest::newRow("the last second") << "23:59:59" << QTime(23, 59, 59);
    QTest::newRow("a zero before the hour") << "09:05" << QTime(9, 5, 0);

    QTest::newRow("hour 24") << "24:00" << QTime();
    QTest::newRow("minute 60") << "16:60" << QTime();
    QTest::newRow("second 60") << "16:45:60" << QTime();
    QTest::newRow("four parts") << "1:2:3:4" << QTime();
    QTest::newRow("empty") << "" << QTime();
    // Two digits are not read as an hour with the minutes left out; three are the fewest accepted
    // without a separator.
    QTest::newRow("an hour alone") << "16" << QTime();
    QTest::newRow("one digit") << "9" << QTime();
    // After a separator a part needs exactly two digits: 16:4 could be meant as 16:04 or as the
    // start of 16:45.
    QTest::newRow("a one-digit minute") << "16:4" << QTime();
    QTest::newRow("a three-digit minute") << "16:450" << QTime();
    QTest::newRow("a one-digit second") << "16:45:3" << QTime();
    QTest::newRow("a three-digit hour") << "016:45" << QTime();
    QTest::newRow("no hour") << ":45" << QTime();
    QTest::newRow("a separator at the end") << "16:45:" << QTime();
    QTest::newRow("two separators") << "16::45" << QTime();
    QTest::newRow("seven digits") << "1645301" << QTime();
    // The middle part has four digits; dropping or regrouping the surplus would yield a time
    // nobody typed.
    QTest::newRow("digits after a typed time") << "10:0030:00" << QTime();
    QTest::newRow("hour 24 as digits") << "2400" << QTime();
    QTest::newRow("letters") << "16h45" << QTime();
    // Blanks are refused even beside a separator, where a typed date allows them.
    QTest::newRow("a blank") << "16: 45" << QTime();
    QTest::newRow("a sign") << "-1:00" << QTime();
}

void tst_TypedTime::read() {
    QFETCH(QString, typed);
    QFETCH(QTime, time);
    // An expected QTime() matches just an invalid result, so this one comparison covers accepted
    // and refused rows.
    QCOMPARE(TypedTime::read(typed), time);
}

// The part a cursor stands in ("|" marks it): 0 the hours, 1 the minutes, 2
// the seconds.
void tst_TypedTime::thePartAtTheCursor_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("part");
    QTest::newRow("the start") << "|16:45" << 0;
    QTest::newRow("in the hours") << "1|6:45" << 0;
    QTest::newRow("before the colon: the hours") << "16|:45" << 0;
    QTest::newRow("after the colon: the minutes") << "16:|45" << 1;
    QTest::newRow("the end of hours and minutes") << "16:45|" << 1;
    QTest::newRow("before the seconds' colon") << "16:45|:30" << 1;
    QTest::newRow("the end with seconds") << "16:45:30|" << 2;
    QTest::newRow("points") << "9.05|" << 1;
    QTest::newRow("a colon typed last") << "16:45:|" << 2;
    QTest::newRow("digits: the end of four") << "1645|" << 1;
    // At the seam between two parts the cursor belongs to the part before it, as it does in front
    // of a colon.
    QTest::newRow("digits: after the hours") << "16|45" << 0;
    QTest::newRow("digits: in the minutes") << "164|5" << 1;
    QTest::newRow("three digits: after the hour") << "9|45" << 0;
    QTest::newRow("three digits: in the minutes") << "94|5" << 1;
    QTest::newRow("six digits: the end") << "073000|" << 2;
    // Six digits part as 07, 30, 00; cursor 3 is past the seam at 2 and before the one at 4, so it
    // is in the minutes.
    QTest::newRow("six digits: the minutes") << "073|000" << 1;
    QTest::newRow("six digits: the end of the minutes") << "0730|00" << 1;
    QTest::newRow("six digits: the hours") << "0|73000" << 0;
    // With a one-digit hour the seams move to 1 and 3: cursor 3 still belongs to the minutes,
    // cursor 4 in the next row to the seconds.
    QTest::newRow("five digits: the end of the minutes") << "905|30" << 1;
    QTest::newRow("five digits: the seconds") << "9053|0" << 2;
    // read refuses this text, but partAt must still answer while the time is being typed.
    QTest::newRow("digits of an hour alone") << "16|" << 0;
}

void tst_TypedTime::thePartAtTheCursor() {
    QFETCH(QString, typed);
    QFETCH(int, part);
    // Found before remove() takes the marker out of the same string: "16:|45" gives cursor 3 in
    // "16:45".
    const int cursor = int(typed.indexOf(QLatin1Char('|')));
    QCOMPARE(TypedTime::partAt(typed.remove(QLatin1Char('|')), cursor), part);
}

QTEST_APPLESS_MAIN(tst_TypedTime)
#include "tst_typedtime.moc"
