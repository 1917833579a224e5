#include "base/TypedDate.h"

#include <QRegularExpression>
#include <QStringList>

namespace TypedDate {

namespace {

// Where a format's first letter `letter` stands outside quoted text, or -1.
int letterAt(const QString& format, QChar letter) {
    bool quoted = false;
    for (int i = 0; i < format.size(); ++i) {
        if (format.at(i) == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && format.at(i) == letter)
            return i;
    }
    return -1;
}

// The number of a part of one to `maxDigits` digits, or -1.
int number(const QString& part, int maxDigits) {
    if (part.isEmpty() || part.size() > maxDigits)
        return -1;
    for (QChar c : part) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    }
    return part.toInt();
}

// One separator between the parts, blanks around it allowed ("4. 3. 2020");
// "4..3.2020" and a trailing "." are slips that may hide a missing part.
const QRegularExpression& separator() {
    static const QRegularExpression separator(QStringLiteral("\\s*[./-]\\s*|\\s+"));
    return separator;
}

} // namespace

Order orderOf(const QString& displayFormat) {
    const int day = letterAt(displayFormat, QLatin1Char('d'));
    const int month = letterAt(displayFormat, QLatin1Char('M'));
    const int year = letterAt(displayFormat, QLatin1Char('y'));
    if (day < 0 || month < 0 || year < 0)
        return Order::DayMonthYear;
    if (year < month && month < day)
        return Order::YearMonthDay;
    if (month < day && day < year)
        return Order::MonthDayYear;
    return Order::DayMonthYear;
}

QDate read(const QString& text, Order order, const QDate& today) {
    const QStringList parts = text.trimmed().split(separator());
    if (parts.size() != 3)
        return {};

    int dayIndex = 0, monthIndex = 1, yearIndex = 2;
    if (order == Order::MonthDayYear) {
        dayIndex = 1;
        monthIndex = 0;
    } else if (order == Order::YearMonthDay) {
        yearIndex = 0;
        dayIndex = 2;
    }
    const int day = number(parts.at(dayIndex), 2);
    const int month = number(parts.at(monthIndex), 2);
    const QString& yearText = parts.at(yearIndex);
    if (day < 1 || month < 1 || (yearText.size() != 2 && yearText.size() != 4))
        return {};
    int year = number(yearText, 4);
    if (year < 0)
        return {};
    if (yearText.size() == 2) {
        year += 2000;
        if (year > today.year() + 1)
            year -= 100;
    }
    if (year < kFirstYear || year > kLastYear)
        return {};
    return QDate(year, month, day); // invalid for a day the month has not
}

int partAt(const QString& text, int cursor) {
    // Blanks before the first part (a match at the start) part nothing.
    int part = 0;
    auto matches = separator().globalMatch(text);
    while (matches.hasNext() && part < 2) {
        const QRegularExpressionMatch match = matches.next();
        if (match.capturedStart() >= cursor)
            break;
        if (match.capturedStart() > 0)
            ++part;
    }
    return part;
}

} // namespace TypedDate
