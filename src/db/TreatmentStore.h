#pragma once

// An animal's treatments (table `treatment`): the day, diagnosis, treatment,
// result, a free-text medication, a note, the costs, an optional reminder day
// and the treating vet (`people_GUID`, the empty text for none). The
// medications given in a treatment are MedicationStore's rows with its GUID;
// the files kept with it AttachmentStore's (section "treatment"). Plain
// values in, plain structs out; DatabaseError with the engine's reason when
// a statement fails.
//
// A treatment without reminder day holds NULL when it was added without one
// and the empty text once it was changed without one; both mean none.

#include "db/PeopleStore.h"

#include <QString>

#include <optional>

class Database;

class TreatmentStore {
public:
    struct Treatment {
        QString guid;
        QString peopleGuid;
        QString petGuid;
        double costs = 0;
        QString date;
        QString reminder; // "yyyy-MM-dd", empty for none
        QString diagnosis;
        QString medication;
        QString note;
        QString result;
        QString treatment;
    };

    explicit TreatmentStore(Database& db) : m_db(db) {}

    // The treatment `guid`, or none when there is no such row. NULL columns
    // read as the empty text, NULL costs as 0.
    std::optional<Treatment> get(const QString& guid);
    // Adds the treatment under its own GUID; the reminder day is written only
    // `withReminder`, else the column is left NULL.
    void insert(const Treatment& treatment, bool withReminder);
    // Changes every column but the GUID and the animal of the treatment
    // `treatment.guid` (the reminder as given, empty for none; the vet too).
    // Raises DatabaseError (Strings::kError_RowGone) when no row has that
    // GUID any more.
    void update(const Treatment& treatment);
    // The postal address of the vet `peopleGuid`; none when no person has
    // that GUID.
    std::optional<PersonAddress> vet(const QString& peopleGuid);

    static QString getStatement();

private:
    Database& m_db;
};
