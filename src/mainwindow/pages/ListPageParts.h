#pragma once

// What the animal list and the people list pages share: the column headings
// of their lists, the refill of a filter popup from its value list, and the
// toolbar's help texts and enabled segments.

#include "dialogs/DialogFactory.h"

#include <QString>

class SegmentedButton;
class myListBox;
class SelectablePopupMenu;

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

// "%" (all), a separator and the entries of the value list `listName`, with
// "%" selected. The popup is disabled meanwhile, so that its change handler
// loads nothing; it is enabled again afterwards, also when the value list
// cannot be read (the error goes on to the caller).
void refill(SelectablePopupMenu& popup, const QString& listName);

// The help texts of the New, Print and Filter segments; each segment is
// enabled while what it opens is in this build.
void toolbarOpen(SegmentedButton& toolbar, DialogFactory::Kind newRecord,
                 DialogFactory::Kind filter);

} // namespace ListPageParts
