/*
 * Runs the SQL for the stored files, with every value bound as a parameter. Listing finds rows by
 * record and section and leaves the bytes out; reading the bytes or deleting one file goes by the
 * row's own GUID. The statements offered as static functions are the same ones the methods run, so
 * a plan checked there is the plan in use.
 */
#include "db/AttachmentStore.h"

#include "text/strings/PagesStrings.h"

namespace {
constexpr int kNotFound = 12; // SQLITE_NOTFOUND
} // namespace

QString AttachmentStore::listStatement() {
    return QStringLiteral(
        "SELECT GUID, name, file_size FROM files WHERE file_GUID = ? AND section = ?");
}

QString AttachmentStore::contentStatement() {
    return QStringLiteral("SELECT file FROM files WHERE GUID = ?");
}

QString AttachmentStore::removeByOwnerStatement() {
    return QStringLiteral("DELETE FROM files WHERE file_GUID = ?");
}

std::vector<AttachmentStore::Listed> AttachmentStore::list(const QString& recordGuid,
                                                           const QString& section) {
    Statement statement(m_db, listStatement());
    statement.bind({recordGuid, section});
    // Positions are looked up by name once, before the loop, so the order of the SELECT's columns
    // does not matter here.
    const int guid = statement.columnIndex(QStringLiteral("GUID"));
    const int name = statement.columnIndex(QStringLiteral("name"));
    const int size = statement.columnIndex(QStringLiteral("file_size"));
    std::vector<Listed> rows;
    while (statement.step())
        rows.push_back(
            {statement.text(guid), statement.text(name), statement.value(size).toDouble()});
    return rows;
}

void AttachmentStore::insert(const File& file) {
    // The values must follow the column list: the row's own GUID first, then the record's. 2,560
    // bytes are stored as 2.5.
    m_db.execute(QStringLiteral("INSERT INTO files (GUID, file_GUID, file, file_date, file_size, "
                                "name, section) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {file.guid, file.recordGuid, file.content, file.storedAt,
                  double(file.content.size()) / 1024.0, file.name, file.section});
}

void AttachmentStore::remove(const QString& guid) {
    // A DELETE that matches nothing is no error to the engine, so the row count decides.
    if (m_db.execute(QStringLiteral("DELETE FROM files WHERE GUID = ?"), {guid}) == 0)
        throw DatabaseError(kNotFound, Strings::kError_RowGone());
}

int AttachmentStore::removeByOwner(const QString& recordGuid) {
    return m_db.execute(removeByOwnerStatement(), {recordGuid});
}

std::optional<QByteArray> AttachmentStore::content(const QString& guid) {
    Statement statement(m_db, contentStatement());
    statement.bind({guid});
    if (!statement.step())
        return std::nullopt;
    return statement.value(0).toByteArray();
}
