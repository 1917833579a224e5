#pragma once

// A stored date that its date field does not show as stored (a time of day
// after the day, a text that reads as no date, a day the field cannot read):
// written back as stored while the field would store what it held right
// after the record was filled. An edit taken back (a typing undone with
// Escape, a date set and set back) leaves the stored text as it was; a date
// the user sets replaces it.

#include <QString>

#include <optional>

class DateControl;

class KeptDate {
public:
    // Nothing kept: the field's value is the record's.
    KeptDate() = default;
    // `field` has just been filled from `stored`.
    KeptDate(const DateControl& field, const QString& stored);

    // The stored text while `field` holds what the filling gave it, else none.
    std::optional<QString> text(const DateControl& field) const;

private:
    QString mStored;
    QString mFilled; // what the field would have stored right after filling
    bool mKept = false;
};
