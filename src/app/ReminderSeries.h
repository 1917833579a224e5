#pragma once

// The arithmetic of a reminder series: when each repetition is due, how the
// due moment is written, and how the typed number of repetitions is read.
// Pure functions, no database.
//
// A series repeats the first reminder i = 1, 2, ... count times. Each
// repetition is counted from the entered due day, never from the previous
// one: days and weeks by whole days; months, quarters and years on the year
// and month, keeping the entered day number, which then rolls over into the
// next month where the month is too short (31 January + 1 month is 3 March,
// or 2 March in a leap year; 29 February + 1 year is 1 March).

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace ReminderSeries {

enum class Step { Days, Weeks, Months, Quarters, Years };

// The most repetitions one series may have.
constexpr int kMaxCount = 1000;

// The step an interval text stands for: the catalogue's texts for daily,
// weekly, monthly and quarterly (in the interface language), every other
// text yearly.
Step stepOf(const QString& interval);

// The day repetition `i` of a series that starts on `due` falls on.
QDate dueDate(Step step, int i, const QDate& due);

// "yyyy-MM-dd hh:mm:ss", each part of the time two digits.
QString dateTimeText(const QDate& day, int hours, int minutes, int seconds);

// The due moment of a stored reminder. A text that has no time, or a time
// without seconds, reads those parts as 0; an unreadable date as none.
struct Moment {
    QDate day;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};
Moment readDateTime(const QString& text);

// The number of repetitions as typed: blanks around it ignored, "." or ","
// as the decimal point, the whole part used (2.7 is 2, anything below 1 is
// 0), empty is 0. None for a text that is not a number or a count above
// kMaxCount.
std::optional<int> readCount(const QString& text);

// The due moments of a whole series: the first reminder, then `count`
// repetitions by `interval` (none while the interval is empty).
QStringList dateTimes(const QString& interval, int count, const QDate& due, int hours, int minutes,
                      int seconds);

} // namespace ReminderSeries
