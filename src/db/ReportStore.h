#pragma once

// The rows of the list reports, as cursors: each answer is a statement
// prepared and bound, not yet stepped, that the report engine steps through
// once (so a list of 100,000 animals holds one row at a time). The lists read
// only their own columns, never pet.* with its picture.

#include "db/Database.h"
#include "db/ListRows.h"

#include <memory>

class ReportStore {
public:
    explicit ReportStore(Database& db) : m_db(db) {}

    // Every animal, newest intake day first; animals without one (empty or
    // NULL) after all others.
    std::unique_ptr<Statement> intakeList();
    // The animals with a rehome day (neither empty nor NULL), by intake day,
    // newest first (not by rehome day).
    std::unique_ptr<Statement> rehomeList();
    // A filter's list statement run as it was built, with its values.
    std::unique_ptr<Statement> filtered(const ListQuery& query);

    static QString intakeStatement();
    static QString rehomeStatement();

private:
    std::unique_ptr<Statement> open(const QString& sql, const SqlValues& values);

    Database& m_db;
};
