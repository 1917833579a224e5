/*
 * Turns a query's result into list rows. A caller passes one of the static column tables to
 * rows(), which finds the columns by name, formats each cell by its kind and adds a sort key where
 * the cell is a readable day. Amounts get no key: amountValue() reads back what amountText()
 * wrote, so both need the same locale.
 */
#include "db/PetEntryRows.h"

#include "text/strings/MedicationStrings.h"

#include <cmath>

namespace PetEntryRows {

namespace {

const QString& longTermMark() {
    static const QString mark = QStringLiteral("2067-08-16");
    return mark;
}

} // namespace

// The order of the entries is the order of the cells in a row. The table is built at the first
// call and handed out by reference.
const Columns& treatmentColumns() {
    static const Columns columns = {{"date", Cell::Day},
                                    {"diagnosis", Cell::Text},
                                    {"treatment", Cell::Text},
                                    {"costs", Cell::Amount}};
    return columns;
}

const Columns& vaccinationColumns() {
    static const Columns columns = {
        {"date", Cell::Day}, {"reminder", Cell::Day}, {"vaccination", Cell::Text}};
    return columns;
}

const Columns& testColumns() {
    static const Columns columns = {
        {"date", Cell::Day}, {"kind", Cell::Text}, {"result", Cell::Text}};
    return columns;
}

const Columns& medicationColumns() {
    static const Columns columns = {
        {"date_start", Cell::Day}, {"date_end", Cell::EndDay}, {"medication", Cell::Text}};
    return columns;
}

const Columns& diaryColumns() {
    static const Columns columns = {
        {"date", Cell::Day}, {"author", Cell::Text}, {"entry", Cell::Text}};
    return columns;
}

// A prefix test, so a time of day after the date does not matter; an empty text is no mark.
bool isLongTerm(const QString& dateEnd) {
    return dateEnd.startsWith(longTermMark());
}

QString amountText(double amount, const QLocale& locale) {
    // The stored amount to four decimals (a currency value), shown to two;
    // what rounds to nothing shows without a sign.
    const double cents = std::round(std::round(amount * 10000.0) / 100.0);
    // Also true for negative zero: -0.004 becomes -40, then -0.4, then -0.0, and shows as 0.00
    // instead of -0.00.
    if (cents == 0.0)
        return locale.toString(0.0, 'f', 2);
    return locale.toString(cents / 100.0, 'f', 2);
}

double amountValue(const QString& text, const QLocale& locale) {
    bool ok = false;
    const double value = locale.toDouble(text, &ok);
    return ok ? value : 0.0;
}

std::vector<ListRow> rows(const RowSet& result, const Columns& columns, const QLocale& locale) {
    const int count = result.rowCount();
    // Runs parallel to `columns`: index[c] is the result column of cell c, looked up once and not
    // per row.
    std::vector<int> index;
    index.reserve(columns.size());
    for (const Column& column : columns)
        index.push_back(result.columnIndex(QString::fromLatin1(column.name)));
    const int guidColumn = result.columnIndex(QStringLiteral("GUID"));
    const QString longTerm = Strings::kMedication_Permanent();
    // A day's cell is made once per load: an animal's entries share few days.
    QHash<QString, std::pair<QString, QVariant>> days;
    // The answer refers into the hash, where a later insert may move it; copy text and key before
    // asking for the next day.
    const auto day = [&](const QString& stored) -> const std::pair<QString, QVariant>& {
        auto found = days.find(stored);
        if (found == days.end()) {
            // Only the parse is cut to ten characters. The hash is keyed by the whole text, and a
            // text that is no day is shown uncut.
            const QDate date = ListRows::storedDay(stored.left(10));
            found = days.insert(stored, date.isValid()
                                            ? std::pair<QString, QVariant>(
                                                  locale.toString(date, QLocale::ShortFormat),
                                                  ListRows::dayKey(date))
                                            : std::pair<QString, QVariant>(stored, QVariant()));
        }
        return *found;
    };

    std::vector<ListRow> list;
    list.reserve(size_t(count));
    for (int row = 0; row < count; ++row) {
        ListRow out;
        out.tag = result.value(row, guidColumn).toString();
        for (size_t c = 0; c < columns.size(); ++c) {
            const QVariant value = result.value(row, index[c]);
            const QString text = value.isNull() ? QString() : value.toString();
            QVariant key;
            switch (columns[c].cell) {
            case Cell::Text:
                out.cells.append(text);
                break;
            case Cell::EndDay:
                if (isLongTerm(text)) {
                    out.cells.append(longTerm);
                    // The column is narrow: the whole text while the pointer rests on it.
                    while (out.helpTags.size() < qsizetype(c))
                        out.helpTags.append(QString());
                    // Help texts are matched to cells by position, hence the padding: for the
                    // medication end, c is 1, so one empty text comes first. `key` stays invalid.
                    out.helpTags.append(longTerm);
                    break;
                }
                [[fallthrough]];
            case Cell::Day: {
                const auto& cell = day(text);
                out.cells.append(cell.first);
                key = cell.second;
                break;
            }
            case Cell::Amount:
                // A NULL amount converts to 0 and shows as a zero amount, not as an empty cell.
                out.cells.append(amountText(value.toDouble(), locale));
                break;
            }
            // Keys are matched by position too. With an unreadable date and a valid reminder, an
            // invalid key fills place 0 and the reminder's goes to place 1.
            if (key.isValid()) {
                while (out.cellTags.size() < qsizetype(c))
                    out.cellTags.append(QVariant());
                out.cellTags.append(key);
            }
        }
        list.push_back(std::move(out));
    }
    return list;
}

} // namespace PetEntryRows
