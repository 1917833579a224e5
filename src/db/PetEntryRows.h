#pragma once

// The rows of the animal record's medical and diary lists (treatments,
// vaccinations, tests, medications, diary) as plain data: one table of
// columns per list, and one formatter that turns a query's rows into list
// rows by it. The treatment dialog's list of a treatment's medications uses
// the medication columns, so both lists show and sort alike.
//
// - A day cell shows the stored day (the first ten characters, year first:
//   a diary's time of day is left out) as a short date of the locale, with
//   its sort key (ListRows::dayKey) in the cell tag. A stored text that is
//   no day shows as stored and has no key (sorts as 0).
// - The end day of a medication whose stored end begins with "2067-08-16"
//   (the day the medication dialog stores for "no end") shows
//   "long-term medication" and has no key, so that sorting by the end puts
//   these rows first ascending and last descending; the cell's help text
//   is the whole long-term text, which the narrow column may cut.
// - An amount (a treatment's costs) is read to four decimals and shown with
//   the locale's grouping and decimal separators and two decimals
//   ("-1,234.50"); the sort reads the shown text back with the same locale.
// - The row tag is the entry's GUID.

#include "db/Database.h"
#include "db/ListRows.h"

#include <QLocale>
#include <QString>

#include <vector>

namespace PetEntryRows {

enum class Cell {
    Text,   // as stored
    Day,    // a short date, keyed
    EndDay, // a day, or the long-term text without a key
    Amount, // two decimals, grouped
};

struct Column {
    const char* name; // the result column, read by name
    Cell cell;
};
using Columns = std::vector<Column>;

const Columns& treatmentColumns();   // date, diagnosis, treatment, costs
const Columns& vaccinationColumns(); // date, reminder, vaccination
const Columns& testColumns();        // date, kind, result
const Columns& medicationColumns();  // date_start, date_end, medication
const Columns& diaryColumns();       // date, author, entry

// The rows of `result` (the GUID column as the row tag) in its order.
std::vector<ListRow> rows(const RowSet& result, const Columns& columns,
                          const QLocale& locale = QLocale());

// Whether a stored end day marks a long-term medication.
bool isLongTerm(const QString& dateEnd);
// An amount as the lists show it.
QString amountText(double amount, const QLocale& locale = QLocale());
// A shown amount read back (0 for a text that is none).
double amountValue(const QString& text, const QLocale& locale = QLocale());

} // namespace PetEntryRows
