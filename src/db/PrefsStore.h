#pragma once

// The shelter's own data: the one row of table `prefs`. Plain values in, a
// plain struct out; DatabaseError with the engine's reason when a statement
// fails.

#include <QString>

class Database;

class PrefsStore {
public:
    // The values the program keeps at hand while it runs.
    struct ShelterValues {
        QString name;
        QString street;
        QString zip;
        QString city;
        QString country;
        QString numbering;
        QString petRegister;
    };

    explicit PrefsStore(Database& db) : m_db(db) {}

    // The shelter's values; all empty when the row is missing.
    ShelterValues shelterValues();

private:
    Database& m_db;
};
