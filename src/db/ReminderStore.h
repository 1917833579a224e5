#pragma once

// The reminders (table `reminder`): the control centre's due list, and the
// rows the reminder dialog adds (once or as a series), changes and deletes.
// Plain values in, row structs out; DatabaseError with the engine's reason
// when a statement fails.

#include "db/ListRows.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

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

    // One stored reminder, every column but the key.
    struct Reminder {
        QString guid;
        QString userGuid;
        QString ref;
        QString description;
        QString datetime; // "yyyy-MM-dd hh:mm:ss"
        QString interval;
        QString priority;
        QString tabname;
        QString tabGuid;
    };
    // The reminder `guid`; none when there is no such row.
    std::optional<Reminder> get(const QString& guid);
    // Changes the due moment, text and priority of the reminder `guid`.
    // Raises DatabaseError (Strings::kError_RowGone) when no row has it.
    void update(const QString& guid, const QString& datetime, const QString& description,
                const QString& priority);
    // Adds `reminder` once for each due moment of `datetimes`, each row under
    // a new GUID, all rows or none (one transaction); answers the GUIDs.
    // The GUID and due moment of `reminder` itself are not used.
    QStringList insertSeries(const Reminder& reminder, const QStringList& datetimes);
    // The name of the user account `userGuid`; none when there is no such
    // account.
    std::optional<QString> userName(const QString& userGuid);

    static QString dueStatement();
    static QString insertStatement();

private:
    Database& m_db;
};
