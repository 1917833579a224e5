/*
 * Reads and edits the entries of table `valuelist`, where column `value` holds the list's name and
 * `name` the entry's text. Whole lists are read by name, either sorted by text or in the order of
 * their IDs; single entries are addressed by ID, since the same text may occur twice in a list.
 * Changes that hit no row raise an error.
 */
#include "db/ValueListStore.h"

#include "db/Database.h"
#include "text/strings/PagesStrings.h"

namespace {

constexpr int kNotFound = 12; // SQLITE_NOTFOUND

// Keeps the order of the query, so the caller's ORDER BY decides how the list reads.
QStringList names(const RowSet& rows) {
    QStringList names;
    names.reserve(rows.rowCount());
    for (int row = 0; row < rows.rowCount(); ++row)
        names.append(rows.text(row, QStringLiteral("name")));
    return names;
}

} // namespace

QStringList ValueListStore::entries(const QString& listName) {
    const RowSet rows = m_db.select(
        QStringLiteral("SELECT name FROM valuelist WHERE value = ? ORDER BY name"), {listName});
    QStringList names;
    names.reserve(rows.rowCount());
    for (int row = 0; row < rows.rowCount(); ++row)
        names.append(rows.text(row, QStringLiteral("name")));
    return names;
}

QStringList ValueListStore::entriesAsEntered(const QString& listName) {
    return names(m_db.select(
        QStringLiteral("SELECT name FROM valuelist WHERE value = ? ORDER BY ID"), {listName}));
}

std::optional<ValueListStore::Entry> ValueListStore::get(qint64 id) {
    const RowSet rows =
        m_db.select(QStringLiteral("SELECT ID, value, name FROM valuelist WHERE ID = ?"), {id});
    if (rows.isEmpty())
        return std::nullopt;
    return Entry{rows.integer(QStringLiteral("ID")), rows.text(QStringLiteral("value")),
                 rows.text(QStringLiteral("name"))};
}

qint64 ValueListStore::insert(const QString& listName, const QString& name) {
    // The ID is not given here but assigned by the database.
    m_db.execute(QStringLiteral("INSERT INTO valuelist (value, name) VALUES (?, ?)"),
                 {listName, name});
    // Must follow the INSERT directly: another insert on the same connection would replace the
    // value.
    return m_db.lastInsertRowId();
}

void ValueListStore::rename(qint64 id, const QString& name) {
    // A count of 0 means that the entry is gone, not that the name was the same already.
    if (m_db.execute(QStringLiteral("UPDATE valuelist SET name = ? WHERE ID = ?"), {name, id}) == 0)
        throw DatabaseError(kNotFound, Strings::kError_RowGone());
}

QList<ValueListStore::Item> ValueListStore::items(const QString& listName) {
    // Sorted by ID like entriesAsEntered(), so both show a list in the same order.
    const RowSet rows = m_db.select(
        QStringLiteral("SELECT ID, name FROM valuelist WHERE value = ? ORDER BY ID"), {listName});
    QList<Item> items;
    items.reserve(rows.rowCount());
    for (int row = 0; row < rows.rowCount(); ++row)
        items.append(
            {rows.integer(row, QStringLiteral("ID")), rows.text(row, QStringLiteral("name"))});
    return items;
}

void ValueListStore::remove(qint64 id) {
    if (m_db.execute(QStringLiteral("DELETE FROM valuelist WHERE ID = ?"), {id}) == 0)
        throw DatabaseError(kNotFound, Strings::kError_RowGone());
}
