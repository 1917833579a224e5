#pragma once

// The data side of the spreadsheet import, without a window: the two column
// sets (animals: 45 columns of 80 points into `pet`; people: 22 columns of 90
// points into `people`), the preview rows made from a workbook's first
// worksheet, and the insert of the previewed rows.
//
// The import is positional: sheet column A fills list column 0 and the first
// column of the set, B the second, and so on; columns beyond the set are
// dropped. Values stay as the sheet stores them, except that a date cell in a
// date column becomes "yyyy-MM-dd", the form the record pages read.

#include "db/ImportStore.h"
#include "exchange/ExcelReader.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class Database;

class SpreadsheetImport {
public:
    struct Column {
        QString (*heading)(const QString& language); // a catalogue text
        const char* suffix;                          // written after the heading ("2")
        const char* field;                           // the database column it fills
        bool date;                                   // the column holds a date
    };

    // The columns of a set, in list order.
    static const std::vector<Column>& columns(ImportTable table);
    static int columnCount(ImportTable table) { return int(columns(table).size()); }
    // Every column of a set has this width in points.
    static int columnWidth(ImportTable table) { return table == ImportTable::Pet ? 80 : 90; }
    static QString heading(ImportTable table, int column, const QString& language = {});
    static QStringList fields(ImportTable table);

    // The set that the table choice's text selects: the text of Strings::kPet
    // or of Strings::kPeople; none for any other text.
    static std::optional<ImportTable> tableForChoice(const QString& text);

    // The rows of the workbook's first worksheet laid out for `table`, one per
    // row element in file order (a row without cells gives an empty row).
    // Raises ExcelReader::ReadError (NoWorksheet, EmptySheet).
    static std::vector<QStringList> PreviewRows(const ExcelReader::Workbook& workbook,
                                                ImportTable table);
    // The same rows straight from the workbook at `path`, read as
    // ExcelReader::Workbook::Open reads it (its checks, limits, errors,
    // progress and cancel flag) but laying each row out as it is read, so
    // that the first sheet's cells are never all in memory at once. Raises
    // what Open and PreviewRows raise; none when there is no path.
    static std::optional<std::vector<QStringList>>
    PreviewRows(const QString& path, ImportTable table, ExcelReader::OpenOptions options = {});
    // The text a cell gives to a list column.
    static QString cellText(const ExcelReader::Cell& cell, bool dateColumn);

    // Stores the rows as new records (ImportStore::Insert): all or none.
    static bool Import(Database& db, ImportTable table, const std::vector<QStringList>& rows,
                       const ImportStore::Progress& progress = {});
};
