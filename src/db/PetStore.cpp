/*
 * Reads and writes the rows of table `pet`: statements are built as text plus a list of values,
 * run on the shared connection, and their rows turned into structs or a compact block. The list,
 * the latest intakes and the find all end in the same few readers, which look columns up by name.
 * Saving works from one fixed column order that the SQL text and the bound values both follow.
 * Inserts and updates also pass their effect on to the connection's IntakeCounts, after the
 * database has taken the change. Writes aimed at one GUID raise DatabaseError when they hit no
 * row.
 */
#include "db/PetStore.h"

#include "db/LinkStore.h"
#include "db/PictureStore.h"

#include "db/Database.h"
#include "db/IntakeCounts.h"
#include "text/strings/PagesStrings.h"

namespace {

constexpr int kNotFound = 12; // SQLITE_NOTFOUND: an update that found no row

// The result is pasted into the SQL text, so it has to stay one of these fixed names; what the
// user typed travels in the bound values instead. Name leaves the switch and shares the final
// return, which also gives every path a result without a default case.
const char* searchedColumn(PetStore::SearchField field) {
    switch (field) {
    case PetStore::SearchField::Transponder:
        return "transponder";
    case PetStore::SearchField::PetID:
        return "petID";
    case PetStore::SearchField::Name:
        break;
    }
    return "name";
}

// The list's statement and its values, NULL counting as the empty text. Each
// condition takes its cheapest form (ListRows::addLike): one that every
// animal meets (no search text, a filter on "%") is left out, and 100,000
// animals are not tested for nothing.
struct ListSql {
    QString sql;
    SqlValues values;
};

// Conditions and values grow through the same addLike calls, which keeps the order of the
// placeholders equal to the order of the values. The search text is wrapped in "%" to match
// anywhere, while genre and state are passed as the patterns they already are. With the text "bel"
// and "%" for both filters, one condition and one value remain, and no AND is written.
ListSql listSql(PetStore::SearchField field, const QString& text, const QString& genre,
                const QString& state) {
    QStringList conditions;
    SqlValues values;
    ListRows::addLike(conditions, values, QLatin1String(searchedColumn(field)),
                      QLatin1Char('%') + text + QLatin1Char('%'));
    ListRows::addLike(conditions, values, QStringLiteral("genre"), genre);
    ListRows::addLike(conditions, values, QStringLiteral("state"), state);
    QString sql = QStringLiteral(
        "SELECT GUID, intake_day, cross, name, genre, breed, state, transponder, petID FROM pet");
    // With no condition left the WHERE itself must go too, or the statement would end in an empty
    // clause.
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return {sql + QStringLiteral(" ORDER BY name, genre"), values};
}

// Runs any statement over the list's columns. The positions are looked up once by name before the
// loop, since the callers' statements order their columns differently: latestStatement() has petID
// second, listSql() has it last.
void readRows(Database& db, const QString& sql, const SqlValues& values,
              const std::function<void(PetListRow&&)>& each) {
    Statement statement(db, sql);
    statement.bind(values);
    const int guid = statement.columnIndex(QStringLiteral("GUID"));
    const int name = statement.columnIndex(QStringLiteral("name"));
    const int genre = statement.columnIndex(QStringLiteral("genre"));
    const int breed = statement.columnIndex(QStringLiteral("breed"));
    const int cross = statement.columnIndex(QStringLiteral("cross"));
    const int intake = statement.columnIndex(QStringLiteral("intake_day"));
    const int state = statement.columnIndex(QStringLiteral("state"));
    const int transponder = statement.columnIndex(QStringLiteral("transponder"));
    const int petID = statement.columnIndex(QStringLiteral("petID"));
    // Genres, breeds, states and days repeat down the list: shared.
    SharedTexts shared;
    while (statement.step()) {
        // The row is filled by position and all nine values are texts, so a swapped pair would
        // still compile and show up only as wrong columns. It is handed over as a temporary, which
        // lets the receiver move the texts out.
        each({statement.text(guid), statement.text(name), statement.text(genre, shared),
              statement.text(breed, shared), statement.text(cross, shared),
              statement.text(intake, shared), statement.text(state, shared),
              statement.text(transponder), statement.text(petID)});
    }
}

// The counterpart of readRows() for the compact form: rows go straight from the statement into the
// block, without a PetListRow in between. The order of `columns` is the order in which the values
// reach PetBlockFormat, so both have to change together.
RowBlock readBlock(Database& db, const QString& sql, const SqlValues& values,
                   const QLocale& locale) {
    Statement statement(db, sql);
    statement.bind(values);
    const int columns[] = {statement.columnIndex(QStringLiteral("GUID")),
                           statement.columnIndex(QStringLiteral("name")),
                           statement.columnIndex(QStringLiteral("genre")),
                           statement.columnIndex(QStringLiteral("breed")),
                           statement.columnIndex(QStringLiteral("cross")),
                           statement.columnIndex(QStringLiteral("intake_day")),
                           statement.columnIndex(QStringLiteral("state")),
                           statement.columnIndex(QStringLiteral("transponder")),
                           statement.columnIndex(QStringLiteral("petID"))};
    // The nine values of a row are passed to format.add() at the same time, so each column has a
    // spare string of its own; with a single one, a later column could overwrite an earlier one
    // before it is used. The strings live outside the loop and are used again for the next row.
    std::string spare[9];
    const auto at = [&](int i) { return statement.textUtf8(columns[i], spare[i]); };
    RowBlock block(7);
    ListRows::PetBlockFormat format(locale);
    while (statement.step())
        format.add(block, {at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7), at(8)});
    // Called once, after the last row and before the block is handed out; an empty result passes
    // through here as well.
    block.finish();
    return block;
}

std::vector<PetListRow> readRows(Database& db, const QString& sql, const SqlValues& values) {
    std::vector<PetListRow> rows;
    readRows(db, sql, values, [&rows](PetListRow&& row) { rows.push_back(std::move(row)); });
    return rows;
}

} // namespace

QString PetStore::listStatement(SearchField field, const QString& text, const QString& genre,
                                const QString& state) {
    return listSql(field, text, genre, state).sql;
}

ListQuery PetStore::listQuery(SearchField field, const QString& text, const QString& genre,
                              const QString& state) {
    ListSql list = listSql(field, text, genre, state);
    return {std::move(list.sql), std::move(list.values)};
}

// Days stored as "yyyy-MM-dd" sort as text in the order of time, so DESC puts the newest first.
// SQLite ranks NULL below every text, and the empty text below every date, which leaves animals
// without a day at the end. Animals sharing a day have no fixed order among themselves, also where
// the limit of 25 cuts through them.
QString PetStore::latestStatement() {
    return QStringLiteral("SELECT GUID, petID, name, genre, breed, cross, state, transponder, "
                          "intake_day FROM pet ORDER BY intake_day DESC LIMIT 25");
}

namespace {

// The find's statement and its one value.
ListQuery findQuery(const QString& text) {
    // findLike() supplies the condition and its value as a pair, and they must be used together:
    // the form of the condition can depend on the text. No ORDER BY follows, so the order is
    // whatever the engine reads.
    ListRows::Like name = ListRows::findLike(QStringLiteral("name"), text);
    return {
        QStringLiteral("SELECT GUID, intake_day, cross, name, genre, breed, state, transponder, "
                       "petID FROM pet WHERE ") +
            name.condition,
        {name.value}};
}

} // namespace

QString PetStore::findStatement(const QString& text) {
    return findQuery(text).sql;
}

std::vector<PetListRow> PetStore::list(SearchField field, const QString& text, const QString& genre,
                                       const QString& state) {
    const ListSql list = listSql(field, text, genre, state);
    return readRows(m_db, list.sql, list.values);
}

void PetStore::list(SearchField field, const QString& text, const QString& genre,
                    const QString& state, const std::function<void(PetListRow&&)>& each) {
    const ListSql list = listSql(field, text, genre, state);
    readRows(m_db, list.sql, list.values, each);
}

RowBlock PetStore::listBlock(SearchField field, const QString& text, const QString& genre,
                             const QString& state, const QLocale& locale) {
    const ListSql list = listSql(field, text, genre, state);
    return readBlock(m_db, list.sql, list.values, locale);
}

std::vector<PetListRow> PetStore::latest() {
    return readRows(m_db, latestStatement(), {});
}

std::vector<PetListRow> PetStore::find(const QString& text) {
    const ListQuery find = findQuery(text);
    return readRows(m_db, find.sql, find.values);
}

std::vector<PetListRow> PetStore::rows(const ListQuery& query) {
    return readRows(m_db, query.sql, query.values);
}

bool PetStore::exists(const QString& guid) {
    // Only the presence of a row counts, so the statement selects a constant and stops at the
    // first match.
    return !m_db.select(QStringLiteral("SELECT 1 AS found FROM pet WHERE GUID = ? LIMIT 1"), {guid})
                .isEmpty();
}

// ---------------------------------------------------------------- one animal

const QStringList& PetStore::recordColumns() {
    // The position in this list is the position in the result of recordStatement(), and record()
    // relies on that when it pairs names with values. A column added here is read without further
    // changes, unless it holds bytes as `picture` does. Built at the first call and shared
    // afterwards.
    static const QStringList columns = {
        QStringLiteral("name"),
        QStringLiteral("genre"),
        QStringLiteral("breed"),
        QStringLiteral("fur"),
        QStringLiteral("colour"),
        QStringLiteral("sex"),
        QStringLiteral("neutered"),
        QStringLiteral("picture"),
        QStringLiteral("size"),
        QStringLiteral("weight"),
        QStringLiteral("marks"),
        QStringLiteral("day_of_birth"),
        QStringLiteral("place_of_birth"),
        QStringLiteral("day_of_death"),
        QStringLiteral("death_reason"),
        QStringLiteral("state"),
        QStringLiteral("rehoming"),
        QStringLiteral("check_day"),
        QStringLiteral("check_person"),
        QStringLiteral("check_result"),
        QStringLiteral("check_open"),
        QStringLiteral("transponder"),
        QStringLiteral("tattoo"),
        QStringLiteral("ring"),
        QStringLiteral("passport"),
        QStringLiteral("traces"),
        QStringLiteral("note"),
        QStringLiteral("url"),
        QStringLiteral("cross"),
        QStringLiteral("characteristics"),
        QStringLiteral("tolerance"),
        QStringLiteral("behavior"),
        QStringLiteral("particularity"),
        QStringLiteral("intake_kind"),
        QStringLiteral("intake_day"),
        QStringLiteral("housing"),
        QStringLiteral("intake_reason"),
        QStringLiteral("transport_day"),
        QStringLiteral("transport_kind"),
        QStringLiteral("transport_number"),
        QStringLiteral("transport_place"),
        QStringLiteral("day_of_registration"),
        QStringLiteral("register"),
        QStringLiteral("tasso_refid"),
        QStringLiteral("rehome_kind"),
        QStringLiteral("rehome_day"),
        QStringLiteral("rehome_note"),
        QStringLiteral("description"),
        QStringLiteral("agentGUID"),
        QStringLiteral("transport_peopleGUID"),
    };
    return columns;
}

QString PetStore::recordStatement() {
    return QStringLiteral("SELECT ") + recordColumns().join(QStringLiteral(", ")) +
           QStringLiteral(" FROM pet WHERE GUID = ?");
}

// Steps once, so a second row with the same GUID is never looked at. The 50 columns become 49
// entries in `columns` plus the picture, which is kept out of the map because its bytes are not
// text.
std::optional<PetRecord> PetStore::record(const QString& guid) {
    Statement statement(m_db, recordStatement());
    statement.bind({guid});
    if (!statement.step())
        return std::nullopt;
    PetRecord record;
    const QStringList& columns = recordColumns();
    record.columns.reserve(columns.size());
    for (int column = 0; column < columns.size(); ++column) {
        const QString& name = columns.at(column);
        if (name == QLatin1String("picture")) {
            // A picture removed by the record page is the empty text, one
            // never stored is NULL: both are no picture.
            record.picture = statement.value(column).toByteArray();
            continue;
        }
        // The engine's own text, so a number reads as it was stored: the
        // weight of 12.5 as "12.5", never reformatted.
        const QByteArrayView text = statement.utf8(column);
        // fromUtf8() makes its own copy, so the record does not depend on the statement, which
        // ends with this method. NULL arrives here as an empty view and is stored as an empty
        // text.
        record.columns.insert(name, QString::fromUtf8(text.data(), text.size()));
    }
    return record;
}

void PetStore::setPicture(const QString& guid, const QByteArray& png) {
    // SQLite counts a matched row as changed even when the new value equals the old one. A result
    // of 0 therefore means that no row has the GUID, not that the same picture was stored again.
    if (m_db.execute(QStringLiteral("UPDATE pet SET picture = ? WHERE GUID = ?"),
                     {QVariant(png), guid}) == 0)
        throw DatabaseError(kNotFound, Strings::kError_RowGone());
}

void PetStore::clearPicture(const QString& guid) {
    // Writes the empty text rather than NULL; record() reads both as an empty picture. Clearing a
    // picture that is already gone still matches the row and raises nothing.
    if (m_db.execute(QStringLiteral("UPDATE pet SET picture = '' WHERE GUID = ?"), {guid}) == 0)
        throw DatabaseError(kNotFound, Strings::kError_RowGone());
}

// ---------------------------------------------------------------- saving

namespace {

// A value as it is bound: always a text, the empty one never NULL.
QVariant boundText(const PetStore::PetValues& values, const QString& column) {
    // value() answers a null QString for a column missing from the map, and the next line turns
    // that into the empty text. For update() this means that a column left out is emptied, not
    // kept, so callers pass the full set.
    const QString text = values.value(column);
    return QVariant(text.isNull() ? QStringLiteral("") : text);
}

} // namespace

const QStringList& PetStore::saveColumns() {
    // This order drives insertStatement(), updateStatement() and the binding loops in insert() and
    // update(), so a column is added here and nowhere else. It differs from the order of
    // recordColumns(), and nothing pairs the two by position. `picture`, `agentGUID` and
    // `tasso_refid` are absent because they have writers of their own. `register` and
    // `day_of_registration` are present, so a save also rewrites what storeTassoRegistration() put
    // there, and the values must carry them.
    static const QStringList columns = {
        QStringLiteral("name"),
        QStringLiteral("genre"),
        QStringLiteral("breed"),
        QStringLiteral("fur"),
        QStringLiteral("colour"),
        QStringLiteral("sex"),
        QStringLiteral("neutered"),
        QStringLiteral("size"),
        QStringLiteral("weight"),
        QStringLiteral("marks"),
        QStringLiteral("day_of_birth"),
        QStringLiteral("place_of_birth"),
        QStringLiteral("day_of_death"),
        QStringLiteral("death_reason"),
        QStringLiteral("state"),
        QStringLiteral("rehoming"),
        QStringLiteral("check_day"),
        QStringLiteral("check_open"),
        QStringLiteral("check_person"),
        QStringLiteral("check_result"),
        QStringLiteral("transponder"),
        QStringLiteral("tattoo"),
        QStringLiteral("ring"),
        QStringLiteral("passport"),
        QStringLiteral("traces"),
        QStringLiteral("note"),
        QStringLiteral("cross"),
        QStringLiteral("behavior"),
        QStringLiteral("characteristics"),
        QStringLiteral("particularity"),
        QStringLiteral("tolerance"),
        QStringLiteral("intake_kind"),
        QStringLiteral("intake_day"),
        QStringLiteral("housing"),
        QStringLiteral("intake_reason"),
        QStringLiteral("transport_day"),
        QStringLiteral("transport_kind"),
        QStringLiteral("transport_number"),
        QStringLiteral("transport_peopleGUID"),
        QStringLiteral("transport_place"),
        QStringLiteral("day_of_registration"),
        QStringLiteral("register"),
        QStringLiteral("rehome_day"),
        QStringLiteral("rehome_kind"),
        QStringLiteral("rehome_note"),
        QStringLiteral("description"),
        QStringLiteral("url"),
    };
    return columns;
}

QString PetStore::insertStatement() {
    const QStringList& columns = saveColumns();
    // Two more marks than columns, for GUID and petID in front: 47 columns give 49 marks, matching
    // the order in which insert() binds.
    QStringList marks(columns.size() + 2, QStringLiteral("?"));
    return QStringLiteral("INSERT INTO pet (GUID, petID, ") + columns.join(QStringLiteral(", ")) +
           QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString PetStore::updateStatement() {
    // Gives "name = ?, genre = ?, ..." for the 47 columns, and the GUID takes the 48th mark at the
    // end; update() binds it last for that reason.
    QStringList assignments;
    for (const QString& column : saveColumns())
        assignments.append(column + QStringLiteral(" = ?"));
    return QStringLiteral("UPDATE pet SET ") + assignments.join(QStringLiteral(", ")) +
           QStringLiteral(" WHERE GUID = ?");
}

// The number is made first because the row needs it, and within the transaction, so an exception
// from `number` leaves before anything is written. An empty function is allowed and stores the
// empty text as the number.
QString PetStore::insert(const QString& guid, const std::function<QString()>& number,
                         const PetValues& values, const QByteArray& picture, const QString& agent) {
    Transaction transaction(m_db);
    const QString petID = number ? number() : QString();
    SqlValues bound;
    bound.reserve(saveColumns().size() + 2);
    bound << guid << QVariant(petID.isNull() ? QStringLiteral("") : petID);
    for (const QString& column : saveColumns())
        bound << boundText(values, column);
    m_db.execute(insertStatement(), bound);
    // Read right after the insert, before another insert on the connection could replace it. The
    // following statements use this ID and so touch exactly the new row, whatever its GUID.
    const qint64 row = m_db.lastInsertRowId();
    if (!picture.isEmpty()) {
        // A picture dropped before the first save goes with the new row.
        m_db.execute(QStringLiteral("UPDATE pet SET picture = ? WHERE ID = ?"),
                     {QVariant(picture), row});
    }
    if (!agent.isEmpty()) {
        // An agent picked before the first save is stored with the row.
        m_db.execute(QStringLiteral("UPDATE pet SET agentGUID = ? WHERE ID = ?"), {agent, row});
    }
    transaction.commit();
    // The kept counts change only after the commit: if an earlier step throws, they still agree
    // with the table. The row is new, so there is nothing to take away and the "before" side is
    // empty; its shares are read back from the stored row.
    IntakeCounts& counts = IntakeCounts::of(m_db);
    counts.apply({}, counts.shares(m_db, QStringLiteral("ID = ?"), {row}));
    return petID;
}

void PetStore::setAgent(const QString& guid, const QString& agent) {
    // The empty text is written like any other value and so takes the agent away. insert()
    // differs: it skips an empty agent and leaves the column NULL.
    if (m_db.execute(QStringLiteral("UPDATE pet SET agentGUID = ? WHERE GUID = ?"),
                     {agent, guid}) == 0)
        throw DatabaseError(kNotFound, Strings::kError_RowGone());
}

void PetStore::discardUnsaved(const QString& guid) {
    // No guard in the statements would help here: normally no animal has an empty GUID, so the
    // deletes would take every picture row whose animal GUID is empty.
    if (guid.isEmpty())
        return;
    // Each statement is guarded by the animal's absence, so that a stored
    // animal's pictures and links can never go this way.
    Transaction transaction(m_db);
    PictureStore(m_db).removeOfUnsavedPet(guid);
    LinkStore(m_db).removeOfUnsavedPet(guid);
    transaction.commit();
}

// Binds the values in the order of updateStatement(), then measures the animal's shares of the
// kept counts on both sides of the write.
void PetStore::update(const QString& guid, const PetValues& values) {
    SqlValues bound;
    bound.reserve(saveColumns().size() + 1);
    for (const QString& column : saveColumns())
        bound << boundText(values, column);
    bound << guid;
    // The day of intake and the genre may move the animal to other scopes
    // of the kept counts.
    IntakeCounts& counts = IntakeCounts::of(m_db);
    const QString row = QStringLiteral("GUID = ?");
    // Has to be read before the UPDATE, as the old day and genre are gone afterwards. If the day
    // changes from 2023-12-30 to 2024-01-02, `before` carries the shares of 2023 and the later
    // reading those of 2024, and apply() moves the animal from one to the other. When no row
    // matches, the exception leaves the counts as they were.
    const IntakeCounts::Shares before = counts.shares(m_db, row, {guid});
    if (m_db.execute(updateStatement(), bound) == 0)
        throw DatabaseError(kNotFound, Strings::kError_RowGone());
    counts.apply(before, counts.shares(m_db, row, {guid}));
}

std::optional<PetStore::RegistryPet> PetStore::registryPet(const QString& guid) {
    const RowSet rows = m_db.select(
        QStringLiteral("SELECT name, genre, breed, colour, sex, neutered, marks, day_of_birth, "
                       "transponder, passport FROM pet WHERE GUID = ? LIMIT 1"),
        {guid});
    if (rows.isEmpty())
        return std::nullopt;
    // Reads by column name, but RegistryPet is filled by position, so the order below must follow
    // the struct's fields.
    auto t = [&](const char* column) { return rows.text(QLatin1String(column)); };
    return RegistryPet{t("name"),        t("genre"),    t("breed"), t("colour"),
                       t("sex"),         t("neutered"), t("marks"), t("day_of_birth"),
                       t("transponder"), t("passport")};
}

// Stricter than the other writes, which object only to 0 rows. If two rows share the GUID,
// execute() answers 2, the exception skips the commit and neither row keeps the reference; this is
// why a single UPDATE runs in a transaction. An invalid `day` would be stored as the empty text,
// since QDate formats it so.
void PetStore::storeTassoRegistration(const QString& guid, const QDate& day, qint64 reference) {
    Database::Transaction transaction(m_db);
    // One animal, one row: a GUID that two rows share would give both the
    // same reference.
    if (m_db.execute(QStringLiteral("UPDATE pet SET register = 'Tasso', day_of_registration = ?, "
                                    "tasso_refid = ? WHERE GUID = ?"),
                     {day.toString(QStringLiteral("yyyy-MM-dd")), reference, guid}) != 1)
        throw DatabaseError(kNotFound, Strings::kError_RowGone());
    transaction.commit();
}

PetStore::Registration PetStore::registration(const QString& guid) {
    // A missing animal and one without a registration both give three empty texts; a caller that
    // must tell them apart asks exists().
    const RowSet rows = m_db.select(QStringLiteral("SELECT register, day_of_registration, "
                                                   "tasso_refid FROM pet WHERE GUID = ? LIMIT 1"),
                                    {guid});
    return {rows.text(QStringLiteral("register")), rows.text(QStringLiteral("day_of_registration")),
            rows.text(QStringLiteral("tasso_refid"))};
}

// ---------------------------------------------------------------- numbering

QString PetStore::countStatement(bool byMonth, bool byGenre) {
    return IntakeCounts::statement(byMonth, byGenre);
}

QString PetStore::petIDStatement() {
    return QStringLiteral("SELECT 1 AS found FROM pet WHERE petID = ? LIMIT 1");
}

qint64 PetStore::countIntakes(int year, int month, const std::optional<QString>& genre) {
    // Answers from the counts kept for this connection, which insert() and update() maintain;
    // countIntakesNow() goes to the table instead and can serve to compare the two.
    return IntakeCounts::of(m_db).count(m_db, {year, month, genre});
}

qint64 PetStore::countIntakesNow(int year, int month, const std::optional<QString>& genre) {
    return IntakeCounts::countNow(m_db, {year, month, genre});
}

bool PetStore::petIDTaken(const QString& petID) {
    // Asks the table itself, unlike firstToTry() and noteTaken(), which only deal in what this
    // connection remembers.
    return !m_db.select(petIDStatement(), {petID}).isEmpty();
}

qint64 PetStore::firstToTry(const QString& series, qint64 from) {
    // Shortens the search for a free number. If a search from 1 finds 1 to 4 taken and 5 free,
    // noteTaken(series, 1, 5) records it, and the next search from 1 can start at 5 instead of
    // testing the first four again. The result is a place to start, so the number still needs
    // petIDTaken().
    return IntakeCounts::of(m_db).firstToTry(series, from);
}

void PetStore::noteTaken(const QString& series, qint64 from, qint64 free) {
    IntakeCounts::of(m_db).noteTaken(series, from, free);
}
