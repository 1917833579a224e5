/*
 * Reads, adds and changes single rows of table `vaccination`, each found by its GUID, with one
 * statement per call and no state of its own.
 */
#include "db/VaccinationStore.h"

#include "db/Database.h"
#include "text/strings/PagesStrings.h"

namespace {
constexpr int kNotFound = 12; // SQLITE_NOTFOUND
} // namespace

std::optional<VaccinationStore::Vaccination> VaccinationStore::get(const QString& guid) {
    const RowSet rows =
        m_db.select(QStringLiteral("SELECT GUID, pet_GUID, date, note, vaccination, reminder FROM "
                                   "vaccination WHERE GUID = ?"),
                    {guid});
    if (rows.isEmpty())
        return std::nullopt;
    // Filled by position in the order of the struct's fields, where the reminder precedes the
    // vaccine's name. The query has these two the other way round, which does no harm because the
    // columns are read by name.
    return Vaccination{
        rows.text(QStringLiteral("GUID")),     rows.text(QStringLiteral("pet_GUID")),
        rows.text(QStringLiteral("date")),     rows.text(QStringLiteral("note")),
        rows.text(QStringLiteral("reminder")), rows.text(QStringLiteral("vaccination"))};
}

void VaccinationStore::insert(const Vaccination& vaccination) {
    m_db.execute(QStringLiteral("INSERT INTO vaccination (GUID, pet_GUID, date, note, reminder, "
                                "vaccination) VALUES (?, ?, ?, ?, ?, ?)"),
                 {vaccination.guid, vaccination.petGuid, vaccination.date, vaccination.note,
                  vaccination.reminder, vaccination.vaccination});
}

void VaccinationStore::update(const Vaccination& vaccination) {
    // The values follow the placeholders, so the GUID comes last. A count of 0 means no row
    // matched, which the engine does not report as a failure.
    if (m_db.execute(QStringLiteral("UPDATE vaccination SET date = ?, note = ?, reminder = ?, "
                                    "vaccination = ? WHERE GUID = ?"),
                     {vaccination.date, vaccination.note, vaccination.reminder,
                      vaccination.vaccination, vaccination.guid}) == 0)
        throw DatabaseError(kNotFound, Strings::kError_RowGone());
}
