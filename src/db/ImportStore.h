#pragma once

// The rows that the spreadsheet import writes: new records of table `pet` or
// `people`, each with a new GUID and the imported texts. All rows of one
// import are one transaction: they are all stored, or none.

#include "db/Database.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

enum class ImportTable { Pet, People };

class ImportStore {
public:
    // Told after each statement how many rows are written; answering false
    // stops the import, and nothing is stored.
    using Progress = std::function<bool(qsizetype done, qsizetype total)>;

    // Inserts every row as a new record of `table`: a new GUID from
    // Guid::make, then the row's texts for `columns` (plain column names
    // of that table), in order. Every value is bound as text; an empty cell is
    // the empty text, never NULL; columns not named stay NULL. The rows are
    // split among statements so that none binds more values than the engine
    // allows, all inside one transaction. Raises DatabaseError with the
    // engine's reason (nothing is stored then); answers false when `progress`
    // stopped it (nothing stored either), true when all rows are stored.
    static bool Insert(Database& db, ImportTable table, const QStringList& columns,
                       const std::vector<QStringList>& rows, const Progress& progress = {});

    // "pet" or "people".
    static QString tableName(ImportTable table);
    // The most values that one statement may bind on this connection.
    static int maxBoundValues(const Database& db);
};
