#pragma once

// The rows of an animal's medical and diary entries in a list: the animal
// record's treatment, vaccination, test, medication and diary lists and the
// treatment dialog's list of a treatment's medications show them alike, in
// the format and order that PetEntryRows' columns give.

#include "db/PetEntryRows.h"

class RowSet;
class myListBox;

namespace EntryListRows {

// Replaces the rows of `list` by `result` in the format of `columns`
// (an amount column right-aligned, 20 points in from its edge).
void fill(myListBox& list, const PetEntryRows::Columns& columns, const RowSet& result);
// Orders two rows of `list` by `column` as `columns` says: a day by its
// key (none counts as 0), an amount by its shown text read with the
// locale; false for a text column (the list compares the texts).
bool compareRows(const myListBox& list, const PetEntryRows::Columns& columns, int row1, int row2,
                 int column, int& result);
// The same order as one number per row (asked once per row before a
// sort, so that thousands of rows sort without reading a text per
// comparison); false for a text column.
bool sortKey(const myListBox& list, const PetEntryRows::Columns& columns, int row, int column,
             double& key);
// Installs that order as the list's SortKey and CompareRows hooks.
void sortLikeRecordPage(myListBox& list, const PetEntryRows::Columns& columns);

} // namespace EntryListRows
