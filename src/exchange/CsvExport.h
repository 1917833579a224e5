#pragma once

// The CSV export of a whole table: one writer for the seven exports.
//
// The file, byte for byte:
// - UTF-8 without a byte-order mark; a header record ("ID", "GUID", then the
//   column titles in the interface language of the moment), then one record
//   per table row in `ID` order.
// - Every field is `"` + text + `";`, so every record ends with a semicolon.
//   A `"` inside a text is doubled; semicolons and line breaks stay as they
//   are inside the quotes, so a spreadsheet reads every field back whole.
// - Records are joined by one carriage return; none follows the last.
// - Values are the engine's own text of the column ("12.5", "12.0", "7"),
//   NULL as empty. Only the test export changes a value: `"` in `result`
//   becomes `'`.
//
// The rows are streamed from the database into the write helper's temporary
// file: a cancelled or failed export leaves any older file as it was.

#include "db/ExportStore.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Database;

namespace CsvExport {

using Table = ExportStore::Table;

// What an export does to a value before it is written.
enum class Transform {
    None,
    QuotesToApostrophes, // every `"` becomes `'`
};

// One field of a table's records.
struct Column {
    const char* column; // the table column
    // Its title's text constant; nullptr: the column's name is its title in
    // every language ("ID", "GUID").
    QString (*title)(const QString& language);
    const char* suffix = ""; // appended to the title ("2", "3")
    Transform transform = Transform::None;
};

struct Definition {
    Table table;
    // The text constant that names the table: the proposed file's name.
    QString (*name)(const QString& language);
    QList<Column> columns; // in file order
};

const Definition& definition(Table table);

// The header titles in `language` (empty: the interface language).
QStringList titles(Table table, const QString& language = {});
// The table's constant followed by "_Export.csv" ("Pets_Export.csv").
QString proposedFileName(Table table, const QString& language = {});

// Appends one field to `record`: `"`, the text with every `"` doubled, `";`.
void appendField(QByteArray& record, QByteArrayView text);
// The header record, without a record separator.
QByteArray headerRecord(Table table, const QString& language = {});

struct Result {
    enum class Status {
        Written,   // the file holds the table
        Cancelled, // stopped on request; any older file kept
        Failed,    // the file could not be written; any older file kept
    };
    Status status = Status::Written;
    qint64 rows = 0; // data records written (or read before the stop)
    QString reason;  // why it failed, for the user
};

// Told how many of the table's rows are already in the file; answers false to
// stop the export. Called with 0 before the first row, every few hundred rows
// and once more after the last.
using Progress = std::function<bool(qint64 done, qint64 total)>;

// Writes the whole table to `path` (a document: permissions as the umask
// makes them). A database error is raised as DatabaseError, with no file
// touched.
Result write(Database& db, Table table, const QString& path, const Progress& progress = {});

} // namespace CsvExport
