#pragma once

// The links between people and animals (table `people_x_pet`): a former
// owner (`donor` 1), an adopter (`receiver` 1) or any other link, each with
// a date or date-time text (empty or NULL: undated) and a state text. Every
// statement on that table lives here, one section per page that uses it.
// Plain values in, row structs (db/ListRows.h) out; DatabaseError with the
// engine's reason when a statement fails.

#include "db/ListRows.h"

#include <QString>
#include <QVariant>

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

    // ---- an animal's former and new owner (the animal record's intake tab)

    // The person linked as the animal's former owner, or new owner; of
    // several, the first the engine returns; empty when there is none.
    QString formerOwner(const QString& pet);
    QString adopter(const QString& pet);
    // Removes every link of `person` as the new owner of `pet`, and no other
    // link (the same person as former owner stays). Raises DatabaseError,
    // also (Strings::kError_RowGone) when there was no such link.
    void removeAdopter(const QString& person, const QString& pet);

    // ---- the intake tab's blocks: one routine for the former owner and the
    // adopter, told apart by their role

    enum class Role { FormerOwner, Adopter };
    // The person linked to `pet` in `role`; of several, the first the engine
    // returns; empty when there is none.
    QString personAs(Role role, const QString& pet);
    // Links `person` to `pet` in `role`: `date` a date-time text or a null
    // QVariant (stored NULL), `state` the kind of intake or rehoming. The row
    // has no GUID of its own.
    void linkAs(Role role, const QString& person, const QString& pet, const QVariant& date,
                const QString& state);
    // Removes every link of `person` to `pet` in `role`, and no other link.
    // Raises DatabaseError, also (Strings::kError_RowGone) when there was no
    // such link.
    void unlinkAs(Role role, const QString& person, const QString& pet);

    // ---- an animal's linked people (the animal record's People tab)

    // One link of the animal with its person's name and town.
    struct PetLink {
        QString linkGuid; // empty for former-owner and adopter links
        QString personGuid;
        QString date; // as stored: "yyyy-MM-dd[ HH:mm:ss]", empty or NULL read as ""
        int donor = 0;
        int receiver = 0;
        QString state;
        QString lastname;
        QString firstname;
        QString city;
        // A link added on the People tab: neither former owner nor adopter.
        bool removable() const { return donor == 0 && receiver == 0; }
    };
    // The links of `pet` whose person exists, by last name, first name, then
    // city descending.
    std::vector<PetLink> peopleOf(const QString& pet);
    // Adds a link of `person` to `pet` under its own `guid`, dated `date`
    // (local "yyyy-MM-dd HH:mm:ss") with the keyword `state`.
    void addLink(const QString& guid, const QString& person, const QString& pet,
                 const QString& date, const QString& state);
    // Sets the state text of the link `guid`, or deletes it. Both raise
    // DatabaseError, also (Strings::kError_RowGone) when no row has that GUID.
    void setState(const QString& guid, const QString& state);
    void removeLink(const QString& guid);

    // Deletes the links of `pet` while no animal row has that GUID: a new
    // animal that was never saved. Runs inside the caller's transaction
    // (PetStore::discardUnsaved); answers how many went.
    int removeOfUnsavedPet(const QString& pet);

    // The statements, for the checks of their query plans.
    static QString formerOwnerStatement();
    static QString adopterStatement();
    static QString peopleOfStatement();
    static QString byGuidStatement();

private:
    Database& m_db;
};
