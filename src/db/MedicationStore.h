#pragma once

// An animal's medications (table `medication`): a medicine given from a start
// day to an end day, or without end (long-term, stored with the end day
// "2067-08-16"), with its dosage, a note and its costs, and optionally tied to
// a treatment of the animal by `treatment_GUID` (the empty text for none).
// The files kept with a medication are AttachmentStore's (section
// "medication"). Plain values in, plain structs out; DatabaseError with the
// engine's reason when a statement fails. Texts are stored as given, the
// days as the caller writes them ("yyyy-MM-dd").

#include "db/Database.h"

#include <QString>

#include <optional>

class MedicationStore {
public:
    // The end day that marks a long-term medication.
    static QString longTermEnd() { return QStringLiteral("2067-08-16"); }
    // (PetEntryRows::isLongTerm tells whether a stored end day marks one.)

    struct Medication {
        QString guid;
        QString petGuid;
        QString treatmentGuid;
        double costs = 0;
        QString dateStart;
        QString dateEnd;
        QString dosage;
        QString medication;
        QString note;
    };

    explicit MedicationStore(Database& db) : m_db(db) {}

    // The medication `guid` (its animal and treatment included), or none when
    // there is no such row. NULL costs read as 0.
    std::optional<Medication> get(const QString& guid);
    // The stored end day of the medication `guid`; none without such a row.
    std::optional<QString> dateEnd(const QString& guid);
    // Adds the medication under its own GUID, with every column.
    void insert(const Medication& medication);
    // Changes the costs, days, dosage, name and note of the medication
    // `medication.guid`; its animal and treatment stay. Raises DatabaseError
    // (Strings::kError_RowGone) when no row has that GUID any more.
    void update(const Medication& medication);
    // The medications of the animal `pet` that belong to the treatment
    // `treatment`, in the order they were stored: GUID, date_start,
    // date_end, medication (PetEntryRows::medicationColumns). A medication
    // is deleted with its files by MedicalStore::remove.
    RowSet linked(const QString& pet, const QString& treatment);

    static QString getStatement();
    static QString linkedStatement();

private:
    Database& m_db;
};
