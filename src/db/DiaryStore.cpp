/*
 * Reads and writes diary rows through the given Database with bound values, each read or write
 * being a single statement. Asking for a missing entry gives an empty optional, while changing or
 * deleting one raises DatabaseError, which is decided by the affected-row count.
 */
#include "db/DiaryStore.h"

#include "db/Database.h"
#include "text/strings/PagesStrings.h"

namespace {
constexpr int kNotFound = 12; // SQLITE_NOTFOUND
} // namespace

std::optional<DiaryStore::Entry> DiaryStore::get(const QString& guid) {
    const RowSet rows = m_db.select(
        QStringLiteral("SELECT GUID, pet_GUID, author, date, entry FROM diary WHERE GUID = ?"),
        {guid});
    if (rows.isEmpty())
        return std::nullopt;
    return Entry{rows.text(QStringLiteral("GUID")), rows.text(QStringLiteral("pet_GUID")),
                 rows.text(QStringLiteral("author")), rows.text(QStringLiteral("date")),
                 rows.text(QStringLiteral("entry"))};
}

void DiaryStore::insert(const Entry& entry) {
    m_db.execute(QStringLiteral("INSERT INTO diary (GUID, pet_GUID, author, date, entry) VALUES "
                                "(?, ?, ?, ?, ?)"),
                 {entry.guid, entry.petGuid, entry.author, entry.date, entry.entry});
}

void DiaryStore::update(const Entry& entry) {
    // SQLite counts a matched row even when the new values equal the old ones, so saving an
    // unchanged entry does not raise.
    if (m_db.execute(
            QStringLiteral("UPDATE diary SET author = ?, date = ?, entry = ? WHERE GUID = ?"),
            {entry.author, entry.date, entry.entry, entry.guid}) == 0)
        throw DatabaseError(kNotFound, Strings::kError_RowGone());
}

QString DiaryStore::entriesStatement() {
    // Dates are compared as text, which gives time order because the year comes first: "2024-03-01
    // 09:00:00" is listed above "2024-02-28 17:30:00".
    return QStringLiteral(
        "SELECT GUID, author, date, entry FROM diary WHERE pet_GUID = ? ORDER BY date DESC");
}

RowSet DiaryStore::entriesOf(const QString& pet) {
    return m_db.select(entriesStatement(), {pet});
}

void DiaryStore::remove(const QString& guid) {
    if (m_db.execute(QStringLiteral("DELETE FROM diary WHERE GUID = ?"), {guid}) == 0)
        throw DatabaseError(kNotFound, Strings::kError_RowGone());
}
