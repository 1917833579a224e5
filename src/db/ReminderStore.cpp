/*
 * Runs the statements on the reminder table and turns their rows into structs. Reading one
 * reminder answers nothing when the GUID is unknown, whereas changing or deleting one raises an
 * error then, so a caller learns that the row has gone in the meantime. New rows come from a
 * single path, which writes a whole series inside one transaction and makes a GUID for each. The
 * object holds nothing but the reference to the database, which must outlive it.
 */
#include "db/ReminderStore.h"

#include "base/Guid.h"
#include "db/Database.h"
#include "text/strings/PagesStrings.h"

namespace {
// Raised by this class itself when a statement ran without error but matched no row.
constexpr int kNotFound = 12; // SQLITE_NOTFOUND
} // namespace

// Date() cuts the time off, so a reminder for 23:30 is due from the start of its day. Both sides
// are then year-month-day texts, whose text order is the order of days. Where SQLite can't read
// the stored moment, Date() gives NULL and the row is left out.
QString ReminderStore::dueStatement() {
    // "Today" is bound: the engine's own 'now' is the UTC day, which starts
    // hours early or late for a shelter away from Greenwich.
    return QStringLiteral("SELECT GUID, datetime, description, ref FROM reminder WHERE "
                          "Date( datetime ) <= ? ORDER BY datetime");
}

std::vector<ReminderListRow> ReminderStore::due(const QDate& today) {
    Statement statement(m_db, dueStatement());
    // The format has to match what Date() returns, or the comparison of texts goes wrong. An
    // invalid date becomes an empty text, which gives an empty list.
    statement.bind({today.toString(QStringLiteral("yyyy-MM-dd"))});
    // The positions are looked up once, before the loop, to spare a search by name for each row.
    const int guid = statement.columnIndex(QStringLiteral("GUID"));
    const int datetime = statement.columnIndex(QStringLiteral("datetime"));
    const int description = statement.columnIndex(QStringLiteral("description"));
    const int ref = statement.columnIndex(QStringLiteral("ref"));
    // Times, texts and references repeat (a reminder series): shared.
    SharedTexts shared;
    std::vector<ReminderListRow> rows;
    while (statement.step()) {
        // The GUID is read without the shared texts because it differs from row to row and would
        // gain nothing.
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
    // The count of deleted rows is the only sign that the GUID was unknown: a DELETE that matches
    // nothing is no error to SQLite.
    if (m_db.execute(QStringLiteral("DELETE FROM reminder WHERE GUID = ?"), {guid}) == 0)
        throw DatabaseError(kNotFound, Strings::kError_RowGone());
}

// The nine columns fix the order in which insertSeries() binds its values. The user's GUID comes
// last here, though it is the second member of Reminder.
QString ReminderStore::insertStatement() {
    return QStringLiteral("INSERT INTO reminder (GUID, datetime, description, interval, priority, "
                          "ref, tabname, tab_GUID, user_GUID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

std::optional<ReminderStore::Reminder> ReminderStore::get(const QString& guid) {
    const RowSet rows = m_db.select(
        QStringLiteral("SELECT GUID, user_GUID, ref, description, datetime, interval, priority, "
                       "tabname, tab_GUID FROM reminder WHERE GUID = ?"),
        {guid});
    if (rows.isEmpty())
        return std::nullopt;
    auto text = [&rows](const char* column) { return rows.text(QString::fromLatin1(column)); };
    // Filled by position in the order Reminder declares its members. All are QStrings, so the
    // compiler would not notice two that changed places.
    return Reminder{text("GUID"),        text("user_GUID"), text("ref"),
                    text("description"), text("datetime"),  text("interval"),
                    text("priority"),    text("tabname"),   text("tab_GUID")};
}

void ReminderStore::update(const QString& guid, const QString& datetime, const QString& description,
                           const QString& priority) {
    // The GUID is bound last because its placeholder stands in the WHERE. SQLite counts a matched
    // row even if the new values equal the old, so saving an unchanged reminder raises nothing.
    if (m_db.execute(QStringLiteral("UPDATE reminder SET datetime = ?, description = ?, "
                                    "priority = ? WHERE GUID = ?"),
                     {datetime, description, priority, guid}) == 0)
        throw DatabaseError(kNotFound, Strings::kError_RowGone());
}

// The GUIDs come back in the order of `datetimes`. A moment listed twice gives two rows, and an
// empty list writes nothing and answers an empty list.
QStringList ReminderStore::insertSeries(const Reminder& reminder, const QStringList& datetimes) {
    QStringList guids;
    guids.reserve(datetimes.size());
    Transaction transaction(m_db);
    const QString insert = insertStatement(); // prepared once, kept by the connection
    for (const QString& datetime : datetimes) {
        const QString guid = Guid::make();
        m_db.execute(insert,
                     {guid, datetime, reminder.description, reminder.interval, reminder.priority,
                      reminder.ref, reminder.tabname, reminder.tabGuid, reminder.userGuid});
        guids.append(guid);
    }
    // Reached only when each insert went through. An exception in the loop skips it, and the
    // caller gets no GUIDs for a series that was not committed.
    transaction.commit();
    return guids;
}

std::optional<QString> ReminderStore::userName(const QString& userGuid) {
    const RowSet rows =
        m_db.select(QStringLiteral("SELECT name FROM user WHERE GUID = ?"), {userGuid});
    // Keeps a missing account apart from one whose name is empty.
    if (rows.isEmpty())
        return std::nullopt;
    return rows.text(QStringLiteral("name"));
}
