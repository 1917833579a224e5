/*
 * Reads and writes single rows of table `medication` and lists the medications of one treatment.
 * Each call sends one statement with bound values through the shared Database and keeps nothing
 * afterwards, so the next call sees the table as it then stands. The two reads by GUID report a
 * missing row as an empty optional, while update() reports it by throwing.
 */
#include "db/MedicationStore.h"

#include "db/Database.h"
#include "text/strings/PagesStrings.h"

namespace {
constexpr int kNotFound = 12; // SQLITE_NOTFOUND
} // namespace

QString MedicationStore::getStatement() {
    return QStringLiteral("SELECT GUID, pet_GUID, treatment_GUID, date_start, date_end, "
                          "medication, dosage, note, costs from medication WHERE GUID = ?");
}

// Both GUIDs must match, so a row with this treatment but another animal is left out. A row whose
// treatment_GUID is NULL is not found by any bound text, because = is not true for NULL.
QString MedicationStore::linkedStatement() {
    return QStringLiteral("SELECT GUID, date_start, date_end, medication FROM medication WHERE "
                          "pet_GUID = ? AND treatment_GUID = ? ORDER BY ID");
}

std::optional<MedicationStore::Medication> MedicationStore::get(const QString& guid) {
    const RowSet rows = m_db.select(getStatement(), {guid});
    if (rows.isEmpty())
        return std::nullopt;
    Medication row;
    row.guid = rows.text(QStringLiteral("GUID"));
    row.petGuid = rows.text(QStringLiteral("pet_GUID"));
    row.treatmentGuid = rows.text(QStringLiteral("treatment_GUID"));
    row.costs = rows.real(0, QStringLiteral("costs"));
    row.dateStart = rows.text(QStringLiteral("date_start"));
    row.dateEnd = rows.text(QStringLiteral("date_end"));
    row.medication = rows.text(QStringLiteral("medication"));
    row.dosage = rows.text(QStringLiteral("dosage"));
    row.note = rows.text(QStringLiteral("note"));
    return row;
}

std::optional<QString> MedicationStore::dateEnd(const QString& guid) {
    const RowSet rows =
        m_db.select(QStringLiteral("SELECT date_end FROM medication WHERE GUID = ?"), {guid});
    // No row gives none; a row always gives a text, even an empty one.
    if (rows.isEmpty())
        return std::nullopt;
    return rows.text(QStringLiteral("date_end"));
}

// The nine values are bound by position and follow the column list; two swapped texts would be
// stored without an error.
void MedicationStore::insert(const Medication& m) {
    m_db.execute(QStringLiteral("INSERT INTO medication (GUID, pet_GUID, treatment_GUID, costs, "
                                "date_start, date_end, dosage, medication, note) VALUES (?, ?, "
                                "?, ?, ?, ?, ?, ?, ?)"),
                 {m.guid, m.petGuid, m.treatmentGuid, m.costs, m.dateStart, m.dateEnd, m.dosage,
                  m.medication, m.note});
}

// SQLite counts each row the WHERE matches, even if the new values equal the old, so a count of 0
// means the GUID is gone and not that nothing was edited.
void MedicationStore::update(const Medication& m) {
    if (m_db.execute(QStringLiteral("UPDATE medication SET costs = ?, date_start = ?, date_end = "
                                    "?, dosage = ?, medication = ?, note = ? WHERE GUID = ?"),
                     {m.costs, m.dateStart, m.dateEnd, m.dosage, m.medication, m.note, m.guid}) ==
        0)
        throw DatabaseError(kNotFound, Strings::kError_RowGone());
}

RowSet MedicationStore::linked(const QString& pet, const QString& treatment) {
    return m_db.select(linkedStatement(), {pet, treatment});
}
