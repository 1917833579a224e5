/*
 * Builds and runs the SELECT behind each table export. One static list ties a Table value to its
 * SQL name and its columns; the table order, the names and the queries are all derived from it, so
 * an edit there changes the column list and the query together. A Reader opens a read transaction,
 * counts the rows and prepares the query, the caller then steps through the rows, and destruction
 * releases statement and transaction in a fixed order.
 */
#include "db/ExportStore.h"

namespace {

struct TableColumns {
    ExportStore::Table table;
    const char* name;
    QStringList columns;
};

// Column names go into the queries quoted: `cross` is a word of SQL.
const QList<TableColumns>& tableColumns() {
    using T = ExportStore::Table;
    // The order of these rows is what tables() returns, and it differs from the order of the enum.
    static const QList<TableColumns> all = {
        {T::People,
         "people",
         {"ID",       "GUID",          "salutation",     "title",        "firstname",
          "lastname", "birth_name",    "street",         "country",      "zip",
          "city",     "status",        "status2",        "status3",      "education",
          "job",      "identity_card", "martial_status", "day_of_birth", "place_of_birth",
          "infos",    "note",          "latitude",       "longitude"}},
        {T::Pet,
         "pet",
         {"ID",
          "GUID",
          "petID",
          "name",
          "genre",
          "breed",
          "cross",
          "fur",
          "colour",
          "sex",
          "neutered",
          "size",
          "weight",
          "marks",
          "day_of_birth",
          "place_of_birth",
          "day_of_death",
          "death_reason",
          "state",
          "rehoming",
          "check_day",
          "check_person",
          "check_result",
          "transponder",
          "tattoo",
          "ring",
          "passport",
          "traces",
          "note",
          "characteristics",
          "tolerance",
          "behavior",
          "particularity",
          "intake_kind",
          "intake_day",
          "housing",
          "intake_reason",
          "transport_day",
          "transport_kind",
          "transport_number",
          "transport_place",
          "transport_peopleGUID",
          "day_of_registration",
          "register",
          "rehome_day",
          "rehome_note",
          "description"}},
        {T::Treatment,
         "treatment",
         {"ID", "GUID", "people_GUID", "pet_GUID", "costs", "date", "diagnosis", "medication",
          "note", "reminder", "result", "treatment"}},
        {T::Medication,
         "medication",
         {"ID", "GUID", "pet_GUID", "treatment_GUID", "costs", "date_start", "date_end", "dosage",
          "medication", "note"}},
        {T::Test, "test", {"ID", "GUID", "pet_GUID", "date", "kind", "result"}},
        {T::Vaccination,
         "vaccination",
         {"ID", "GUID", "pet_GUID", "date", "note", "reminder", "vaccination"}},
        {T::Diary, "diary", {"ID", "GUID", "pet_GUID", "author", "date", "entry"}},
    };
    return all;
}

const TableColumns& entry(ExportStore::Table table) {
    // Searched by value, because a Table value is no index into the list.
    for (const TableColumns& e : tableColumns()) {
        if (e.table == table)
            return e;
    }
    // Reached only if a Table value has no row in the list, which is undefined behaviour: a new
    // value needs its row there.
    Q_UNREACHABLE();
}

// SQLite can read a double-quoted name that matches no column as a text literal, so a misspelled
// column may yield its own name in every row instead of an error.
QString quoted(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

} // namespace

const QList<ExportStore::Table>& ExportStore::tables() {
    static const QList<Table> all = [] {
        QList<Table> list;
        for (const TableColumns& e : tableColumns())
            list.append(e.table);
        return list;
    }();
    return all;
}

QString ExportStore::tableName(Table table) {
    return QString::fromLatin1(entry(table).name);
}

QStringList ExportStore::columns(Table table) {
    return entry(table).columns;
}

QString ExportStore::query(Table table) {
    QStringList names;
    for (const QString& column : entry(table).columns)
        names.append(quoted(column));
    // For Test this gives SELECT "ID", "GUID", "pet_GUID", "date", "kind", "result" FROM test
    // ORDER BY "ID".
    return QStringLiteral("SELECT %1 FROM %2 ORDER BY \"ID\"")
        .arg(names.join(QStringLiteral(", ")), tableName(table));
}

// ---------------------------------------------------------------- Reader

ExportStore::Reader::Reader(Database& db, Table table) {
    // Deferred: the transaction takes its read lock with the first read, the
    // count, and holds it until the last row has been read.
    mTransaction = std::make_unique<Transaction>(db, Transaction::Kind::Read);
    try {
        mCount = db.select(QStringLiteral("SELECT count(*) AS n FROM ") + tableName(table))
                     .integer(QStringLiteral("n"));
        mRows = std::make_unique<Statement>(db, query(table));
    } catch (...) {
        // The destructor does not run when a constructor throws, so the clean-up is called here.
        end();
        throw;
    }
}

ExportStore::Reader::~Reader() {
    end();
}

void ExportStore::Reader::end() {
    // Null when the count or the preparing of the query failed in the constructor.
    if (mRows)
        mRows->reset();
    // Nothing was written: the read transaction ends without a commit.
    mTransaction.reset();
    mRows.reset();
}
