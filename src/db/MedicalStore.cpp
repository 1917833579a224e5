#include "db/MedicalStore.h"

#include "db/AttachmentStore.h"
#include "text/strings/PagesStrings.h"

namespace {

// The animals in the shelter's care; NULL counts as the empty text.
const char* const kInCare = "IFNULL(A.day_of_death, '') = '' AND IFNULL(A.rehome_day, '') = ''";

constexpr int kNotFound = 12; // SQLITE_NOTFOUND

QString entryTable(MedicalStore::Entry kind) {
    switch (kind) {
    case MedicalStore::Entry::Treatment:
        return QStringLiteral("treatment");
    case MedicalStore::Entry::Vaccination:
        return QStringLiteral("vaccination");
    case MedicalStore::Entry::Test:
        return QStringLiteral("test");
    case MedicalStore::Entry::Medication:
        return QStringLiteral("medication");
    }
    return {};
}

} // namespace

QString MedicalStore::upcomingVaccinationsStatement() {
    return QStringLiteral("SELECT V.GUID, A.name, V.vaccination, V.reminder FROM vaccination V "
                          "INNER JOIN pet A ON A.GUID = V.pet_GUID WHERE V.reminder >= "
                          "date(?, '-1 months') AND %1 ORDER BY V.reminder ASC")
        .arg(QLatin1String(kInCare));
}

QString MedicalStore::currentMedicationsStatement() {
    // The medications that have not ended are read from medication_end (its
    // entries carry the row ID) and sorted; ordered by the bare ID the engine
    // would rather read the whole table backwards, which at a few hundred
    // thousand medications no longer stays in the page cache. The "+" keeps
    // the order and leaves the choice to the range.
    return QStringLiteral("SELECT M.ID, M.GUID, M.pet_GUID, M.medication, M.dosage, M.date_end, "
                          "A.name, A.genre, A.breed, A.petID FROM medication M INNER JOIN pet A "
                          "ON A.GUID = M.pet_GUID WHERE M.date_end >= ? AND %1 ORDER BY +M.ID "
                          "DESC")
        .arg(QLatin1String(kInCare));
}

QString MedicalStore::scheduleStatement(bool byKind) {
    // Given on a day: started on or before it (an empty start counts as
    // started) and ending on or after it. For the week the first condition
    // takes the last of the seven days and the second the first, so that a
    // medication given on any of them is listed.
    return QStringLiteral("SELECT M.GUID, M.pet_GUID, M.medication, M.dosage, M.date_end, A.name, "
                          "A.genre, A.breed, A.petID FROM medication M INNER JOIN pet A ON A.GUID "
                          "= M.pet_GUID WHERE IFNULL(M.date_start, '') <= ? AND M.date_end >= ? "
                          "%1AND %2 ORDER BY M.pet_GUID DESC")
        .arg(byKind ? QStringLiteral("AND A.genre = ? ") : QString(), QLatin1String(kInCare));
}

SqlValues MedicalStore::scheduleValues(Period period, const QString& kind, const QDate& today) {
    const QDate last = period == Period::Week ? today.addDays(6) : today;
    SqlValues values{dayText(last), dayText(today)};
    if (!kind.isEmpty())
        values.append(kind);
    return values;
}

QString MedicalStore::yearStatement(YearList list) {
    // The year test reads every day (no index range can serve strftime); the
    // list's index holds the columns, so the rows with their pictures stay
    // unread.
    const bool intake = list == YearList::Intake;
    const QString day = intake ? QStringLiteral("intake_day") : QStringLiteral("rehome_day");
    const QString kind = intake ? QStringLiteral("intake_kind") : QStringLiteral("rehome_kind");
    return QStringLiteral("SELECT GUID, %1, %2, petID, name, genre, breed, transponder FROM pet "
                          "WHERE strftime('%Y',%1) = ? ORDER BY %1 DESC")
        .arg(day, kind);
}

namespace {

// Steps the vaccinations coming due, each row's columns handed to `each` in
// the engine's UTF-8 (valid until the next step).
template <typename Each>
void readUpcomingVaccinations(Database& db, const QDate& today, Each&& each) {
    Statement statement(db, MedicalStore::upcomingVaccinationsStatement());
    statement.bind({MedicalStore::dayText(today)});
    const int columns[] = {statement.columnIndex(QStringLiteral("GUID")),
                           statement.columnIndex(QStringLiteral("name")),
                           statement.columnIndex(QStringLiteral("vaccination")),
                           statement.columnIndex(QStringLiteral("reminder"))};
    std::string spare[4];
    const auto at = [&](int i) { return statement.textUtf8(columns[i], spare[i]); };
    while (statement.step())
        each(VaccinationListBytes{at(0), at(1), at(2), at(3)});
}

} // namespace

RowBlock MedicalStore::upcomingVaccinationList(const QDate& today, const QLocale& locale) {
    RowBlock block(3);
    ListRows::VaccinationBlockFormat format(locale);
    readUpcomingVaccinations(m_db, today,
                             [&](const VaccinationListBytes& row) { format.add(block, row); });
    block.finish();
    return block;
}

namespace {

// Steps the current medications, each row's columns handed to `each` in the
// engine's UTF-8 (valid until the next step).
template <typename Each>
void readCurrentMedications(Database& db, const QDate& today, Each&& each) {
    Statement statement(db, MedicalStore::currentMedicationsStatement());
    statement.bind({MedicalStore::dayText(today)});
    const int columns[] = {statement.columnIndex(QStringLiteral("GUID")),
                           statement.columnIndex(QStringLiteral("medication")),
                           statement.columnIndex(QStringLiteral("dosage")),
                           statement.columnIndex(QStringLiteral("date_end")),
                           statement.columnIndex(QStringLiteral("name")),
                           statement.columnIndex(QStringLiteral("genre")),
                           statement.columnIndex(QStringLiteral("breed")),
                           statement.columnIndex(QStringLiteral("petID"))};
    std::string spare[8];
    const auto at = [&](int i) { return statement.textUtf8(columns[i], spare[i]); };
    while (statement.step())
        each(MedicationListBytes{at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7)});
}

} // namespace

RowBlock MedicalStore::currentMedicationList(const QDate& today) {
    RowBlock block(3, 1);
    ListRows::MedicationBlockFormat format;
    readCurrentMedications(m_db, today,
                           [&](const MedicationListBytes& row) { format.add(block, row); });
    block.finish();
    return block;
}

RowSet MedicalStore::schedule(Period period, const QString& kind, const QDate& today) {
    return m_db.select(scheduleStatement(!kind.isEmpty()), scheduleValues(period, kind, today));
}

std::vector<YearListRow> MedicalStore::year(YearList list, const QString& year) {
    Statement statement(m_db, yearStatement(list));
    statement.bind({year});
    const bool intake = list == YearList::Intake;
    const int guid = statement.columnIndex(QStringLiteral("GUID"));
    const int day =
        statement.columnIndex(intake ? QStringLiteral("intake_day") : QStringLiteral("rehome_day"));
    const int kind = statement.columnIndex(intake ? QStringLiteral("intake_kind")
                                                  : QStringLiteral("rehome_kind"));
    const int petID = statement.columnIndex(QStringLiteral("petID"));
    const int name = statement.columnIndex(QStringLiteral("name"));
    const int genre = statement.columnIndex(QStringLiteral("genre"));
    const int breed = statement.columnIndex(QStringLiteral("breed"));
    const int transponder = statement.columnIndex(QStringLiteral("transponder"));
    SharedTexts shared;
    std::vector<YearListRow> rows;
    while (statement.step()) {
        rows.push_back({statement.text(guid), statement.text(day, shared),
                        statement.text(kind, shared), statement.text(petID), statement.text(name),
                        statement.text(genre, shared), statement.text(breed, shared),
                        statement.text(transponder)});
    }
    return rows;
}

RowSet MedicalStore::yearRows(YearList list, const QString& year) {
    return m_db.select(yearStatement(list), {year});
}

QString MedicalStore::entriesStatement(Entry kind) {
    switch (kind) {
    case Entry::Treatment:
        return QStringLiteral("SELECT GUID, date, diagnosis, treatment, costs FROM treatment "
                              "WHERE pet_GUID = ? ORDER BY date DESC");
    case Entry::Vaccination:
        return QStringLiteral("SELECT GUID, date, reminder, vaccination FROM vaccination "
                              "WHERE pet_GUID = ? ORDER BY date DESC");
    case Entry::Test:
        return QStringLiteral(
            "SELECT GUID, date, kind, result FROM test WHERE pet_GUID = ? ORDER BY date DESC");
    case Entry::Medication:
        // "pet_GUID <> ''" lets the engine use the partial index medication_pet
        // (an animal's GUID is never empty, so no row is lost).
        return QStringLiteral("SELECT GUID, date_start, date_end, medication FROM medication "
                              "WHERE pet_GUID = ? AND pet_GUID <> '' ORDER BY date_start DESC");
    }
    return {};
}

QString MedicalStore::removeStatement(Entry kind) {
    return QStringLiteral("DELETE FROM %1 WHERE GUID = ?").arg(entryTable(kind));
}

RowSet MedicalStore::entriesOf(Entry kind, const QString& pet) {
    return m_db.select(entriesStatement(kind), {pet});
}

void MedicalStore::remove(Entry kind, const QString& guid) {
    Transaction transaction(m_db);
    AttachmentStore(m_db).removeByOwner(guid);
    if (m_db.execute(removeStatement(kind), {guid}) == 0)
        throw DatabaseError(kNotFound, Strings::kError_RowGone());
    transaction.commit();
}
