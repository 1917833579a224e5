/*
 * Reads, adds and changes single treatments by GUID, and looks up the address of the person a
 * treatment names as its vet. Values are bound by position, so each value list has to follow the
 * placeholders of its SQL text, while results are read by column name. A missing row is an empty
 * optional when reading and an error when updating.
 */
#include "db/TreatmentStore.h"

#include "db/Database.h"
#include "text/strings/PagesStrings.h"

namespace {
constexpr int kNotFound = 12; // SQLITE_NOTFOUND
} // namespace

// get() reads the result by these column names, so a renamed column has to change in both places.
QString TreatmentStore::getStatement() {
    return QStringLiteral("SELECT GUID, people_GUID, pet_GUID, costs, date, reminder, diagnosis, "
                          "medication, note, result, treatment from treatment WHERE GUID = ?");
}

std::optional<TreatmentStore::Treatment> TreatmentStore::get(const QString& guid) {
    const RowSet rows = m_db.select(getStatement(), {guid});
    if (rows.isEmpty())
        return std::nullopt;
    auto text = [&rows](const char* column) { return rows.text(QString::fromLatin1(column)); };
    Treatment row;
    row.guid = text("GUID");
    row.peopleGuid = text("people_GUID");
    row.petGuid = text("pet_GUID");
    // Costs are the one number among the columns and are read as a real, with the row given
    // explicitly.
    row.costs = rows.real(0, QStringLiteral("costs"));
    row.date = text("date");
    row.reminder = text("reminder");
    row.diagnosis = text("diagnosis");
    row.medication = text("medication");
    row.note = text("note");
    row.result = text("result");
    row.treatment = text("treatment");
    return row;
}

// The two statements differ only in the reminder column. Without withReminder it is left out, so
// the new row gets the column's default and t.reminder is ignored. With it, the text is bound
// between note and result.
void TreatmentStore::insert(const Treatment& t, bool withReminder) {
    if (withReminder) {
        m_db.execute(QStringLiteral("INSERT INTO treatment (GUID, people_GUID, pet_GUID, costs, "
                                    "date, diagnosis, medication, note, reminder, result, "
                                    "treatment) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {t.guid, t.peopleGuid, t.petGuid, t.costs, t.date, t.diagnosis, t.medication,
                      t.note, t.reminder, t.result, t.treatment});
    } else {
        m_db.execute(QStringLiteral("INSERT INTO treatment (GUID, people_GUID, pet_GUID, costs, "
                                    "date, diagnosis, medication, note, result, treatment) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {t.guid, t.peopleGuid, t.petGuid, t.costs, t.date, t.diagnosis, t.medication,
                      t.note, t.result, t.treatment});
    }
}

void TreatmentStore::update(const Treatment& t) {
    // An empty QString would bind as NULL: the reminder and the vet are
    // written as the empty text when there is none.
    auto notNull = [](const QString& text) { return text.isNull() ? QString("") : text; };
    // The vet can change here, but pet_GUID is not written, so a treatment stays with its animal.
    // If no row has the GUID, the result is 0 and the caller gets an error.
    if (m_db.execute(QStringLiteral("UPDATE treatment SET costs = ?, date = ?, diagnosis = ?, "
                                    "medication = ?, note = ?, reminder = ?, result = ?, "
                                    "treatment = ?, people_GUID = ? WHERE GUID = ?"),
                     {t.costs, t.date, t.diagnosis, t.medication, t.note, notNull(t.reminder),
                      t.result, t.treatment, notNull(t.peopleGuid), t.guid}) == 0)
        throw DatabaseError(kNotFound, Strings::kError_RowGone());
}

// The query belongs to PeopleStore and must deliver the columns named below. PersonAddress is
// filled by position, so the order of the texts has to stay that of its fields.
std::optional<PersonAddress> TreatmentStore::vet(const QString& peopleGuid) {
    const RowSet rows = m_db.select(PeopleStore::addressStatement(), {peopleGuid});
    if (rows.isEmpty())
        return std::nullopt;
    return PersonAddress{
        rows.text(QStringLiteral("salutation")), rows.text(QStringLiteral("title")),
        rows.text(QStringLiteral("firstname")),  rows.text(QStringLiteral("lastname")),
        rows.text(QStringLiteral("street")),     rows.text(QStringLiteral("zip")),
        rows.text(QStringLiteral("city"))};
}
