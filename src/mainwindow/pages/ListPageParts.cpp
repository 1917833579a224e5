/*
 * Builds the headings, column widths, search field, filter popups and toolbar that list pages have
 * in common, as free functions that keep no state of their own. Each works on the widget passed to
 * it, and some only hand back text for a list to use. Columns and toolbar segments are addressed
 * by position from 0, so the order in which they are added here is what index numbers elsewhere
 * rely on.
 */
#include "mainwindow/pages/ListPageParts.h"

#include "app/AppCore.h"
#include "app/widgets/SelectablePopupMenu.h"
#include "app/widgets/myListBox.h"
#include "controls/SearchControl.h"
#include "controls/SegmentedButton.h"
#include "db/ValueListStore.h"
#include "text/strings/AnimalIdentityStrings.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/PeopleStrings.h"
#include "text/strings/SuppliedStrings.h"

#include <QAction>
#include <QDate>
#include <QLocale>
#include <QStringList>

namespace ListPageParts {

QString petHeadings() {
    return QStringList{Strings::kPet_Name(),  Strings::kPet_Genre(),
                       Strings::kPet_Breed(), Strings::kPet_IntakeDay(),
                       Strings::kPet_State(), Strings::kPet_Transponder(),
                       Strings::kPet_ID()}
        .join(QLatin1Char('\t'));
}

void keepChipNumbersWhole(myListBox& list) {
    // Column 5 is the transponder in petHeadings(), counted from 0. Moving a heading there means
    // changing this number too, and the 3 in PetRowActions::sortKey for the day of intake.
    keepChipNumbersWhole(list, 5);
}

void keepChipNumbersWhole(myListBox& list, int column) {
    list.setColumnMinimumWidth(
        column, list.fontMetrics().horizontalAdvance(QStringLiteral("276098123456789")) + 12);
}

void keepDaysWhole(myListBox& list, int column) {
    // Day and month both have two digits here: in a format without leading zeros, a sample such as
    // 1/2 would measure too narrow for 12/28.
    const QString widest = QLocale().toString(QDate(2000, 12, 28), QLocale::ShortFormat);
    list.setColumnMinimumWidth(column, list.fontMetrics().horizontalAdvance(widest) + 12);
}

QString peopleHeadings(bool withStatus) {
    QStringList headings{Strings::kPeople_LastName(), Strings::kPeople_FirstName(),
                         Strings::kPeople_Country(), Strings::kPeople_ZIP(),
                         Strings::kPeople_City()};
    // Appended last, so that columns 0 to 4 are the same with and without it; PeopleRowActions
    // reads the names from columns 1 and 0.
    if (withStatus)
        headings.append(Strings::kPeople_Status());
    return headings.join(QLatin1Char('\t'));
}

void refill(Database& db, SelectablePopupMenu& popup, const QString& listName) {
    struct Enable {
        SelectablePopupMenu& popup;
        ~Enable() { popup.setEnabled(true); }
    };
    popup.setEnabled(false);
    // The destructor of this local enables the popup, on a normal return as well as when an
    // exception leaves the function.
    const Enable again{popup};
    popup.DeleteAllRows();
    popup.AddRow(QStringLiteral("%"));
    popup.AddSeparator();
    // Selected before the value list is read, so a failed read still leaves "%" as the choice.
    popup.SelectValue(QStringLiteral("%"));
    const QStringList entries = ValueListStore(db).entries(listName);
    for (const QString& entry : entries)
        popup.AddRow(entry);
}

void setUpSearchField(SearchControl& field, const QString& column) {
    field.SetPlaceHolderText(column);
    field.setToolTip(Strings::kFinance_SearchHelp());
    field.SetHasMenu(true);
    field.SetHasCancelButton(true);
    field.SetSendWholeSearchString(false);
}

void searchColumnChosen(SearchControl& field, QAction* item) {
    if (item)
        field.SetPlaceHolderText(item->text());
}

void addToolbarSegments(SegmentedButton& toolbar) {
    toolbar.SetButtonStyle(1);
    toolbar.AddSegment(Strings::kNew(), 66);
    toolbar.AddSegment(Strings::kPrint(), 66);
    toolbar.AddSegment(Strings::kFilter(), 66);
}

void toolbarOpen(SegmentedButton& toolbar) {
    // The indexes follow the order in which addToolbarSegments() adds the segments.
    toolbar.SetSegmentHelp(0, Strings::kSG_NewHelp());
    toolbar.SetSegmentHelp(1, Strings::kSG_PrintHelp());
    toolbar.SetSegmentHelp(2, Strings::kSG_FilterHelp());
}

QString chosenRow(const myListBox& list, int& rowIndex) {
    const int row = list.ListIndex();
    // A chosen first row gives 0 as well, so rowIndex alone does not tell whether a row was
    // chosen.
    rowIndex = row < 0 ? 0 : row;
    return row < 0 ? QString() : list.RowTag(row).toString();
}

} // namespace ListPageParts
