#include "db/LinkStore.h"

#include "db/Database.h"
#include "text/Strings.h"

namespace {
constexpr int kNotFound = 12; // SQLITE_NOTFOUND: a delete that found no row
} // namespace

// ---------------------------------------------------------------- former and new owner

QString LinkStore::formerOwnerStatement() {
    // '1' finds the stored number 1 through the column's numeric affinity.
    return QStringLiteral(
        "SELECT people_GUID FROM people_x_pet WHERE pet_GUID = ? AND donor = '1'");
}

QString LinkStore::adopterStatement() {
    return QStringLiteral(
        "SELECT people_GUID FROM people_x_pet WHERE pet_GUID = ? AND receiver = '1'");
}

QString LinkStore::formerOwner(const QString& pet) {
    return m_db.select(formerOwnerStatement(), {pet}).text(QStringLiteral("people_GUID"));
}

QString LinkStore::adopter(const QString& pet) {
    return m_db.select(adopterStatement(), {pet}).text(QStringLiteral("people_GUID"));
}

void LinkStore::removeAdopter(const QString& person, const QString& pet) {
    if (m_db.execute(QStringLiteral("DELETE FROM people_x_pet WHERE people_GUID = ? AND pet_GUID "
                                    "= ? AND receiver = 1"),
                     {person, pet}) == 0)
        throw DatabaseError(kNotFound, Strings::kError_RowGone());
}

// ---------------------------------------------------------------- a person's links

QString LinkStore::animalsOfStatement() {
    // The dates as text, newest first: NULL and the empty text come last.
    return QStringLiteral("SELECT A.name AS name, A.genre AS genre, A.petID AS petID, X.state AS "
                          "state, X.pet_GUID AS pet_GUID, X.date AS date, X.GUID AS GUID FROM "
                          "people_x_pet X INNER JOIN pet A ON A.GUID = X.pet_GUID WHERE "
                          "X.people_GUID = ? ORDER BY X.date DESC");
}

std::vector<LinkedAnimalRow> LinkStore::animalsOf(const QString& person) {
    Statement statement(m_db, animalsOfStatement());
    statement.bind({person});
    const int name = statement.columnIndex(QStringLiteral("name"));
    const int genre = statement.columnIndex(QStringLiteral("genre"));
    const int petID = statement.columnIndex(QStringLiteral("petID"));
    const int state = statement.columnIndex(QStringLiteral("state"));
    const int pet = statement.columnIndex(QStringLiteral("pet_GUID"));
    const int date = statement.columnIndex(QStringLiteral("date"));
    const int guid = statement.columnIndex(QStringLiteral("GUID"));
    std::vector<LinkedAnimalRow> rows;
    while (statement.step()) {
        rows.push_back({statement.text(pet), statement.text(name), statement.text(genre),
                        statement.text(petID), statement.text(state), statement.text(date),
                        statement.text(guid)});
    }
    return rows;
}
