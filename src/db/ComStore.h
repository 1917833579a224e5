#pragma once

// The communication entries of people (table `com`): each a kind (an entry of
// the communication value list) and a number or address, belonging to one
// person by `people_GUID`. Plain values in, plain structs out; DatabaseError
// with the engine's reason when a statement fails.

#include <QString>

#include <optional>
#include <vector>

class Database;

class ComStore {
public:
    struct Entry {
        QString guid;
        QString peopleGuid;
        QString kind;
        QString number;
    };

    explicit ComStore(Database& db) : m_db(db) {}

    // The entry `guid`, or none when there is no such row.
    std::optional<Entry> get(const QString& guid);

    // The entries of the person `people` (GUID, kind and number; NULL read as
    // the empty text), in the order the database keeps them.
    std::vector<Entry> entries(const QString& people);

    // Adds the entry under its own GUID.
    void insert(const Entry& entry);
    // The number of the person's first entry of kind `kind` (as the engine
    // returns them); nothing when the person has none.
    std::optional<QString> firstNumber(const QString& people, const QString& kind);
    // Changes the kind and the number of the entry `guid`. Raises
    // DatabaseError (Strings::kError_RowGone) when no row has that GUID any
    // more.
    void update(const QString& guid, const QString& kind, const QString& number);
    // Deletes the entry `guid`. Raises DatabaseError (Strings::kError_RowGone)
    // when no row has that GUID any more.
    void remove(const QString& guid);

private:
    Database& m_db;
};
