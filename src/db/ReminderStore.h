#pragma once

// The reminders (table `reminder`) as the control centre's due list reads and
// discharges them. Plain values in, row structs out; DatabaseError with the
// engine's reason when a statement fails.

#include "db/ListRows.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

class Database;

class ReminderStore {
public:
    // What a reminder is about: the table ("pet", "people", or whatever an
    // older file holds) and the GUID of the record in it.
    struct Target {
        QString table;
        QString guid;
    };

    explicit ReminderStore(Database& db) : m_db(db) {}

    // The reminders due on `today` (the local day) or before, whatever their
    // time of day, oldest first.
    std::vector<ReminderListRow> due(const QDate& today);
    // The local day of the instant `now`: the day the due list is made for.
    static QDate localDay(const QDateTime& now) { return now.toLocalTime().date(); }

    // The record a reminder is about; nothing when there is no such reminder.
    std::optional<Target> target(const QString& guid);

    // Deletes one reminder. Raises DatabaseError when the statement fails or
    // no reminder has that GUID.
    void remove(const QString& guid);

    static QString dueStatement();

private:
    Database& m_db;
};
