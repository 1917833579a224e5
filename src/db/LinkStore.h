#pragma once

// The links between people and animals (table `people_x_pet`): a former
// owner (`donor` 1), an adopter (`receiver` 1) or any other link, each with
// a date or date-time text (empty or NULL: undated) and a state text. Every
// statement on that table lives here, one section per page that uses it.
// Plain values in, row structs (db/ListRows.h) out; DatabaseError with the
// engine's reason when a statement fails.

#include "db/ListRows.h"

#include <QString>

#include <vector>

class Database;

class LinkStore {
public:
    explicit LinkStore(Database& db) : m_db(db) {}

    // ---- a person's links (the person record's Pets tab)

    // The animals linked to `person`, one row per link, whatever its kind:
    // the newest link date first, undated links last. A link whose animal
    // row is gone is left out.
    std::vector<LinkedAnimalRow> animalsOf(const QString& person);
    static QString animalsOfStatement();

    // ---- an animal's links (the animal record page adds its statements
    // here)

private:
    Database& m_db;
};
