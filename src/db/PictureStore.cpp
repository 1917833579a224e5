/*
 * Stores, lists, reads and deletes the files kept with an animal, one row of table `picture` for
 * each file. Listing leaves the bytes out, and content() fetches them for one row by its GUID.
 * Rows can exist before their animal is saved, and removeOfUnsavedPet() clears those when the
 * animal is given up.
 */
#include "db/PictureStore.h"

#include "text/strings/PagesStrings.h"

namespace {
constexpr int kNotFound = 12; // SQLITE_NOTFOUND: a delete that found no row
} // namespace

QString PictureStore::listStatement() {
    // In the order of adding: the index holds one animal's rows by ID, so
    // the order costs no sort.
    return QStringLiteral("SELECT GUID, name, path FROM picture WHERE pet_GUID = ? ORDER BY ID");
}

QString PictureStore::contentStatement() {
    return QStringLiteral("SELECT content FROM picture WHERE GUID = ?");
}

QString PictureStore::removeStatement() {
    return QStringLiteral("DELETE FROM picture WHERE GUID = ?");
}

std::vector<PictureStore::Listed> PictureStore::list(const QString& pet) {
    Statement statement(m_db, listStatement());
    statement.bind({pet});
    std::vector<Listed> rows;
    // The positions 0, 1 and 2 follow the column order of listStatement(), so the two change
    // together.
    while (statement.step())
        rows.push_back({statement.text(0), statement.text(1), statement.text(2)});
    return rows;
}

void PictureStore::insert(const QString& guid, const QString& pet, const QByteArray& content,
                          const QString& name, const QString& path) {
    m_db.execute(QStringLiteral("INSERT INTO picture (GUID, pet_GUID, content, name, path) VALUES "
                                "(?, ?, ?, ?, ?)"),
                 {guid, pet, content, name, path});
}

void PictureStore::remove(const QString& guid) {
    if (m_db.execute(removeStatement(), {guid}) == 0)
        throw DatabaseError(kNotFound, Strings::kError_RowGone());
}

std::optional<QByteArray> PictureStore::content(const QString& guid) {
    Statement statement(m_db, contentStatement());
    statement.bind({guid});
    // No row gives nullopt, while a row whose content is NULL reaches the last line and gives an
    // empty block.
    if (!statement.step())
        return std::nullopt;
    return statement.value(0).toByteArray();
}

int PictureStore::removeOfUnsavedPet(const QString& pet) {
    // The GUID is bound twice, for the files and for the guard. The guard is the same for all the
    // files, so either all of them go or none; 0 means that there were none or that the animal is
    // stored.
    return m_db.execute(QStringLiteral("DELETE FROM picture WHERE pet_GUID = ? AND NOT EXISTS "
                                       "(SELECT 1 FROM pet WHERE GUID = ?)"),
                        {pet, pet});
}
