/*
 * Runs the SQL on people_x_pet through a Database that is borrowed, not owned. The intake tab's
 * calls lead to personAs() and unlinkAs(), where a Role picks the statement, while the People tab
 * addresses a link by its own GUID. Removing by role or GUID and setting a state treat zero
 * changed rows as an error, so a page showing a link that has gone learns of it;
 * removeOfUnsavedPet() just reports its count. No transaction is opened here: a caller that needs
 * several writes to stand or fall together must open one around them.
 */
#include "db/LinkStore.h"

#include "db/Database.h"
#include "text/strings/PagesStrings.h"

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
    return personAs(Role::FormerOwner, pet);
}

QString LinkStore::adopter(const QString& pet) {
    return personAs(Role::Adopter, pet);
}

void LinkStore::removeAdopter(const QString& person, const QString& pet) {
    unlinkAs(Role::Adopter, person, pet);
}

QString LinkStore::personAs(Role role, const QString& pet) {
    // The role chooses between whole statements because an SQL parameter can stand for a value but
    // not for a column name. Both must keep people_GUID in their select list, since the result is
    // read by that name.
    const QString statement =
        role == Role::FormerOwner ? formerOwnerStatement() : adopterStatement();
    return m_db.select(statement, {pet}).text(QStringLiteral("people_GUID"));
}

void LinkStore::linkAs(Role role, const QString& person, const QString& pet, const QVariant& date,
                       const QString& state) {
    const bool former = role == Role::FormerOwner;
    // Exactly one of the two flags is 1: a former owner is stored as donor 1, receiver 0, an
    // adopter as 0, 1. With no GUID given, setState() and removeLink() cannot address the row;
    // unlinkAs() finds it by person, animal and flag.
    m_db.execute(QStringLiteral("INSERT INTO people_x_pet (people_GUID, pet_GUID, date, donor, "
                                "receiver, state) VALUES (?, ?, ?, ?, ?, ?)"),
                 {person, pet, date, former ? 1 : 0, former ? 0 : 1, state});
}

void LinkStore::unlinkAs(Role role, const QString& person, const QString& pet) {
    // The flag in the condition spares the other links between the same two, including one from
    // addLink(), which has 0 in both columns.
    const QString statement =
        role == Role::FormerOwner
            ? QStringLiteral(
                  "DELETE FROM people_x_pet WHERE people_GUID = ? AND pet_GUID = ? AND donor = 1")
            : QStringLiteral("DELETE FROM people_x_pet WHERE people_GUID = ? AND pet_GUID = ? AND "
                             "receiver = 1");
    // Several matching links deleted at once count as success; a count of 0 is the case that
    // throws, and then the table is as it was.
    if (m_db.execute(statement, {person, pet}) == 0)
        throw DatabaseError(kNotFound, Strings::kError_RowGone());
}

// ---------------------------------------------------------------- an animal's linked people

QString LinkStore::peopleOfStatement() {
    // peopleOf() reads these columns by position, so a column added, dropped or moved here needs
    // the same change there. DESC applies to the city alone; both names sort ascending.
    return QStringLiteral(
        "SELECT X.GUID as xguid, P.GUID, X.date, X.donor, X.receiver, X.state, P.lastname, "
        "P.firstname, P.city FROM people_x_pet X INNER JOIN people P ON P.GUID = X.people_GUID "
        "WHERE X.pet_GUID = ? ORDER BY P.lastname, P.firstname, P.city DESC");
}

QString LinkStore::byGuidStatement() {
    return QStringLiteral("DELETE FROM people_x_pet WHERE GUID = ?");
}

std::vector<LinkStore::PetLink> LinkStore::peopleOf(const QString& pet) {
    Statement statement(m_db, peopleOfStatement());
    statement.bind({pet});
    std::vector<PetLink> rows;
    while (statement.step()) {
        PetLink link;
        link.linkGuid = statement.text(0);
        link.personGuid = statement.text(1);
        link.date = statement.text(2);
        // toInt() turns a null or non-numeric value into 0, so a link without usable flags counts
        // as neither former owner nor adopter, and removable() is true for it.
        link.donor = statement.value(3).toInt();
        link.receiver = statement.value(4).toInt();
        link.state = statement.text(5);
        link.lastname = statement.text(6);
        link.firstname = statement.text(7);
        link.city = statement.text(8);
        rows.push_back(std::move(link));
    }
    return rows;
}

void LinkStore::addLink(const QString& guid, const QString& person, const QString& pet,
                        const QString& date, const QString& state) {
    // The two zeros are what make removable() answer true for this link later.
    m_db.execute(QStringLiteral("INSERT INTO people_x_pet (GUID, people_GUID, pet_GUID, date, "
                                "donor, receiver, state) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {guid, person, pet, date, 0, 0, state});
}

void LinkStore::setState(const QString& guid, const QString& state) {
    // SQLite counts a matched row as changed even when the new text equals the old, so storing the
    // same state again does not throw.
    if (m_db.execute(QStringLiteral("UPDATE people_x_pet SET state = ? WHERE GUID = ?"),
                     {state, guid}) == 0)
        throw DatabaseError(kNotFound, Strings::kError_RowGone());
}

void LinkStore::removeLink(const QString& guid) {
    if (m_db.execute(byGuidStatement(), {guid}) == 0)
        throw DatabaseError(kNotFound, Strings::kError_RowGone());
}

int LinkStore::removeOfUnsavedPet(const QString& pet) {
    // The test for the animal row is part of the delete itself, so for an animal that has been
    // saved nothing matches and the answer is 0. The GUID is bound twice, once per placeholder.
    return m_db.execute(QStringLiteral("DELETE FROM people_x_pet WHERE pet_GUID = ? AND NOT "
                                       "EXISTS (SELECT 1 FROM pet WHERE GUID = ?)"),
                        {pet, pet});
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
    // Positions are looked up once, before the loop, so the select list may be reordered freely as
    // long as its aliases stay.
    const int name = statement.columnIndex(QStringLiteral("name"));
    const int genre = statement.columnIndex(QStringLiteral("genre"));
    const int petID = statement.columnIndex(QStringLiteral("petID"));
    const int state = statement.columnIndex(QStringLiteral("state"));
    const int pet = statement.columnIndex(QStringLiteral("pet_GUID"));
    const int date = statement.columnIndex(QStringLiteral("date"));
    const int guid = statement.columnIndex(QStringLiteral("GUID"));
    std::vector<LinkedAnimalRow> rows;
    while (statement.step()) {
        // The values must follow the member order of LinkedAnimalRow, which differs from the
        // select list: the animal's GUID comes first. All are texts, so two swapped by mistake
        // would still compile.
        rows.push_back({statement.text(pet), statement.text(name), statement.text(genre),
                        statement.text(petID), statement.text(state), statement.text(date),
                        statement.text(guid)});
    }
    return rows;
}
