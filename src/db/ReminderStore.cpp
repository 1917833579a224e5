#include "db/ReminderStore.h"

#include "db/Database.h"
#include "text/Strings.h"

namespace {
constexpr int kNotFound = 12; // SQLITE_NOTFOUND
} // namespace

QString ReminderStore::dueStatement() {
    // "Today" is bound: the engine's own 'now' is the UTC day, which starts
    // hours early or late for a shelter away from Greenwich.
    return QStringLiteral("SELECT GUID, datetime, description, ref FROM reminder WHERE "
                          "Date( datetime ) <= ? ORDER BY datetime");
}

std::vector<ReminderListRow> ReminderStore::due(const QDate& today) {
    Statement statement(m_db, dueStatement());
    statement.bind({today.toString(QStringLiteral("yyyy-MM-dd"))});
    const int guid = statement.columnIndex(QStringLiteral("GUID"));
    const int datetime = statement.columnIndex(QStringLiteral("datetime"));
    const int description = statement.columnIndex(QStringLiteral("description"));
    const int ref = statement.columnIndex(QStringLiteral("ref"));
    // Times, texts and references repeat (a reminder series): shared.
    SharedTexts shared;
    std::vector<ReminderListRow> rows;
    while (statement.step()) {
        rows.push_back({statement.text(guid), statement.text(datetime, shared),
                        statement.text(description, shared), statement.text(ref, shared)});
    }
    return rows;
}

std::optional<ReminderStore::Target> ReminderStore::target(const QString& guid) {
    const RowSet rows = m_db.select(
        QStringLiteral("SELECT tabname, tab_GUID FROM reminder WHERE GUID = ?"), {guid});
    if (rows.isEmpty())
        return std::nullopt;
    return Target{rows.text(QStringLiteral("tabname")), rows.text(QStringLiteral("tab_GUID"))};
}

void ReminderStore::remove(const QString& guid) {
    if (m_db.execute(QStringLiteral("DELETE FROM reminder WHERE GUID = ?"), {guid}) == 0)
        throw DatabaseError(kNotFound, Strings::kError_RowGone());
}
