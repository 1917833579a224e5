/*
 * Reads and writes rows of `com` through the database connection it was given, with all values
 * bound to placeholders. Single rows and writes use the connection's cached statements, while a
 * person's list steps a statement of its own. Changing or deleting a row takes a change count of 0
 * to mean that the row is gone.
 */
#include "db/ComStore.h"

#include "db/Database.h"
#include "text/strings/PagesStrings.h"

namespace {
constexpr int kNotFound = 12; // SQLITE_NOTFOUND
} // namespace

std::optional<ComStore::Entry> ComStore::get(const QString& guid) {
    const RowSet rows = m_db.select(
        QStringLiteral("SELECT GUID, people_GUID, kind, number FROM com WHERE GUID = ?"), {guid});
    if (rows.isEmpty())
        return std::nullopt;
    return Entry{rows.text(QStringLiteral("GUID")), rows.text(QStringLiteral("people_GUID")),
                 rows.text(QStringLiteral("kind")), rows.text(QStringLiteral("number"))};
}

void ComStore::insert(const Entry& entry) {
    m_db.execute(
        QStringLiteral("INSERT INTO com (GUID, kind, number, people_GUID) VALUES (?, ?, ?, ?)"),
        {entry.guid, entry.kind, entry.number, entry.peopleGuid});
}

// A matching row whose number is NULL gives an empty text, not nullopt.
std::optional<QString> ComStore::firstNumber(const QString& people, const QString& kind) {
    const RowSet rows = m_db.select(
        QStringLiteral("SELECT number FROM com WHERE kind = ? AND people_GUID = ? LIMIT 1"),
        {kind, people});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.text(QStringLiteral("number"));
}

void ComStore::update(const QString& guid, const QString& kind, const QString& number) {
    // The engine counts the rows that WHERE matches, even if the new values equal the old, so
    // saving an unchanged entry doesn't raise the error.
    if (m_db.execute(QStringLiteral("UPDATE com SET kind = ?, number = ? WHERE GUID = ?"),
                     {kind, number, guid}) == 0)
        throw DatabaseError(kNotFound, Strings::kError_RowGone());
}

std::vector<ComStore::Entry> ComStore::entries(const QString& people) {
    Statement statement(m_db,
                        QStringLiteral("SELECT GUID, kind, number FROM com WHERE people_GUID = ?"));
    statement.bind({people});
    std::vector<Entry> result;
    // Columns are read by position: 0 is GUID, 1 kind, 2 number. Reordering the SELECT list means
    // changing these too.
    while (statement.step())
        result.push_back({statement.text(0), people, statement.text(1), statement.text(2)});
    return result;
}

void ComStore::remove(const QString& guid) {
    if (m_db.execute(QStringLiteral("DELETE FROM com WHERE GUID = ?"), {guid}) == 0)
        throw DatabaseError(kNotFound, Strings::kError_RowGone());
}
