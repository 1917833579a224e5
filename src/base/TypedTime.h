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

// The part of `text` (0 the hours, 1 the minutes, 2 the seconds) in which a
// cursor at `cursor` stands, as read() parts the text: by its separators,
// the digits alone as read() splits them ("1645": the hours up to the second
// digit, the minutes after it). A cursor right before a separator is in the
// part it ends.
int partAt(const QString& text, int cursor);

} // namespace TypedTime
