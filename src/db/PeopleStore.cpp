/*
 * Turns searches of table `people` into rows, and reads, writes and deletes single persons. A
 * search starts in listSql() or pickSql(), which shape the LIKE patterns, passes through
 * searchSql(), which builds the statement, and ends in readRows() or readBlock(), which run it;
 * the query and statement methods stop before the run. Placeholders are filled by position, so
 * conditions and values have to grow in step. The record page's texts go through stored() and
 * bound(), which keep NULL and the empty text apart. The methods that delete from several tables
 * do so in one transaction.
 */
#include "db/PeopleStore.h"

#include "db/Database.h"
#include "text/strings/PagesStrings.h"

namespace {

constexpr int kNotFound = 12; // SQLITE_NOTFOUND

// The list's statement and its values, NULL counting as the empty text. Each
// condition takes its cheapest form (ListRows::addLike): one that every
// person meets (no search text, the state filter on "%") is left out.
struct ListSql {
    QString sql;
    // One value for each `?` in `sql`, in the order in which the placeholders stand.
    SqlValues values;
};

// The people list and the person picker search alike and read other columns:
// `pattern` is the LIKE pattern of the searched field, `states` that of the
// three states.
ListSql searchSql(PeopleStore::SearchField field, const QString& pattern, const QString& states,
                  const QString& columns) {
    using Field = PeopleStore::SearchField;
    QStringList conditions;
    SqlValues values;
    switch (field) {
    case Field::EMail: {
        // One row per person, however many of the person's addresses match.
        // "eMail" is the communication kind of e-mail addresses in both
        // languages' value lists. The matching addresses are gathered once,
        // then their people looked up by GUID. A person needs an address of
        // that kind, so the condition stays even for an empty text.
        ListRows::Like number = ListRows::like(QStringLiteral("IFNULL(number, '')"), pattern);
        conditions.append(QStringLiteral("GUID IN (SELECT people_GUID FROM com WHERE kind = "
                                         "'eMail' AND ") +
                          number.condition + QLatin1Char(')'));
        // The address pattern has to be appended here, before the state patterns further down,
        // because its placeholder comes first in the WHERE clause.
        values.append(number.value);
        break;
    }
    case Field::City:
        ListRows::addLike(conditions, values, QStringLiteral("city"), pattern);
        break;
    case Field::Country:
        ListRows::addLike(conditions, values, QStringLiteral("country"), pattern);
        break;
    // Both halves get the same pattern, so a pattern that everybody meets drops both and no name
    // condition remains. If only one half were dropped, the other would wrongly narrow the result.
    case Field::Name: {
        QStringList either;
        ListRows::addLike(either, values, QStringLiteral("lastname"), pattern);
        ListRows::addLike(either, values, QStringLiteral("firstname"), pattern);
        // The parentheses are needed because AND binds tighter than OR in SQL. Without them, a
        // matching last name would be enough on its own and the state condition would apply to the
        // first name only.
        if (!either.isEmpty())
            conditions.append(QLatin1Char('(') + either.join(QStringLiteral(" OR ")) +
                              QLatin1Char(')'));
        break;
    }
    }
    {
        // The person's three states: any of them may match.
        QStringList any;
        ListRows::addLike(any, values, QStringLiteral("status"), states);
        ListRows::addLike(any, values, QStringLiteral("status2"), states);
        ListRows::addLike(any, values, QStringLiteral("status3"), states);
        if (!any.isEmpty())
            conditions.append(QLatin1Char('(') + any.join(QStringLiteral(" OR ")) +
                              QLatin1Char(')'));
    }
    QString sql = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM people");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // Z to A by last name; the e-mail search from A to Z.
    sql += field == Field::EMail ? QStringLiteral(" ORDER BY lastname")
                                 : QStringLiteral(" ORDER BY lastname DESC");
    return {sql, values};
}

// The people list: the searched field and one of the states begin with the
// texts typed and chosen.
ListSql listSql(PeopleStore::SearchField field, const QString& text, const QString& state) {
    // The text "Be" and the state "act" become "Be%" and "act%". If both are empty, both patterns
    // are "%", and every person is listed, except in the e-mail search, which still asks for an
    // address.
    return searchSql(field, text + QLatin1Char('%'), state + QLatin1Char('%'),
                     QStringLiteral("GUID, lastname, firstname, country, zip, city, status"));
}

// The person picker: a name holds the text anywhere, a city, country or
// e-mail address begins with it; one of the states is the chosen entry
// ("%": any), letter case of A to Z ignored.
ListSql pickSql(PeopleStore::SearchField field, const QString& text, const QString& status) {
    // With the text "ann", the name pattern "%ann%" finds "Hannah", while the city pattern "ann%"
    // finds "Annaberg" but not "Hannover". `status` is passed on without an added "%", so the
    // caller has to send "%" itself to get any state.
    const QString pattern = field == PeopleStore::SearchField::Name
                                ? QLatin1Char('%') + text + QLatin1Char('%')
                                : text + QLatin1Char('%');
    return searchSql(field, pattern, status,
                     QStringLiteral("GUID, lastname, firstname, zip, city"));
}

// Runs a statement and hands each row to `each` as soon as it is read, so a long list need not be
// held in memory as a whole. The callback runs between two steps while the statement is still
// open, and an exception from it ends the reading.
void readRows(Database& db, const QString& sql, const SqlValues& values,
              const std::function<void(PeopleListRow&&)>& each) {
    Statement statement(db, sql);
    statement.bind(values);
    // Columns are found by name, once before the loop, because the statements that come here
    // differ: the picker's selects neither country nor status, and the one for the latest people
    // starts with ID.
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

// A text column as stored: NULL stays a null QString, the empty text an
// empty one.
QString stored(const RowSet& rows, const QString& column) {
    const QVariant value = rows.value(0, column);
    return value.isValid() ? value.toString() : QString();
}

// The value bound for a text: NULL for a null QString.
QVariant bound(const QString& text) {
    // Tests isNull() and not isEmpty(): an empty but non-null text has to be stored as an empty
    // text. Together with stored(), this lets a record be read and saved again without turning
    // NULL into "" or the other way round.
    return text.isNull() ? QVariant() : QVariant(text);
}

// Reads the same rows as readRows(), but puts their UTF-8 text straight into a RowBlock, without
// building a PeopleListRow for each person.
RowBlock readBlock(Database& db, const QString& sql, const SqlValues& values) {
    Statement statement(db, sql);
    statement.bind(values);
    // The order matters here: the position in this array is the number given to at(), and
    // addPerson() receives the seven texts in that same order.
    const int columns[] = {statement.columnIndex(QStringLiteral("GUID")),
                           statement.columnIndex(QStringLiteral("lastname")),
                           statement.columnIndex(QStringLiteral("firstname")),
                           statement.columnIndex(QStringLiteral("country")),
                           statement.columnIndex(QStringLiteral("zip")),
                           statement.columnIndex(QStringLiteral("city")),
                           statement.columnIndex(QStringLiteral("status"))};
    // One buffer per column, since all seven texts of a row are in use at once when addPerson() is
    // called; a shared buffer could be overwritten by the next column.
    std::string spare[7];
    const auto at = [&](int i) { return statement.textUtf8(columns[i], spare[i]); };
    RowBlock block(6);
    while (statement.step())
        ListRows::addPerson(block, {at(0), at(1), at(2), at(3), at(4), at(5), at(6)}, true);
    block.finish();
    return block;
}

std::vector<PeopleListRow> readRows(Database& db, const QString& sql, const SqlValues& values) {
    std::vector<PeopleListRow> rows;
    readRows(db, sql, values, [&rows](PeopleListRow&& row) { rows.push_back(std::move(row)); });
    return rows;
}

} // namespace

// The SQL depends on the text and the state as well as on the field, since a condition that
// everybody meets is left out. A query plan checked for one text therefore need not hold for
// another.
QString PeopleStore::listStatement(SearchField field, const QString& text, const QString& state) {
    return listSql(field, text, state).sql;
}

// Gives the statement without running it. The SQL and its values come from the same call and must
// be used together, as the number of placeholders varies with the search.
ListQuery PeopleStore::listQuery(SearchField field, const QString& text, const QString& state) {
    ListSql list = listSql(field, text, state);
    return {std::move(list.sql), std::move(list.values)};
}

ListQuery PeopleStore::pickQuery(SearchField field, const QString& text, const QString& status) {
    ListSql pick = pickSql(field, text, status);
    return {std::move(pick.sql), std::move(pick.values)};
}

QString PeopleStore::pickStatement(SearchField field, const QString& text, const QString& status) {
    return pickSql(field, text, status).sql;
}

std::vector<PeopleListRow> PeopleStore::pick(SearchField field, const QString& text,
                                             const QString& status) {
    const ListSql pick = pickSql(field, text, status);
    return readRows(m_db, pick.sql, pick.values);
}

// Same selection as the overload above, but the rows go to the callback one by one instead of
// being collected.
void PeopleStore::pick(SearchField field, const QString& text, const QString& status,
                       const std::function<void(PeopleListRow&&)>& each) {
    const ListSql pick = pickSql(field, text, status);
    readRows(m_db, pick.sql, pick.values, each);
}

// The 25 highest IDs, highest first. With fewer people in the table, all of them are returned.
QString PeopleStore::latestStatement() {
    return QStringLiteral("SELECT ID, GUID, lastname, firstname, country, zip, city, status FROM "
                          "people ORDER BY ID DESC LIMIT 25");
}

namespace {

// The find's statement and its values: the last or the first name holds the
// text.
ListQuery findQuery(const QString& text) {
    // The two conditions each bring one placeholder, so the values must be listed in the same
    // order, last name first. There is no ORDER BY, so callers can't rely on the order of the
    // rows.
    ListRows::Like last = ListRows::findLike(QStringLiteral("lastname"), text);
    ListRows::Like first = ListRows::findLike(QStringLiteral("firstname"), text);
    return {QStringLiteral("SELECT GUID, lastname, firstname, country, zip, city, status FROM "
                           "people WHERE (") +
                last.condition + QStringLiteral(" OR ") + first.condition + QLatin1Char(')'),
            {last.value, first.value}};
}

} // namespace

QString PeopleStore::findStatement(const QString& text) {
    return findQuery(text).sql;
}

std::vector<PeopleListRow> PeopleStore::list(SearchField field, const QString& text,
                                             const QString& state) {
    const ListSql list = listSql(field, text, state);
    return readRows(m_db, list.sql, list.values);
}

void PeopleStore::list(SearchField field, const QString& text, const QString& state,
                       const std::function<void(PeopleListRow&&)>& each) {
    const ListSql list = listSql(field, text, state);
    readRows(m_db, list.sql, list.values, each);
}

RowBlock PeopleStore::listBlock(SearchField field, const QString& text, const QString& state) {
    const ListSql list = listSql(field, text, state);
    return readBlock(m_db, list.sql, list.values);
}

std::vector<PeopleListRow> PeopleStore::latest() {
    return readRows(m_db, latestStatement(), {});
}

std::vector<PeopleListRow> PeopleStore::find(const QString& text) {
    const ListQuery find = findQuery(text);
    return readRows(m_db, find.sql, find.values);
}

// Runs a statement built elsewhere, such as the people filter's. Extra columns like street or
// status2 do no harm, because readRows() looks up only the names it needs.
std::vector<PeopleListRow> PeopleStore::rows(const ListQuery& query) {
    return readRows(m_db, query.sql, query.values);
}

bool PeopleStore::exists(const QString& guid) {
    return !m_db.select(QStringLiteral("SELECT 1 AS found FROM people WHERE GUID = ? LIMIT 1"),
                        {guid})
                .isEmpty();
}

// Deletes the person's dependent rows first and the person last, all in one transaction. If the
// last step finds no person, the exception leaves before commit(), so the deletions already made
// are not committed either.
void PeopleStore::remove(const QString& guid) {
    Transaction transaction(m_db);
    m_db.execute(QStringLiteral("DELETE FROM com WHERE people_GUID = ?"), {guid});
    // The GUID is bound twice, since a contact row goes if it belongs to the person or if it
    // carries the person's GUID as its own.
    m_db.execute(QStringLiteral("DELETE FROM contact WHERE people_GUID = ? OR GUID = ?"),
                 {guid, guid});
    m_db.execute(QStringLiteral("DELETE FROM people_x_pet WHERE people_GUID = ?"), {guid});
    // A reminder names its table in tabname, so both columns are compared; tab_GUID alone would
    // not say which table it refers to.
    m_db.execute(QStringLiteral("DELETE FROM reminder WHERE tabname = 'people' AND tab_GUID = ?"),
                 {guid});
    if (m_db.execute(QStringLiteral("DELETE FROM people WHERE GUID = ?"), {guid}) == 0)
        throw DatabaseError(kNotFound, Strings::kError_RowGone());
    transaction.commit();
}

// ---------------------------------------------------------------- one person's address

QString PersonAddress::block() const {
    // Gives four lines whatever is filled in. Blanks and line breaks are fixed, so an empty title
    // leaves "Mrs " with a blank at its end, and a person with no data at all still gives a text
    // that is not empty.
    const QChar blank(QLatin1Char(' '));
    const QChar line(QLatin1Char('\n'));
    return salutation + blank + title + line + firstname + blank + lastname + line + street + line +
           zip + blank + city;
}

QString PeopleStore::addressStatement() {
    return QStringLiteral("SELECT salutation, title, firstname, lastname, street, zip, city FROM "
                          "people WHERE GUID = ?");
}

PersonAddress PeopleStore::address(const QString& guid) {
    const RowSet rows = m_db.select(addressStatement(), {guid});
    // The fields are filled by position and are all texts, so a changed order would compile and
    // put, say, the street where the ZIP belongs.
    return {rows.text(QStringLiteral("salutation")), rows.text(QStringLiteral("title")),
            rows.text(QStringLiteral("firstname")),  rows.text(QStringLiteral("lastname")),
            rows.text(QStringLiteral("street")),     rows.text(QStringLiteral("zip")),
            rows.text(QStringLiteral("city"))};
}

// ---------------------------------------------------------------- the record page

QString PeopleStore::recordStatement() {
    // The columns in the order of the page's fields.
    return QStringLiteral("SELECT GUID, salutation, title, firstname, lastname, birth_name, "
                          "street, country, zip, city, status, status2, status3, education, "
                          "job, identity_card, martial_status, day_of_birth, place_of_birth, "
                          "infos, note FROM people WHERE GUID = ? LIMIT 1");
}

std::optional<PersonRecord> PeopleStore::record(const QString& guid) {
    const RowSet rows = m_db.select(recordStatement(), {guid});
    if (rows.isEmpty())
        return std::nullopt;
    // Reads through stored() and not rows.text(), so that a NULL column reaches the record as a
    // null QString and bound() can write it back as NULL.
    auto text = [&rows](const char* column) { return stored(rows, QString::fromLatin1(column)); };
    return PersonRecord{text("GUID"),           text("salutation"),     text("title"),
                        text("firstname"),      text("lastname"),       text("birth_name"),
                        text("street"),         text("country"),        text("zip"),
                        text("city"),           text("status"),         text("status2"),
                        text("status3"),        text("education"),      text("job"),
                        text("identity_card"),  text("martial_status"), text("day_of_birth"),
                        text("place_of_birth"), text("infos"),          text("note")};
}

int PeopleStore::insertRecord(const PersonRecord& p) {
    // The data columns in alphabetical order after the GUID; ID, latitude,
    // longitude, paypal and picture are left to the table.
    return m_db.execute(
        QStringLiteral("INSERT INTO people (GUID, birth_name, city, country, day_of_birth, "
                       "education, firstname, identity_card, infos, job, lastname, "
                       "martial_status, note, place_of_birth, salutation, status, status2, "
                       "status3, street, title, zip) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {bound(p.guid),       bound(p.birthName),    bound(p.city),       bound(p.country),
         bound(p.dayOfBirth), bound(p.education),    bound(p.firstname),  bound(p.identityCard),
         bound(p.infos),      bound(p.job),          bound(p.lastname),   bound(p.martialStatus),
         bound(p.note),       bound(p.placeOfBirth), bound(p.salutation), bound(p.status),
         bound(p.status2),    bound(p.status3),      bound(p.street),     bound(p.title),
         bound(p.zip)});
}

// Sets twenty columns in the order of the page's fields, unlike insertRecord(), whose list is
// alphabetical, so the two value lists can't be exchanged. The GUID comes last because its
// placeholder stands in the WHERE clause. Columns not named here, such as picture, keep their
// content.
int PeopleStore::updateRecord(const PersonRecord& p) {
    const int changed = m_db.execute(
        QStringLiteral("UPDATE people SET salutation = ?, title = ?, firstname = ?, lastname = ?, "
                       "birth_name = ?, street = ?, country = ?, zip = ?, city = ?, status = ?, "
                       "status2 = ?, status3 = ?, education = ?, job = ?, identity_card = ?, "
                       "martial_status = ?, day_of_birth = ?, place_of_birth = ?, infos = ?, "
                       "note = ? WHERE GUID = ?"),
        {bound(p.salutation),    bound(p.title),      bound(p.firstname),
         bound(p.lastname),      bound(p.birthName),  bound(p.street),
         bound(p.country),       bound(p.zip),        bound(p.city),
         bound(p.status),        bound(p.status2),    bound(p.status3),
         bound(p.education),     bound(p.job),        bound(p.identityCard),
         bound(p.martialStatus), bound(p.dayOfBirth), bound(p.placeOfBirth),
         bound(p.infos),         bound(p.note),       p.guid});
    if (changed == 0)
        throw DatabaseError(kNotFound, Strings::kError_RowGone());
    return changed;
}

void PeopleStore::discardUnsaved(const QString& guid) {
    // Without this return, an empty GUID would match entries whose people_GUID is the empty text,
    // and they would be deleted as long as no person has an empty GUID.
    if (guid.isEmpty())
        return;
    // Guarded by the person's absence in each statement, so that a stored
    // person's entries can never go this way.
    Transaction transaction(m_db);
    // The first placeholder picks the entries, the second checks for the person. Once the person
    // has been inserted, the call deletes nothing, and finding nothing to delete is no error.
    m_db.execute(QStringLiteral("DELETE FROM com WHERE people_GUID = ? AND NOT EXISTS "
                                "(SELECT 1 FROM people WHERE GUID = ?)"),
                 {guid, guid});
    m_db.execute(QStringLiteral("DELETE FROM contact WHERE people_GUID = ? AND NOT EXISTS "
                                "(SELECT 1 FROM people WHERE GUID = ?)"),
                 {guid, guid});
    transaction.commit();
}

// ---------------------------------------------------------------- registry holder

std::optional<PeopleStore::RegistryHolder> PeopleStore::registryHolder(const QString& guid) {
    // LIMIT 2 is enough to tell one match from several. No row or two rows both give none, so a
    // holder is returned only when the GUID points to exactly one person.
    const RowSet rows = m_db.select(QStringLiteral("SELECT salutation, title, firstname, "
                                                   "lastname, street, country, zip, city FROM "
                                                   "people WHERE GUID = ? LIMIT 2"),
                                    {guid});
    if (rows.rowCount() != 1)
        return std::nullopt;
    auto t = [&](const char* column) { return rows.text(QLatin1String(column)); };
    return RegistryHolder{t("salutation"), t("title"),   t("firstname"), t("lastname"),
                          t("street"),     t("country"), t("zip"),       t("city")};
}
