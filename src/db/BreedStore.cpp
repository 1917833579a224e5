/*
 * Reads and writes the breed table through the shared database connection. The two popup lists
 * differ only in their ORDER BY and share one helper that turns rows into names. Changing or
 * deleting a row that no longer exists raises an error, while looking one up answers none.
 */
#include "db/BreedStore.h"

#include "db/Database.h"
#include "text/strings/PagesStrings.h"

namespace {
constexpr int kNotFound = 12; // SQLITE_NOTFOUND
} // namespace

namespace {
// Both callers' statements must return a column named breed, since it is read by that name. Row
// order and duplicates are kept.
QStringList breedNames(const RowSet& rows) {
    QStringList names;
    names.reserve(rows.rowCount());
    for (int row = 0; row < rows.rowCount(); ++row)
        names.append(rows.text(row, QStringLiteral("breed")));
    return names;
}
} // namespace

QString BreedStore::breedsStatement() {
    return QStringLiteral("SELECT breed FROM breed WHERE genre = ? ORDER BY breed");
}

QStringList BreedStore::breeds(const QString& genre) {
    return breedNames(m_db.select(breedsStatement(), {genre}));
}

QStringList BreedStore::breedsInEntryOrder(const QString& genre) {
    return breedNames(m_db.select(
        QStringLiteral("SELECT breed FROM breed WHERE genre = ? ORDER BY ID"), {genre}));
}

std::optional<BreedStore::Breed> BreedStore::get(qint64 id) {
    const RowSet rows =
        m_db.select(QStringLiteral("SELECT ID, genre, breed FROM breed WHERE ID = ?"), {id});
    if (rows.isEmpty())
        return std::nullopt;
    return Breed{rows.integer(QStringLiteral("ID")), rows.text(QStringLiteral("genre")),
                 rows.text(QStringLiteral("breed"))};
}

qint64 BreedStore::insert(const QString& genre, const QString& breed) {
    m_db.execute(QStringLiteral("INSERT INTO breed (genre, breed) VALUES (?, ?)"), {genre, breed});
    // Read straight after the INSERT: another insert on the same connection would replace this ID.
    return m_db.lastInsertRowId();
}

void BreedStore::update(qint64 id, const QString& genre, const QString& breed) {
    // SQLite counts matched rows even when the new values equal the old ones, so 0 means the ID is
    // gone, not that nothing changed.
    if (m_db.execute(QStringLiteral("UPDATE breed SET genre = ?, breed = ? WHERE ID = ?"),
                     {genre, breed, id}) == 0)
        throw DatabaseError(kNotFound, Strings::kError_RowGone());
}

QList<BreedStore::Breed> BreedStore::search(const QString& text) {
    // The wildcards are added to the bound value, not to the SQL: "ter" becomes "%ter%". Without
    // IFNULL a row with a NULL name would match no pattern, not even "%%".
    const RowSet rows =
        m_db.select(QStringLiteral("SELECT ID, breed, genre FROM breed WHERE IFNULL(breed, '') "
                                   "LIKE ? ORDER BY genre, breed"),
                    {QStringLiteral("%") + text + QStringLiteral("%")});
    QList<Breed> breeds;
    breeds.reserve(rows.rowCount());
    for (int row = 0; row < rows.rowCount(); ++row)
        breeds.append({rows.integer(row, QStringLiteral("ID")),
                       rows.text(row, QStringLiteral("genre")),
                       rows.text(row, QStringLiteral("breed"))});
    return breeds;
}

void BreedStore::remove(qint64 id) {
    // No row deleted means that the ID was already gone.
    if (m_db.execute(QStringLiteral("DELETE FROM breed WHERE ID = ?"), {id}) == 0)
        throw DatabaseError(kNotFound, Strings::kError_RowGone());
}
