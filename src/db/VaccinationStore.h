#pragma once

// An animal's vaccinations (table `vaccination`): the day given, the day it
// is due again (the reminder), the vaccine's name and a note, belonging to
// one animal by `pet_GUID`. The files kept with a vaccination are
// AttachmentStore's (section "vaccination"); the vaccinations coming due are
// MedicalStore's list. Plain values in, plain structs out; DatabaseError with
// the engine's reason when a statement fails. Texts are stored as given, the
// days as the caller writes them ("yyyy-MM-dd").

#include <QString>

#include <optional>

class Database;

class VaccinationStore {
public:
    struct Vaccination {
        QString guid;
        QString petGuid;
        QString date;
        QString note;
        QString reminder;
        QString vaccination;
    };

    explicit VaccinationStore(Database& db) : m_db(db) {}

    // The vaccination `guid`, or none when there is no such row.
    std::optional<Vaccination> get(const QString& guid);
    // Adds the vaccination under its own GUID.
    void insert(const Vaccination& vaccination);
    // Changes the days, note and name of the vaccination `vaccination.guid`;
    // its animal stays. Raises DatabaseError (Strings::kError_RowGone) when no
    // row has that GUID any more.
    void update(const Vaccination& vaccination);

private:
    Database& m_db;
};
