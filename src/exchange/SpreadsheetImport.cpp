/*
 * Turns the first worksheet of a workbook into rows of text laid out for one of two fixed column
 * sets, and passes such rows on to be stored. Both PreviewRows overloads send each row through
 * previewRow, which places cells by their column number and has cellText produce the text. One
 * overload walks a workbook that is already open, the other collects rows while the file is being
 * read. Import then pairs those rows with the names from fields() purely by position, so the
 * preview and the import must use the same table. The two column sets are constants and the only
 * state shared here.
 */
#include "exchange/SpreadsheetImport.h"

#include "text/strings/AnimalIdentityStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/IntakeStrings.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/PeopleStrings.h"
#include "text/strings/TransportStrings.h"

namespace {

using Column = SpreadsheetImport::Column;

// The order of the entries decides which sheet column fills which field: day_of_birth is the 13th
// entry, so it takes sheet column M. Inserting, removing or moving an entry shifts every later
// column for existing sheets. The last value makes cellText write dates as text the record pages
// can read.
const std::vector<Column> kPetColumns = {
    {Strings::kPet_Number, "", "petID", false},
    {Strings::kPet_Name, "", "name", false},
    {Strings::kPet_Genre, "", "genre", false},
    {Strings::kPet_Breed, "", "breed", false},
    {Strings::kPet_Cross, "", "cross", false},
    {Strings::kPet_Fur, "", "fur", false},
    {Strings::kPet_Colour, "", "colour", false},
    {Strings::kPet_Sex, "", "sex", false},
    {Strings::kPet_Neutered, "", "neutered", false},
    {Strings::kPet_Size, "", "size", false},
    {Strings::kPet_Weight, "", "weight", false},
    {Strings::kPet_Marks, "", "marks", false},
    {Strings::kPet_DOB, "", "day_of_birth", true},
    {Strings::kPet_PlaceofBirth, "", "place_of_birth", false},
    {Strings::kPet_DOD, "", "day_of_death", true},
    {Strings::kPet_DeathReason, "", "death_reason", false},
    {Strings::kPet_State, "", "state", false},
    {Strings::kPet_Rehome, "", "rehoming", false},
    {Strings::kPet_RecheckDay, "", "check_day", true},
    {Strings::kPet_RecheckPerson, "", "check_person", false},
    {Strings::kPet_RecheckResult, "", "check_result", false},
    {Strings::kPet_Transponder, "", "transponder", false},
    {Strings::kPet_Tattoo, "", "tattoo", false},
    {Strings::kPet_Ring, "", "ring", false},
    {Strings::kPet_Passport, "", "passport", false},
    {Strings::kPet_Traces, "", "traces", false},
    {Strings::kPet_NoteBox, "", "note", false},
    {Strings::kPet_Characteristics, "", "characteristics", false},
    {Strings::kPet_Tolerance, "", "tolerance", false},
    {Strings::kPet_Behavior, "", "behavior", false},
    {Strings::kPet_Particularity, "", "particularity", false},
    {Strings::kPet_Intake, "", "intake_kind", false},
    {Strings::kPet_IntakeDay, "", "intake_day", true},
    {Strings::kPet_Housing, "", "housing", false},
    {Strings::kPet_IntakeReason, "", "intake_reason", false},
    {Strings::kPet_TransportDay, "", "transport_day", true},
    {Strings::kPet_TransportKind, "", "transport_kind", false},
    {Strings::kPet_TransportNumber, "", "transport_number", false},
    {Strings::kPet_TransportPlace, "", "transport_place", false},
    {Strings::kPet_TransportPeopleID, "", "transport_peopleGUID", false},
    {Strings::kPet_DOR, "", "day_of_registration", true},
    {Strings::kPet_Register, "", "register", false},
    {Strings::kPet_RehomeDay, "", "rehome_day", true},
    {Strings::kPet_RehomeNote, "", "rehome_note", false},
    {Strings::kPet_Description, "", "description", false},
};

// The three status entries share one heading function, so only the suffixes "2" and "3" tell them
// apart in the list.
const std::vector<Column> kPeopleColumns = {
    {Strings::kPeople_Salutation, "", "salutation", false},
    {Strings::kPeople_Title, "", "title", false},
    {Strings::kPeople_FirstName, "", "firstname", false},
    {Strings::kPeople_LastName, "", "lastname", false},
    {Strings::kPeople_BirthName, "", "birth_name", false},
    {Strings::kPeople_Street, "", "street", false},
    {Strings::kPeople_Country, "", "country", false},
    {Strings::kPeople_ZIP, "", "zip", false},
    {Strings::kPeople_City, "", "city", false},
    {Strings::kPeople_Status, "", "status", false},
    {Strings::kPeople_Status, "2", "status2", false},
    {Strings::kPeople_Status, "3", "status3", false},
    {Strings::kPeople_Education, "", "education", false},
    {Strings::kPeople_Job, "", "job", false},
    {Strings::kPeople_IdentityCard, "", "identity_card", false},
    {Strings::kPeople_MartialStatus, "", "martial_status", false},
    {Strings::kPeople_DOB, "", "day_of_birth", true},
    {Strings::kPeople_PlaceofBirth, "", "place_of_birth", false},
    {Strings::kPeople_Infos, "", "infos", false},
    {Strings::kPeople_Note, "", "note", false},
    {Strings::kPeople_Latitude, "", "latitude", false},
    {Strings::kPeople_Longitude, "", "longitude", false},
};

} // namespace

// Any value other than Pet selects the people set. The reference points to a constant of this
// file, so callers may keep it.
const std::vector<Column>& SpreadsheetImport::columns(ImportTable table) {
    return table == ImportTable::Pet ? kPetColumns : kPeopleColumns;
}

QString SpreadsheetImport::heading(ImportTable table, int column, const QString& language) {
    // at() raises std::out_of_range for an index outside the set. A negative one is caught as
    // well, since the cast makes it a huge number.
    const Column& entry = columns(table).at(size_t(column));
    return entry.heading(language) + QLatin1String(entry.suffix);
}

// Name i belongs to cell i of a preview row, because both follow the order of the set.
QStringList SpreadsheetImport::fields(ImportTable table) {
    QStringList names;
    for (const Column& column : columns(table))
        names.append(QLatin1String(column.field));
    return names;
}

std::optional<ImportTable> SpreadsheetImport::tableForChoice(const QString& text) {
    // The comparison is exact, including case.
    if (text == Strings::kPet())
        return ImportTable::Pet;
    if (text == Strings::kPeople())
        return ImportTable::People;
    return std::nullopt;
}

QString SpreadsheetImport::cellText(const ExcelReader::Cell& cell, bool dateColumn) {
    // A date as a serial number would read as no date on the record page,
    // and the next save there would erase it.
    if (dateColumn && cell.DateValue) {
        // Only the day is kept; a time of day in the cell is dropped.
        const QDate day = cell.DateValue->date();
        // The digit loop below has room for exactly four year digits. An invalid QDate reports
        // year 0, so it also leaves here, as an empty text.
        if (day.year() < 1 || day.year() > 9999)
            return day.toString(Qt::ISODate);
        // "yyyy-MM-dd", written directly: a sheet may hold a hundred thousand.
        char16_t text[10];
        const int parts[3] = {day.year(), day.month(), day.day()};
        const int widths[3] = {4, 2, 2};
        int at = 0;
        for (int p = 0; p < 3; ++p) {
            if (p > 0)
                text[at++] = u'-';
            // Digits are written from the right, which pads with zeros: month 3 puts '3' at the
            // second place, then 0 / 10 leaves '0' for the first, giving "03".
            for (int d = widths[p] - 1, value = parts[p]; d >= 0; --d, value /= 10)
                text[at + d] = char16_t(u'0' + value % 10);
            at += widths[p];
        }
        // The length is passed because the buffer has no terminating null: 4 + 1 + 2 + 1 + 2 = 10
        // characters, all filled. QString copies them, so the local buffer may go.
        return QString(reinterpret_cast<const QChar*>(text), 10);
    }
    // Text typed into a date column also ends here and passes unchanged, without a check that it
    // is a date.
    return cell.Value;
}

namespace {

// One row element laid out for the column set.
QStringList previewRow(const ExcelReader::Row& row, const std::vector<Column>& set) {
    const qint64 width = qint64(set.size());
    // Every row starts at full width with empty texts, since the row lists only its populated
    // cells. With cells in A and C alone, entries 0 and 2 are filled and entry 1 stays empty.
    QStringList cells(width);
    for (qint64 c = 0; c < row.PopulatedCellCount(); ++c) {
        const ExcelReader::Cell& cell = row.PopulatedCell(quint32(c));
        const qint64 column = cell.ColumnNumber;
        // Column numbers count from 1 and list entries from 0, so a number below 1 would index
        // before the list.
        if (column < 1 || column > width)
            continue; // beyond the set: dropped
        // Of two cells for one column the later wins.
        cells[column - 1] = SpreadsheetImport::cellText(cell, set[size_t(column - 1)].date);
    }
    return cells;
}

// Turns a missing sheet into an error, so that callers can use the result without testing for
// null.
std::shared_ptr<const ExcelReader::Worksheet> firstSheet(const ExcelReader::Workbook& workbook) {
    std::shared_ptr<const ExcelReader::Worksheet> sheet = workbook.Worksheet(0);
    if (!sheet)
        throw ExcelReader::ReadError(ExcelReader::ReadError::Kind::NoWorksheet);
    return sheet;
}

} // namespace

std::vector<QStringList> SpreadsheetImport::PreviewRows(const ExcelReader::Workbook& workbook,
                                                        ImportTable table) {
    const std::shared_ptr<const ExcelReader::Worksheet> sheet = firstSheet(workbook);
    const qint64 rowCount = sheet->RowElementCount();
    // Row elements are counted, not cells: a sheet whose rows are all blank passes and gives rows
    // of empty texts.
    if (rowCount == 0)
        throw ExcelReader::ReadError(ExcelReader::ReadError::Kind::EmptySheet, sheet->Name());
    const std::vector<Column>& set = columns(table);
    std::vector<QStringList> rows;
    rows.reserve(size_t(rowCount));
    for (qint64 r = 0; r < rowCount; ++r)
        rows.push_back(previewRow(*sheet->PopulatedRow(quint32(r)), set));
    return rows;
}

std::optional<std::vector<QStringList>>
SpreadsheetImport::PreviewRows(const QString& path, ImportTable table,
                               ExcelReader::OpenOptions options) {
    const std::vector<Column>& set = columns(table);
    std::vector<QStringList> rows;
    // Replaces any row callback the caller had set, but only in this function's own copy of the
    // options. The lambda refers to the local rows and set, so it must not be called after this
    // function returns.
    options.firstSheetRows = [&](const ExcelReader::Row& row) {
        rows.push_back(previewRow(row, set));
    };
    const std::shared_ptr<ExcelReader::Workbook> workbook =
        ExcelReader::Workbook::Open(path, options);
    // No workbook is reported as an empty optional, distinct from a sheet without rows, which
    // raises an error.
    if (!workbook)
        return std::nullopt;
    // This comes before the test for rows, because a workbook without worksheets also leaves rows
    // empty and would otherwise be reported as EmptySheet.
    const std::shared_ptr<const ExcelReader::Worksheet> sheet = firstSheet(*workbook);
    if (rows.empty())
        throw ExcelReader::ReadError(ExcelReader::ReadError::Kind::EmptySheet, sheet->Name());
    return rows;
}

bool SpreadsheetImport::Import(Database& db, ImportTable table,
                               const std::vector<QStringList>& rows,
                               const ImportStore::Progress& progress) {
    // Nothing here checks that the rows were laid out for this table; rows previewed for people
    // have 22 cells, while the pet set supplies 45 names.
    return ImportStore::Insert(db, table, fields(table), rows, progress);
}
