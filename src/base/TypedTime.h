#pragma once

// A time of day as a person types it into a time field: hours, minutes and
// optionally seconds on a 24-hour clock, parted by ":" or "." ("16:45",
// "9.05", "16:45:30"), or the digits alone ("1645", "164530"). Hours have one
// or two digits (0 to 23), minutes and seconds two (0 to 59); seconds not
// typed are 0. Everything else reads as no time: an hour alone, a minute of
// one digit ("16:4", which may be half of "16:45"), more parts, blanks,
// letters.

#include <QString>
#include <QTime>

namespace TypedTime {

// The time `text` gives, or an invalid time when it gives none.
QTime read(const QString& text);

} // namespace TypedTime
