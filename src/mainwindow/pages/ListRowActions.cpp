/*
 * Carries out what the user does with a row of an animal or people list, working from the list's
 * selected row and the GUID kept in its row tag. Building a context menu selects the row under the
 * pointer, and the chosen item is later recognised by comparing its text with the same string
 * functions that labelled it. Opening a record stores the GUID in the main window and then shows
 * the record page. The other commands go to the dialogs or, for a delete, to the people store.
 */
#include "mainwindow/pages/ListRowActions.h"

#include "app/AppCore.h"
#include "app/widgets/myListBox.h"
#include "base/Services.h"
#include "db/PeopleStore.h"
#include "db/WriteErrors.h"
#include "dialogs/DialogFactory.h"
#include "mainwindow/MainWindow.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/MedicationStrings.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/PagesStrings.h"
#include "text/strings/RemindersStrings.h"
#include "text/strings/TreatmentStrings.h"

#include <QAction>
#include <QMenu>

namespace {

// The selected row's tag, or empty when no row is selected.
QString selectedTag(const myListBox& list) {
    const int row = list.ListIndex();
    return row < 0 ? QString() : list.RowTag(row).toString();
}

} // namespace

// ---------------------------------------------------------------- animals

void PetRowActions::open() {
    try {
        const int row = mList.ListIndex();
        if (row < 0)
            return;
        // The GUID is set before the page is shown, so that the page finds the new animal as the
        // current one.
        mWindow.mCurrentPetGUID = mList.RowTag(row).toString();
        mWindow.DoPanel_Pet();
    } catch (const OutOfBoundsError&) {
        // A row that is no longer there when its tag is read ends in a beep; other exceptions go
        // on to the caller.
        mServices.beep();
    }
}

bool PetRowActions::sortKey(int row, int column, double& key) const {
    // Column 3 is the day of intake in petHeadings(). The false leaves `key` untouched.
    if (column != 3)
        return false;
    key = mList.CellTag(row, 3).toDouble(); // a row without a key sorts as 0
    return true;
}

bool PetRowActions::constructContextualMenu(QMenu* menu, int row) {
    if (row >= 0) {
        // contextualMenuAction() is given no row and reads the list's selection, so the row under
        // the pointer has to become the selected one here.
        mList.setListIndex(row);
        menu->addAction(Strings::kEdit());
        menu->addAction(Strings::kReminder());
        if (mMenu == Menu::Rehome)
            return true;
        menu->addSeparator();
        menu->addAction(Strings::kTreatment());
        menu->addAction(Strings::kVaccination());
        menu->addAction(Strings::kTest_Title());
        menu->addAction(Strings::kMedication());
    } else {
        // Reached with a negative row, which means the pointer was below the rows.
        if (mMenu != Menu::AnimalList)
            return false; // below the rows of a year list: no menu
        menu->addAction(Strings::kNew_Pet());
    }
    return true;
}

bool PetRowActions::contextualMenuAction(QAction* item) {
    if (!item)
        return false;
    const QString text = item->text();
    // Tested before the selection is read, because a new animal needs no selected row.
    if (text == Strings::kNew_Pet() && mMenu == Menu::AnimalList) {
        mWindow.Pet_New();
        return true;
    }
    const int row = mList.ListIndex();
    // Without a row there is nothing to act on, but the item still counts as handled.
    if (row < 0)
        return true;
    const QString guid = mList.RowTag(row).toString();
    if (text == Strings::kEdit()) {
        mWindow.mCurrentPetGUID = guid;
        // Directly: the side bar's item may sit in a collapsed section.
        mWindow.DoPanel_Pet();
    } else if (text == Strings::kReminder()) {
        // "Dog Rex" (genre and name) from the animal lists, "Found 03/02/25"
        // (kind and day) from the intakes, "Rex 03/02/25" from the rehomings.
        mDialogs.newReminder(QStringLiteral("pet"), guid,
                             mList.Cell(row, 1) + QLatin1Char(' ') + mList.Cell(row, 0));
        // Runs after the dialog call whatever came of it, since no result is looked at here.
        mWindow.Listbox_Reminder();
    } else if (mMenu == Menu::Rehome) {
        // Stands after Edit and Reminder, so those two still work for the rehome list while the
        // branches below are out of its reach.
        return true; // the rehome list's menu holds no further commands
    } else if (text == Strings::kTreatment()) {
        mDialogs.newTreatment(guid);
    } else if (text == Strings::kVaccination()) {
        mDialogs.newVaccination(guid);
    } else if (text == Strings::kTest_Title()) {
        mDialogs.newTest(guid);
    } else if (text == Strings::kMedication()) {
        mDialogs.newMedication(guid, QString()); // belongs to no treatment
    }
    return true;
}

// ---------------------------------------------------------------- people

void PeopleRowActions::open() {
    try {
        const int row = mList.ListIndex();
        if (row < 0)
            return;
        mWindow.mCurrentPeopleGUID = mList.RowTag(row).toString();
        mWindow.DoPanel_People();
    } catch (const OutOfBoundsError&) {
        mServices.beep();
    }
}

bool PeopleRowActions::constructContextualMenu(QMenu* menu, int row) {
    if (row >= 0) {
        mList.setListIndex(row);
        menu->addAction(Strings::kEdit());
        menu->addAction(Strings::kReminder());
        menu->addSeparator();
        menu->addAction(Strings::kDelete());
    } else {
        menu->addAction(Strings::kNew_People());
    }
    return true;
}

bool PeopleRowActions::contextualMenuAction(QAction* item) {
    if (!item)
        return false;
    const QString text = item->text();
    if (text == Strings::kNew_People()) {
        mWindow.People_New();
        return true;
    }
    const QString guid = selectedTag(mList);
    // Empty for no selected row and also for a row whose tag is empty; in both cases there is no
    // record to act on.
    if (guid.isEmpty())
        return true;
    if (text == Strings::kEdit()) {
        mWindow.mCurrentPeopleGUID = guid;
        mWindow.DoPanel_People();
    } else if (text == Strings::kReminder()) {
        // Not negative here: a GUID that is not empty can only have come from a selected row.
        const int row = mList.ListIndex();
        // The first name, a blank, the last name: " Miller" without a first name.
        mDialogs.newReminder(QStringLiteral("people"), guid,
                             mList.Cell(row, 1) + QLatin1Char(' ') + mList.Cell(row, 0));
        if (mReloadReminders)
            mWindow.Listbox_Reminder();
    } else if (text == Strings::kDelete()) {
        return deleteSelected(guid);
    }
    return true;
}

// Asks first, then removes the person, and refills the list only after the removal has succeeded.
// The result says whether the command was dealt with, not whether something was deleted: a
// cancelled question answers true, a failed delete false.
bool PeopleRowActions::deleteSelected(const QString& guid) {
    mServices.beep();
    if (mServices.alert(Services::Icon::Caution, Strings::kDelete_Warning(), QString(),
                        Strings::kDelete(), Strings::kCancel()) != Services::Action)
        return true;
    try {
        PeopleStore(mDatabase.database()).remove(guid);
    } catch (const DatabaseError& error) {
        mServices.writeFailed(
            WriteErrors::line(WriteErrors::DeletingFrom, QStringLiteral("people"), {}), error);
        // Leaves before the current person is cleared and the list refilled, so both stay as they
        // were after a failed delete.
        return false;
    }
    // The main window must not go on pointing at a removed record; another current person stays
    // current.
    if (mWindow.mCurrentPeopleGUID == guid)
        mWindow.mCurrentPeopleGUID.clear();
    // Called without a test, so the constructor must be given a callable `reload`: an empty
    // std::function would throw here.
    mReload();
    return true;
}
