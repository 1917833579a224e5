#pragma once

// What the animal list and the people list pages share: the column headings
// of their lists, the search field and its menu, the refill of a filter popup
// from its value list, the toolbar's segments and help texts, and the row
// chosen in the list.

#include <QString>

class Database;
class QAction;
class SearchControl;
class SegmentedButton;
class SelectablePopupMenu;
class myListBox;

namespace ListPageParts {

// The headings of the animal lists (lb_Pet, lb_PetLatest), tab-separated.
QString petHeadings();
// Keeps an animal list's chip numbers whole (15 digits), also in a font
// wider than the designed one.
void keepChipNumbersWhole(myListBox& list);
// The same for the chip numbers in `column` of another list.
void keepChipNumbersWhole(myListBox& list, int column);
// Keeps the short dates in `column` whole (the widest day of the locale's
// short format), also in a font wider than the designed one.
void keepDaysWhole(myListBox& list, int column);
// The headings of the people lists; the status column only in lb_People.
QString peopleHeadings(bool withStatus);

// The search field of a list page: a menu that chooses the searched column,
// kept as the placeholder (`column` to begin with), a cancel button, and a
// change reported at every keystroke.
void setUpSearchField(SearchControl& field, const QString& column);
// The column chosen in the search field's menu (`item`, none for nothing
// chosen) becomes its placeholder; the list follows at the next change of
// the text or a filter.
void searchColumnChosen(SearchControl& field, QAction* item);

// "%" (all), a separator and the entries of the value list `listName`, with
// "%" selected. The popup is disabled meanwhile, so that its change handler
// loads nothing; it is enabled again afterwards, also when the value list
// cannot be read (the error goes on to the caller).
void refill(Database& db, SelectablePopupMenu& popup, const QString& listName);

// The toolbar's New, Print and Filter segments.
void addToolbarSegments(SegmentedButton& toolbar);
// The help texts of the New, Print and Filter segments.
void toolbarOpen(SegmentedButton& toolbar);

// The row chosen in a list page's list: the record page's step buttons go
// on from it. Sets `rowIndex` (0 without a row) and answers the row's GUID
// (empty without a row).
QString chosenRow(const myListBox& list, int& rowIndex);

} // namespace ListPageParts
