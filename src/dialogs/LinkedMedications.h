#pragma once

// The rows of a list of medications: the start day, the end day (or "long-term
// medication" for a medication without end) and the medicine, in the user's
// short date form; the day columns carry their day in seconds as the cell
// tag, by which they sort (a long-term end carries none and sorts as 0:
// before every dated row going up). The row tag is the medication's GUID.

#include "db/MedicationStore.h"

#include <vector>

class myListBox;

namespace LinkedMedications {

// Three columns headed start, end, medicine; sorting by the day keys.
void setUp(myListBox& list);
// Replaces the list's rows with `rows`, in their order, none selected.
void fill(myListBox& list, const std::vector<MedicationStore::Linked>& rows);
// The list's compare hook: columns 0 and 1 by their keys, -1, 0 or 1 in
// `result`; false for the other columns (text order).
bool compareRows(const myListBox& list, int row1, int row2, int column, int& result);

} // namespace LinkedMedications
