#pragma once

// What a database file says about itself: whether it holds the program's
// tables, and the schema version stamped in table `version`. DatabaseError
// with the engine's reason when a statement fails.

#include <QStringList>

class Database;

class VersionStore {
public:
    explicit VersionStore(Database& db) : m_db(db) {}

    // True when the file holds the tables every later step reads (`prefs`,
    // `pet`, `people`): a keyed file without them is some other database.
    bool hasProgramTables();
    // The program's 19 tables that the file lacks, in the order of creation;
    // empty for a complete database.
    QStringList missingTables();

    // The stamped version; 0 when the table holds no single row.
    long long version();
    // Stamps `version` into the existing rows, or into a new row when the
    // table holds none.
    void stamp(long long version);

private:
    Database& m_db;
};
