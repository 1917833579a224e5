#pragma once

// A date as a person types it into a date field: day, month and year in the
// order the field shows them, as numbers parted by ".", "/", "-" or blanks
// ("4.3.2020", "04/03/20", "4. 3. 2020"), with a year of four digits or of
// two. A year of
// two digits is of this century unless that lies after next year, then of
// the last ("26" typed in 2024 is 1926, "25" is 2025). Typing gives a year
// from 1900 to 2100 only; dates stored outside that range are no concern of
// this reader.

#include <QDate>
#include <QString>

namespace TypedDate {

constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2100;

enum class Order { DayMonthYear, MonthDayYear, YearMonthDay };

// The order of day, month and year in a QDate display format ("dd.MM.yyyy",
// "M/d/yy", "yyyy-MM-dd"); day, month, year when the format does not tell.
Order orderOf(const QString& displayFormat);

// The date `text` gives in `order`, or an invalid date when it gives none
// (missing or extra parts, letters, a day or month that does not exist, a
// year of one or three digits, a year outside 1900 to 2100). `today` decides
// the century of a two-digit year.
QDate read(const QString& text, Order order, const QDate& today);

// The part of `text` (0 the first, 1 the second, 2 the third, in the text's
// own order) in which a cursor at `cursor` stands, counted by the separators
// read() parts the text by: a cursor right before a separator is in the part
// it ends, one within or after it in the next part.
int partAt(const QString& text, int cursor);

} // namespace TypedDate
