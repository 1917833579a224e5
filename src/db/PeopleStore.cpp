#include "db/PeopleStore.h"

#include "db/Database.h"
#include "text/Strings.h"

namespace {

constexpr int kNotFound = 12; // SQLITE_NOTFOUND

const QString kStates = QStringLiteral(
    "(IFNULL(status, '') LIKE ? OR IFNULL(status2, '') LIKE ? OR IFNULL(status3, '') LIKE ?)");

QString byColumn(const char* column) {
    return QStringLiteral("SELECT GUID, lastname, firstname, country, zip, city, status FROM "
                          "people WHERE IFNULL(%1, '') LIKE ? AND %2 ORDER BY lastname DESC")
        .arg(QLatin1String(column), kStates);
}

void readRows(Database& db, const QString& sql, const SqlValues& values,
              const std::function<void(PeopleListRow&&)>& each) {
    Statement statement(db, sql);
    statement.bind(values);
    const int guid = statement.columnIndex(QStringLiteral("GUID"));
    const int lastname = statement.columnIndex(QStringLiteral("lastname"));
    const int firstname = statement.columnIndex(QStringLiteral("firstname"));
    const int country = statement.columnIndex(QStringLiteral("country"));
    const int zip = statement.columnIndex(QStringLiteral("zip"));
    const int city = statement.columnIndex(QStringLiteral("city"));
    const int status = statement.columnIndex(QStringLiteral("status"));
    // Names, places and states repeat down the list: shared.
    SharedTexts shared;
    while (statement.step()) {
        each({statement.text(guid), statement.text(lastname, shared),
              statement.text(firstname, shared), statement.text(country, shared),
              statement.text(zip, shared), statement.text(city, shared),
              statement.text(status, shared)});
    }
}

std::vector<PeopleListRow> readRows(Database& db, const QString& sql, const SqlValues& values) {
    std::vector<PeopleListRow> rows;
    readRows(db, sql, values, [&rows](PeopleListRow&& row) { rows.push_back(std::move(row)); });
    return rows;
}

} // namespace

QString PeopleStore::listStatement(SearchField field) {
    switch (field) {
    case SearchField::City:
        return byColumn("city");
    case SearchField::Country:
        return byColumn("country");
    case SearchField::EMail:
        // One row per person, however many of the person's addresses match.
        // "eMail" is the communication kind of e-mail addresses in both
        // languages' value lists. The matching addresses are gathered once,
        // then their people looked up by GUID.
        return QStringLiteral(
                   "SELECT GUID, lastname, firstname, country, zip, city, status FROM people "
                   "WHERE GUID IN (SELECT people_GUID FROM com WHERE kind = 'eMail' AND "
                   "IFNULL(number, '') LIKE ?) AND %1 ORDER BY lastname")
            .arg(kStates);
    case SearchField::Name:
        break;
    }
    return QStringLiteral("SELECT GUID, lastname, firstname, country, zip, city, status FROM "
                          "people WHERE (IFNULL(lastname, '') LIKE ? OR IFNULL(firstname, '') "
                          "LIKE ?) AND %1 ORDER BY lastname DESC")
        .arg(kStates);
}

QString PeopleStore::latestStatement() {
    return QStringLiteral("SELECT ID, GUID, lastname, firstname, country, zip, city, status FROM "
                          "people ORDER BY ID DESC LIMIT 25");
}

QString PeopleStore::findStatement() {
    return QStringLiteral("SELECT GUID, lastname, firstname, country, zip, city, status FROM "
                          "people WHERE (lower(lastname) LIKE ? OR lower(firstname) LIKE ?)");
}

namespace {

SqlValues listValues(PeopleStore::SearchField field, const QString& text, const QString& state) {
    const QString pattern = text + QLatin1Char('%');
    const QString states = state + QLatin1Char('%');
    SqlValues values{pattern};
    if (field == PeopleStore::SearchField::Name)
        values.append(pattern);
    values << states << states << states;
    return values;
}

} // namespace

std::vector<PeopleListRow> PeopleStore::list(SearchField field, const QString& text,
                                             const QString& state) {
    return readRows(m_db, listStatement(field), listValues(field, text, state));
}

void PeopleStore::list(SearchField field, const QString& text, const QString& state,
                       const std::function<void(PeopleListRow&&)>& each) {
    readRows(m_db, listStatement(field), listValues(field, text, state), each);
}

std::vector<PeopleListRow> PeopleStore::latest() {
    return readRows(m_db, latestStatement(), {});
}

std::vector<PeopleListRow> PeopleStore::find(const QString& text) {
    const QString pattern = ListRows::containsFoldingAscii(text);
    return readRows(m_db, findStatement(), {pattern, pattern});
}

std::vector<PeopleListRow> PeopleStore::rows(const ListQuery& query) {
    return readRows(m_db, query.sql, query.values);
}

bool PeopleStore::exists(const QString& guid) {
    return !m_db.select(QStringLiteral("SELECT 1 AS found FROM people WHERE GUID = ? LIMIT 1"),
                        {guid})
                .isEmpty();
}

void PeopleStore::remove(const QString& guid) {
    Transaction transaction(m_db);
    m_db.execute(QStringLiteral("DELETE FROM com WHERE people_GUID = ?"), {guid});
    m_db.execute(QStringLiteral("DELETE FROM contact WHERE people_GUID = ? OR GUID = ?"),
                 {guid, guid});
    m_db.execute(QStringLiteral("DELETE FROM people_x_pet WHERE people_GUID = ?"), {guid});
    m_db.execute(QStringLiteral("DELETE FROM reminder WHERE tabname = 'people' AND tab_GUID = ?"),
                 {guid});
    if (m_db.execute(QStringLiteral("DELETE FROM people WHERE GUID = ?"), {guid}) == 0)
        throw DatabaseError(kNotFound, Strings::kError_RowGone());
    transaction.commit();
}
