#pragma once

// An animal's diary entries (table `diary`): a date with its time, an author
// and a free text, belonging to one animal by `pet_GUID`. Plain values in,
// plain structs out; DatabaseError with the engine's reason when a statement
// fails. Texts are stored as given, the date as the caller writes it
// ("yyyy-MM-dd HH:mm:ss").

#include "db/Database.h"

#include <QString>

#include <optional>

class DiaryStore {
public:
    struct Entry {
        QString guid;
        QString petGuid;
        QString author;
        QString date;
        QString entry;
    };

    explicit DiaryStore(Database& db) : m_db(db) {}

    // The entry `guid`, or none when there is no such row.
    std::optional<Entry> get(const QString& guid);
    // Adds the entry under its own GUID.
    void insert(const Entry& entry);
    // Changes the author, date and text of the entry `entry.guid`; its animal
    // stays. Raises DatabaseError (Strings::kError_RowGone) when no row has
    // that GUID any more.
    void update(const Entry& entry);

    // The entries of the animal `pet`, newest first: GUID, author, date,
    // entry.
    RowSet entriesOf(const QString& pet);
    // Deletes the entry `guid`. Raises DatabaseError (Strings::kError_RowGone)
    // when no row has that GUID any more.
    void remove(const QString& guid);

    static QString entriesStatement();

private:
    Database& m_db;
};
