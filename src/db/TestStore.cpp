/*
 * Reads, adds and changes single rows of table `test`, each addressed by its GUID, with the values
 * bound to the placeholders by position.
 */
#include "db/TestStore.h"

#include "db/Database.h"
#include "text/strings/PagesStrings.h"

namespace {
constexpr int kNotFound = 12; // SQLITE_NOTFOUND
} // namespace

std::optional<TestStore::Test> TestStore::get(const QString& guid) {
    const RowSet rows = m_db.select(
        QStringLiteral("SELECT GUID, pet_GUID, date, kind, result FROM test WHERE GUID = ?"),
        {guid});
    if (rows.isEmpty())
        return std::nullopt;
    return Test{rows.text(QStringLiteral("GUID")), rows.text(QStringLiteral("pet_GUID")),
                rows.text(QStringLiteral("date")), rows.text(QStringLiteral("kind")),
                rows.text(QStringLiteral("result"))};
}

void TestStore::insert(const Test& test) {
    m_db.execute(
        QStringLiteral(
            "INSERT INTO test (GUID, pet_GUID, date, kind, result) VALUES (?, ?, ?, ?, ?)"),
        {test.guid, test.petGuid, test.date, test.kind, test.result});
}

void TestStore::update(const Test& test) {
    // The GUID is bound last because its placeholder stands in the WHERE clause. A result of 0
    // means that no row matched, for example because the test was deleted after it was read, and
    // it becomes an error so that the caller learns nothing was saved.
    if (m_db.execute(
            QStringLiteral("UPDATE test SET date = ?, kind = ?, result = ? WHERE GUID = ?"),
            {test.date, test.kind, test.result, test.guid}) == 0)
        throw DatabaseError(kNotFound, Strings::kError_RowGone());
}
