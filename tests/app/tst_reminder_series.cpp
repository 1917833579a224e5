// The arithmetic of a reminder series: when each repetition falls (days by
// whole days; months, quarters and years keeping the entered day, which
// rolls over where a month is too short), how the due moment is written and
// read back, and how the typed count is read.

#include "app/ReminderSeries.h"
#include "text/Catalogue.h"
#include "text/strings/RemindersStrings.h"

#include <QTest>

using namespace ReminderSeries;

// Checks the ReminderSeries functions by table: the slots whose names end in _data supply rows,
// and Qt Test runs the slot of the same name once for each row. Expected dates and texts are
// written out as literals, so the arithmetic is not checked against itself. The interface language
// is state shared by all slots: it is set to English before the first one, and a slot that changes
// it has to set it back.
class TestReminderSeries : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The interval texts in the rows below are the English ones; under another language they would
    // count as unknown and repeat yearly.
    void initTestCase() { Catalogue::setInterfaceLanguage(QStringLiteral("en")); }

    void aSeriesFallsOnItsDays_data() {
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QDate>("due");
        QTest::addColumn<QStringList>("days");
        QTest::newRow("daily over the new year")
            << "Daily" << QDate(2023, 12, 31)
            << QStringList{"2023-12-31", "2024-01-01", "2024-01-02"};
        QTest::newRow("weekly over the new year")
            << "Weekly" << QDate(2023, 12, 28) << QStringList{"2023-12-28", "2024-01-04"};
        // Each date is counted from the entered day, not from the one before: 31 February 2023
        // rolls over to 3 March, yet the next is 31 March again, and 31 April becomes 1 May.
        QTest::newRow("monthly from 31 January 2023")
            << "Monthly" << QDate(2023, 1, 31)
            << QStringList{"2023-01-31", "2023-03-03", "2023-03-31", "2023-05-01", "2023-05-31"};
        // With 29 days in February the overflow is one day less: 31 February becomes 2 March.
        QTest::newRow("monthly from 31 January 2024 (leap year)")
            << "Monthly" << QDate(2024, 1, 31)
            << QStringList{"2024-01-31", "2024-03-02", "2024-03-31", "2024-05-01", "2024-05-31"};
        // Three months on is 30 February 2024, one day past the leap month's end, hence 1 March;
        // six months on the 30th is back.
        QTest::newRow("quarterly from 30 November")
            << "Quarterly" << QDate(2023, 11, 30)
            << QStringList{"2023-11-30", "2024-03-01", "2024-05-30"};
        // The 29th returns in 2028, which a series stepping on from 1 March would miss.
        QTest::newRow("yearly from 29 February")
            << "Yearly" << QDate(2024, 2, 29)
            << QStringList{"2024-02-29", "2025-03-01", "2026-03-01", "2027-03-01", "2028-02-29"};
        QTest::newRow("an unknown interval text repeats yearly")
            << "Alle zwei Tage" << QDate(2023, 5, 10) << QStringList{"2023-05-10", "2024-05-10"};
        QTest::newRow("no interval, no repetition")
            << "" << QDate(2023, 5, 10) << QStringList{"2023-05-10"};
    }
    void aSeriesFallsOnItsDays() {
        QFETCH(QString, interval);
        QFETCH(QDate, due);
        QFETCH(QStringList, days);
        // The count leaves out the due moment itself: five expected days ask for four repetitions,
        // a single day for none.
        const QStringList moments = dateTimes(interval, int(days.size()) - 1, due, 10, 0, 0);
        QStringList expected;
        for (const QString& day : days)
            expected.append(day + " 10:00:00");
        QCOMPARE(moments, expected);
    }

    // The German interval texts are the German catalogue's.
    void theIntervalIsReadInTheInterfaceLanguage() {
        Catalogue::setInterfaceLanguage(QStringLiteral("de"));
        const QString monthly = Strings::kReminder_Monthly();
        // Switched back before the first check, because a failing check returns from the slot at
        // once and would leave German set for the slots after it.
        Catalogue::setInterfaceLanguage(QStringLiteral("en"));
        QVERIFY(monthly != QLatin1String("Monthly"));
        QCOMPARE(stepOf(QStringLiteral("Monthly")), Step::Months);
        // Under English the German text is an unknown one, so it falls back to years.
        QCOMPARE(stepOf(monthly), Step::Years);
    }

    void theMomentIsWrittenWithTwoDigits_data() {
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("morning") << 9 << 5 << 0 << "2024-03-05 09:05:00";
        QTest::newRow("midnight") << 0 << 0 << 0 << "2024-03-05 00:00:00";
        QTest::newRow("evening") << 23 << 59 << 58 << "2024-03-05 23:59:58";
    }
    void theMomentIsWrittenWithTwoDigits() {
        QFETCH(int, hours);
        QFETCH(int, minutes);
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(dateTimeText(QDate(2024, 3, 5), hours, minutes, seconds), text);
    }

    // Stored moments without seconds or time read those parts as 0 (the
    // minutes are never taken for seconds).
    void aStoredMomentIsReadBack_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QTime>("time");
        QTest::newRow("full") << "2024-05-17 08:30:05" << QDate(2024, 5, 17) << QTime(8, 30, 5);
        QTest::newRow("no seconds") << "2024-05-17 08:30" << QDate(2024, 5, 17) << QTime(8, 30, 0);
        QTest::newRow("no time") << "2024-05-17" << QDate(2024, 5, 17) << QTime(0, 0, 0);
        // An unreadable text gives a null date with all time parts 0, not an invalid time.
        QTest::newRow("not a moment") << "soon" << QDate() << QTime(0, 0, 0);
    }
    void aStoredMomentIsReadBack() {
        QFETCH(QString, stored);
        QFETCH(QDate, day);
        QFETCH(QTime, time);
        const Moment moment = readDateTime(stored);
        QCOMPARE(moment.day, day);
        QCOMPARE(QTime(moment.hours, moment.minutes, moment.seconds), time);
    }

    void theCountIsRead_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("count"); // -1: refused
        QTest::newRow("3") << "3" << 3;
        // The fraction is cut off, not rounded, with either a point or a comma as separator.
        QTest::newRow("2.7") << "2.7" << 2;
        QTest::newRow("2,7") << "2,7" << 2;
        QTest::newRow("0.5") << "0.5" << 0;
        QTest::newRow("0") << "0" << 0;
        // A negative number reads as 0 and is not refused.
        QTest::newRow("-1") << "-1" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("blanks around") << "  4 " << 4;
        QTest::newRow("abc") << "abc" << -1;
        QTest::newRow("3 times") << "3x" << -1;
        // 1000 is the highest count accepted; one more is refused, not lowered to the limit.
        QTest::newRow("1000") << "1000" << 1000;
        QTest::newRow("1001") << "1001" << -1;
        // Twenty digits exceed even a 64-bit integer, so this must be refused and not wrap round
        // to some small count.
        QTest::newRow("huge") << "99999999999999999999" << -1;
    }
    void theCountIsRead() {
        QFETCH(QString, typed);
        QFETCH(int, count);
        const std::optional<int> read = readCount(typed);
        QCOMPARE(read.has_value(), count >= 0);
        // A refused text holds no value to compare.
        if (read)
            QCOMPARE(*read, count);
    }
};

QTEST_GUILESS_MAIN(TestReminderSeries)
#include "tst_reminder_series.moc"
