#pragma once

// The links between people and animals (table `people_x_pet`): every
// statement on that table lives here. A link names the person
// (`people_GUID`) and the animal (`pet_GUID`); `donor` = 1 marks the former
// owner, who handed the animal in, `receiver` = 1 the new owner, who took it.
// Those two links carry no GUID of their own: animal, person and flag tell
// them apart. Plain values in and out; DatabaseError with the engine's
// reason when a statement fails.

#include <QString>

class Database;

class LinkStore {
public:
    explicit LinkStore(Database& db) : m_db(db) {}

    // ---- an animal's former and new owner (the record page's intake tab)

    // The person linked as the animal's former owner, or new owner; of
    // several, the first the engine returns; empty when there is none.
    QString formerOwner(const QString& pet);
    QString adopter(const QString& pet);
    // Removes every link of `person` as the new owner of `pet`, and no other
    // link (the same person as former owner stays). Raises DatabaseError,
    // also (Strings::kError_RowGone) when there was no such link.
    void removeAdopter(const QString& person, const QString& pet);

    // The statements, for the checks of their query plans.
    static QString formerOwnerStatement();
    static QString adopterStatement();

private:
    Database& m_db;
};
