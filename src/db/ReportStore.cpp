/*
 * Supplies the reports with their rows. Each list has a fixed SQL text, and one private function
 * prepares it, binds the values and hands the statement to the caller, who owns it and does the
 * stepping. The name for a title and a linked person's address are fetched at once instead, since
 * they are single answers. The kind of join decides what happens to records whose animal is not
 * stored: an inner join drops them, a left join keeps them with empty animal columns.
 */
#include "db/ReportStore.h"

// SQLite sorts NULL below every text and the empty text below every other, so the descending order
// puts animals without an intake day at the end.
QString ReportStore::intakeStatement() {
    return QStringLiteral("SELECT GUID, intake_day, intake_kind, petID, name, genre, breed, "
                          "transponder FROM pet ORDER BY intake_day DESC");
}

// One condition shuts out both cases: an empty day fails the comparison, and for NULL the
// comparison is itself NULL, which WHERE doesn't accept.
QString ReportStore::rehomeStatement() {
    return QStringLiteral("SELECT GUID, rehome_day, rehome_kind, petID, name, genre, breed, "
                          "transponder FROM pet WHERE rehome_day <> '' ORDER BY intake_day DESC");
}

// The values go to the placeholders in order, so their number must fit the SQL. If binding throws,
// the unique_ptr frees the statement.
std::unique_ptr<Statement> ReportStore::open(const QString& sql, const SqlValues& values) {
    auto statement = std::make_unique<Statement>(m_db, sql);
    statement->bind(values);
    return statement;
}

std::unique_ptr<Statement> ReportStore::intakeList() {
    return open(intakeStatement(), {});
}

std::unique_ptr<Statement> ReportStore::rehomeList() {
    return open(rehomeStatement(), {});
}

std::unique_ptr<Statement> ReportStore::filtered(const ListQuery& query) {
    // Text and values must come from the same query object, as the placeholders in one are counted
    // by the other.
    return open(query.sql, query.values);
}

// ---------------------------------------------------------------- one animal's reports

QString ReportStore::petDataStatement() {
    // The animal's columns repeat on each row: three treatments give three rows with the same name
    // and petID. The GUID in front is the treatment's, so it is NULL on the single row of an
    // animal without treatments. The condition is on A.GUID; on T.pet_GUID it would remove that
    // row again.
    return QStringLiteral(
        "SELECT T.GUID, A.name, A.petID, A.genre, A.breed, A.colour, A.day_of_birth, "
        "A.day_of_death, A.death_reason, A.intake_day, A.intake_kind, A.neutered, A.passport, "
        "A.rehome_day, A.rehome_kind, A.sex, A.tattoo, A.traces, A.transponder, A.size, A.weight, "
        "T.date, T.reminder, T.diagnosis, T.medication, T.treatment, T.result, T.note FROM pet A "
        "LEFT JOIN treatment T ON A.GUID = T.pet_GUID WHERE A.GUID = ? ORDER BY T.date DESC");
}

QString ReportStore::treatmentsStatement() {
    // The inner join leaves out treatments whose animal has no record, even if they are stored
    // under the GUID bound.
    return QStringLiteral("SELECT T.GUID, A.name, A.petID, T.date, T.reminder, T.costs, "
                          "T.diagnosis, T.medication, T.treatment, T.result, T.note FROM treatment "
                          "T INNER JOIN pet A ON A.GUID = T.pet_GUID WHERE T.pet_GUID = ? ORDER BY "
                          "T.date DESC");
}

QString ReportStore::medicationsStatement() {
    // "<> ''" says nothing new for the GUID bound, but lets the statement
    // use the partial index medication_pet (see Indexes.cpp).
    return QStringLiteral("SELECT M.GUID, A.name, A.petID, M.medication, M.dosage, M.date_start, "
                          "M.date_end FROM medication M LEFT JOIN pet A ON A.GUID = M.pet_GUID "
                          "WHERE M.pet_GUID = ? AND M.pet_GUID <> '' ORDER BY M.date_start DESC");
}

QString ReportStore::testsStatement() {
    return QStringLiteral("SELECT T.GUID, A.name, A.petID, T.date, T.kind, T.result FROM test T "
                          "INNER JOIN pet A ON A.GUID = T.pet_GUID WHERE T.pet_GUID = ? ORDER BY "
                          "T.date DESC");
}

QString ReportStore::diaryStatement() {
    // Takes the GUID from the diary's own column and uses the pet table only for name and petID.
    return QStringLiteral("SELECT D.GUID, D.pet_GUID, D.author, D.date, D.entry, A.name, A.petID "
                          "FROM diary D INNER JOIN pet A ON A.GUID = D.pet_GUID WHERE D.pet_GUID "
                          "= ? ORDER BY D.date DESC");
}

QString ReportStore::petNameStatement() {
    return QStringLiteral("SELECT name FROM pet WHERE GUID = ?");
}

// The part added at the end is one of two fixed texts, so nothing from a caller gets into the SQL.
// The flag's name has no table in front and so must exist in just one of the two joined tables.
QString ReportStore::linkedPersonStatement(Link link) {
    // The flags are stored as the integer 1; the text '1' takes the column's
    // integer affinity and matches it.
    return QStringLiteral("SELECT I.GUID, P.salutation, P.firstname, P.lastname, P.street, P.zip, "
                          "P.city, P.country, P.ID FROM people_x_Pet I INNER JOIN people P ON "
                          "P.GUID = I.people_GUID WHERE I.pet_GUID = ? AND ") +
           (link == Link::Receiver ? QStringLiteral("receiver = '1'")
                                   : QStringLiteral("donor = '1'"));
}

// Like the four functions after it, pairs a statement with the one value its single placeholder
// takes.
std::unique_ptr<Statement> ReportStore::petData(const QString& pet) {
    return open(petDataStatement(), {pet});
}

std::unique_ptr<Statement> ReportStore::treatments(const QString& pet) {
    return open(treatmentsStatement(), {pet});
}

std::unique_ptr<Statement> ReportStore::medications(const QString& pet) {
    return open(medicationsStatement(), {pet});
}

std::unique_ptr<Statement> ReportStore::tests(const QString& pet) {
    return open(testsStatement(), {pet});
}

std::unique_ptr<Statement> ReportStore::diary(const QString& pet) {
    return open(diaryStatement(), {pet});
}

QString ReportStore::petName(const QString& pet) {
    const RowSet rows = m_db.select(petNameStatement(), {pet});
    // A missing animal and one stored without a name both give an empty title.
    return rows.isEmpty() ? QString() : rows.text(QStringLiteral("name"));
}

ReportStore::LinkedPerson ReportStore::linkedPerson(const QString& pet, Link link) {
    const RowSet rows = m_db.select(linkedPersonStatement(link), {pet});
    // Several people may carry the same flag. The statement sets no order, so which of them comes
    // first is up to the database.
    if (rows.isEmpty())
        return {};
    const auto text = [&rows](const char* column) {
        return rows.text(QString::fromLatin1(column));
    };
    // Filled by position in the order LinkedPerson declares its fields.
    return {text("salutation"), text("firstname"), text("lastname"),
            text("street"),     text("zip"),       text("city")};
}
