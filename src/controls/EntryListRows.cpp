/*
 * Fills a list with entry rows and gives it an order suited to what each column holds, with the
 * column definitions steering both. Days and amounts are reduced to one number per cell by
 * sortKey, and compareRows sorts by the same numbers, so the two hooks agree. Text columns yield
 * no number and stay with the list's own comparison.
 */
#include "controls/EntryListRows.h"

#include "app/widgets/myListBox.h"

namespace EntryListRows {

void fill(myListBox& list, const PetEntryRows::Columns& columns, const RowSet& result) {
    list.SetRows(PetEntryRows::rows(result, columns));
    for (size_t column = 0; column < columns.size(); ++column) {
        if (columns[column].cell == PetEntryRows::Cell::Amount) {
            list.setColumnAlignment(int(column), myListBox::Alignment::Right);
            list.setColumnAlignmentOffset(int(column), -20);
        }
    }
}

bool sortKey(const myListBox& list, const PetEntryRows::Columns& columns, int row, int column,
             double& key) {
    if (column < 0 || size_t(column) >= columns.size())
        return false;
    switch (columns[size_t(column)].cell) {
    case PetEntryRows::Cell::Text:
        return false;
    case PetEntryRows::Cell::Day:
    case PetEntryRows::Cell::EndDay:
        key = list.CellTag(row, column).toDouble(); // none: 0
        return true;
    case PetEntryRows::Cell::Amount:
        key = PetEntryRows::amountValue(list.Cell(row, column));
        return true;
    }
    return false;
}

bool compareRows(const myListBox& list, const PetEntryRows::Columns& columns, int row1, int row2,
                 int column, int& result) {
    double first = 0;
    double second = 0;
    if (!sortKey(list, columns, row1, column, first) ||
        !sortKey(list, columns, row2, column, second))
        return false;
    // Keys 3 and 5 give -1, 5 and 3 give 1, and equal keys give 0.
    result = first < second ? -1 : (second < first ? 1 : 0);
    return true;
}

void sortLikeRecordPage(myListBox& list, const PetEntryRows::Columns& columns) {
    // Both hooks hold references, not copies, so `columns` must outlive every sort the list may
    // run.
    list.setSortKeyHook([&list, &columns](int row, int column, double& key) {
        return sortKey(list, columns, row, column, key);
    });
    list.setCompareRowsHook([&list, &columns](int row1, int row2, int column, int& result) {
        return compareRows(list, columns, row1, row2, column, result);
    });
}

} // namespace EntryListRows
