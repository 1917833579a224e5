/*
 * Computes the moments of a reminder series as text and reads stored moments and typed counts
 * back. dateTimes picks the step once, then has dueDate work out each repetition from the same
 * starting day, so a day that rolled over in one month does not shift the following ones. Calls
 * share nothing but the constant pattern in readCount.
 */
#include "app/ReminderSeries.h"

#include "text/strings/RemindersStrings.h"

#include <QRegularExpression>

namespace ReminderSeries {

Step stepOf(const QString& interval) {
    if (interval == Strings::kReminder_Daily())
        return Step::Days;
    if (interval == Strings::kReminder_Weekly())
        return Step::Weeks;
    if (interval == Strings::kReminder_Monthly())
        return Step::Months;
    if (interval == Strings::kReminder_Quarterly())
        return Step::Quarters;
    return Step::Years;
}

namespace {

// The first of the month `months` after the month of `due`, then the day
// number of `due` counted from there: a day the month lacks rolls over.
// (QDate::addMonths would clamp it to the month's last day instead.)
QDate monthsLater(const QDate& due, qint64 months) {
    // Months are counted from year 0, so year changes need no special case: 31 January 2023 plus 1
    // gives 24277, which is year 2023, month 2; 1 February plus 30 days is then 3 March.
    const qint64 index = qint64(due.year()) * 12 + (due.month() - 1) + months;
    // Integer division rounds toward zero, so a negative index is shifted to round down: -1 gives
    // year -1 and month 12.
    const qint64 year = index >= 0 ? index / 12 : (index - 11) / 12;
    const int month = int(index - year * 12) + 1;
    return QDate(int(year), month, 1).addDays(due.day() - 1);
}

} // namespace

QDate dueDate(Step step, int i, const QDate& due) {
    if (!due.isValid())
        return {};
    switch (step) {
    case Step::Days:
        return due.addDays(i);
    case Step::Weeks:
        // The long long factor makes the product 64 bits wide, so a large i cannot overflow int.
        return due.addDays(7LL * i);
    case Step::Months:
        return monthsLater(due, i);
    case Step::Quarters:
        return monthsLater(due, 3LL * i);
    case Step::Years:
        return monthsLater(due, 12LL * i);
    }
    return {};
}

QString dateTimeText(const QDate& day, int hours, int minutes, int seconds) {
    auto two = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + two(hours) +
           QLatin1Char(':') + two(minutes) + QLatin1Char(':') + two(seconds);
}

Moment readDateTime(const QString& text) {
    Moment moment;
    const QString trimmed = text.trimmed();
    moment.day = QDate::fromString(trimmed.left(10), QStringLiteral("yyyy-MM-dd"));
    auto part = [&trimmed](int from, int most) {
        // Parts sit at fixed positions: "2024-05-01 08:30" has 16 characters, enough for the
        // minutes at 14, while the seconds at 17 read as 0.
        if (trimmed.size() < from + 2)
            return 0;
        bool ok = false;
        const int value = trimmed.mid(from, 2).toInt(&ok);
        return ok && value >= 0 && value <= most ? value : 0;
    };
    moment.hours = part(11, 23);
    moment.minutes = part(14, 59);
    moment.seconds = part(17, 59);
    return moment;
}

std::optional<int> readCount(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^([+-]?)(\\d*)(?:[.,](\\d*))?$"));
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    const QRegularExpressionMatch match = number.match(trimmed);
    // The pattern also matches a lone sign or decimal point; without a digit that is no number.
    if (!match.hasMatch() || (match.captured(2).isEmpty() && match.captured(3).isEmpty()))
        return std::nullopt;
    if (match.captured(1) == QLatin1String("-"))
        return 0; // below 1: no repetition
    QString whole = match.captured(2);
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole.isEmpty())
        return 0;
    // Leading zeros are gone by now, so "00012" passes as 12, and four digits at most cannot
    // overflow toInt.
    if (whole.size() > 4)
        return std::nullopt;
    const int count = whole.toInt();
    if (count > kMaxCount)
        return std::nullopt;
    return count;
}

QStringList dateTimes(const QString& interval, int count, const QDate& due, int hours, int minutes,
                      int seconds) {
    QStringList moments{dateTimeText(due, hours, minutes, seconds)};
    if (interval.isEmpty())
        return moments;
    const Step step = stepOf(interval);
    // A count of zero or less leaves just the first reminder.
    for (int i = 1; i <= count; ++i)
        moments.append(dateTimeText(dueDate(step, i, due), hours, minutes, seconds));
    return moments;
}

} // namespace ReminderSeries
