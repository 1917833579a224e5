/*
 * Shows the people linked to the window's current animal and lets the user open, add, restate or
 * unlink them. Listbox_PetPeople reads the links and rows() turns each into three cells of text
 * plus hidden tags: the person, the sort key, the link and whether it may be removed. The handlers
 * work on the selected row and take their GUIDs from those tags, so the tags must stay in step
 * with the cells. Each successful write is followed by a full reload, which also drops the
 * selection.
 */
#include "mainwindow/pages/PetPeopleList.h"

#include "app/AppCore.h"
#include "app/widgets/myListBox.h"
#include "base/Guard.h"
#include "base/Guid.h"
#include "base/Services.h"
#include "controls/SegmentedButton.h"
#include "db/WriteErrors.h"
#include "dialogs/DialogFactory.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/pages/PetListTabs.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/PagesStrings.h"
#include "text/strings/RemindersStrings.h"

#include <QAction>
#include <QMenu>

namespace {

constexpr int kNotFound = 12; // SQLITE_NOTFOUND: the stores' "no such row"
// Tag of column 2 on rows whose link may be removed. Other rows hold an invalid QVariant there,
// which reads as an empty string and so never matches.
const QString kMark = QStringLiteral("x");

} // namespace

// Being a child of the tab, the object is deleted with it by Qt. The tab must already have its
// list and button, as both are used here, and the hooks keep a bare `this`, so the list must not
// call them once this object is gone.
PetPeopleList::PetPeopleList(MainWindow& window, DatabaseProvider& database, Services& services,
                             DialogFactory& dialogs, PetPeopleTab& tab)
    : QObject(&tab), mWindow(window), mDatabase(database), mServices(services), mDialogs(dialogs),
      mTab(tab) {
    setObjectName(QStringLiteral("PetPeopleList"));
    myListBox* list = mTab.lb_pet_People;
    list->setCompareRowsHook([this](int row1, int row2, int column, int& result) {
        return lb_pet_People_CompareRows(row1, row2, column, result);
    });
    list->setConstructContextualMenuHook([this](QMenu* menu, int row, QPoint) {
        return lb_pet_People_ConstructContextualMenu(menu, row);
    });
    list->setContextualMenuActionHook(
        [this](QAction* item) { return lb_pet_People_ContextualMenuAction(item); });
    Guard::connect(list, &myListBox::openRequested, this,
                   &PetPeopleList::lb_pet_People_DoubleClick);
    Guard::connect(list, &myListBox::Change, this, &PetPeopleList::lb_pet_People_Change);
    Guard::connect(mTab.sg_PetPeople, &SegmentedButton::Pressed, this,
                   &PetPeopleList::sg_PetPeople_Pressed);
}

PetPeopleList::~PetPeopleList() = default;

// ---------------------------------------------------------------- the list

std::vector<ListRow> PetPeopleList::rows(std::vector<LinkStore::PetLink> links,
                                         const QLocale& locale) {
    std::vector<ListRow> result;
    result.reserve(links.size());
    for (LinkStore::PetLink& link : links) {
        ListRow row;
        QString day;
        QVariant key;
        if (!link.date.isEmpty()) {
            // A date, or a date and time; anything else as stored, unsorted.
            const QDateTime stamp = ListRows::storedDateTime(link.date);
            const QDate date = stamp.isValid() ? stamp.date() : ListRows::storedDay(link.date);
            if (date.isValid()) {
                day = locale.toString(date, QLocale::ShortFormat);
                // The seconds since midnight order links of the same day: 14:30:00 adds 52200, a
                // date without a time adds 0. With an empty or unreadable date the key stays
                // invalid, and the comparison takes it as 0.
                key = ListRows::dayKey(date) +
                      (stamp.isValid() ? stamp.time().msecsSinceStartOfDay() / 1000 : 0);
            } else {
                day = link.date;
            }
        }
        row.cells = {day,
                     link.firstname + QLatin1Char(' ') + link.lastname + QStringLiteral(", ") +
                         link.city,
                     link.state};
        row.tag = link.personGuid;
        // The row tag names the person, for opening and reminders; the tag of column 1 names the
        // link, which is what a status change or a removal writes to.
        row.cellTags = {key, link.linkGuid, link.removable() ? QVariant(kMark) : QVariant()};
        result.push_back(std::move(row));
    }
    return result;
}

void PetPeopleList::Listbox_PetPeople() {
    myListBox* list = mTab.lb_pet_People;
    std::vector<LinkStore::PetLink> links;
    try {
        links = LinkStore(mDatabase.database()).peopleOf(mWindow.mCurrentPetGUID);
    } catch (const DatabaseError& error) {
        // Never another animal's links under this one.
        list->DeleteAllRows();
        mServices.message(QStringLiteral("Error: ") + error.message());
        return;
    }
    list->setUpdatesEnabled(false);
    list->SetRows(rows(std::move(links)));
    list->setUpdatesEnabled(true);
    list->setListIndex(-1);
}

// False without a selection, so callers may ask at any time.
bool PetPeopleList::selectedRemovable() const {
    const myListBox* list = mTab.lb_pet_People;
    const int row = list->ListIndex();
    return row >= 0 && list->CellTag(row, 2).toString() == kMark;
}

void PetPeopleList::lb_pet_People_Change() {
    // Without a selection "-" keeps its state.
    if (mTab.lb_pet_People->ListIndex() < 0)
        return;
    // Segment 1 is "-", segment 0 is "+", as sg_PetPeople_Pressed reads them.
    mTab.sg_PetPeople->SetSegmentEnabled(1, selectedRemovable());
}

// Only the day column is compared here, by key, because its text follows the locale: as text,
// "02.01.24" would come before "31.12.23". For the other columns `result` is left untouched.
bool PetPeopleList::lb_pet_People_CompareRows(int row1, int row2, int column, int& result) {
    if (column != 0)
        return false;
    const myListBox* list = mTab.lb_pet_People;
    const double first = list->CellTag(row1, 0).toDouble();
    const double second = list->CellTag(row2, 0).toDouble();
    result = first < second ? -1 : (first > second ? 1 : 0);
    return true;
}

// ---------------------------------------------------------------- opening

void PetPeopleList::lb_pet_People_DoubleClick() {
    const myListBox* list = mTab.lb_pet_People;
    const int row = list->ListIndex();
    if (row < 0)
        return;
    // DoPanel_People takes no argument, so the person has to be set before the call.
    mWindow.mCurrentPeopleGUID = list->RowTag(row).toString();
    mWindow.DoPanel_People();
}

// ---------------------------------------------------------------- context menu

bool PetPeopleList::lb_pet_People_ConstructContextualMenu(QMenu* menu, int row) {
    // The commands later act on the selected row and not on `row`, hence no menu without a
    // selection.
    if (row < 0 || mTab.lb_pet_People->ListIndex() < 0)
        return false;
    menu->addAction(Strings::kEdit());
    menu->addAction(Strings::kReminder());
    if (selectedRemovable()) {
        menu->addSeparator();
        menu->addAction(Strings::kEdit_Status());
        menu->addAction(Strings::kDelete());
    }
    return true;
}

bool PetPeopleList::lb_pet_People_ContextualMenuAction(QAction* item) {
    if (!item)
        return false;
    const myListBox* list = mTab.lb_pet_People;
    const int row = list->ListIndex();
    if (row < 0)
        return true;
    // Items are told apart by their text, so a new menu entry needs a branch here with the same
    // string. A text that matches none does nothing, yet still counts as handled.
    const QString text = item->text();
    if (text == Strings::kEdit()) {
        mWindow.mCurrentPeopleGUID = list->RowTag(row).toString();
        // By the item itself: its row moves when a section above is collapsed.
        mWindow.SelectNavigationItem(MainWindow::PagePeople);
    } else if (text == Strings::kReminder()) {
        mDialogs.newReminder(QStringLiteral("people"), list->RowTag(row).toString(),
                             list->Cell(row, 1) + QLatin1Char(' ') + list->Cell(row, 0));
    } else if (text == Strings::kEdit_Status()) {
        editStatus();
    } else if (text == Strings::kDelete()) {
        deleteSelected();
    }
    return true;
}

void PetPeopleList::editStatus() {
    const myListBox* list = mTab.lb_pet_People;
    const int row = list->ListIndex();
    if (row < 0 || !selectedRemovable())
        return;
    // Taken before the prompt opens, so the write goes to this link whatever happens to the
    // selection meanwhile.
    const QString link = list->CellTag(row, 1).toString();
    const QString state = mDialogs.prompt(Strings::kEdit_Status(), list->Cell(row, 2), 20, 224,
                                          QStringLiteral("Left"));
    // An empty answer ends the command, so a state cannot be blanked here.
    if (state.isEmpty())
        return;
    try {
        LinkStore(mDatabase.database()).setState(link, state);
    } catch (const DatabaseError& error) {
        mServices.writeFailed(
            WriteErrors::line(WriteErrors::Updating, QStringLiteral("people_x_pet"), {}), error);
        // A link deleted meanwhile goes from the list too.
        if (error.primaryCode() != kNotFound)
            return;
    }
    Listbox_PetPeople();
}

void PetPeopleList::deleteSelected() {
    const myListBox* list = mTab.lb_pet_People;
    const int row = list->ListIndex();
    // Checked again because "-" can still be enabled from an earlier row when nothing is selected.
    if (row < 0 || !selectedRemovable())
        return;
    const QString link = list->CellTag(row, 1).toString();
    mServices.beep();
    if (mServices.alert(Services::Icon::Caution, Strings::kDelete_Warning(), QString(),
                        Strings::kDelete(), Strings::kCancel()) != Services::Action)
        return;
    try {
        LinkStore(mDatabase.database()).removeLink(link);
    } catch (const DatabaseError& error) {
        mServices.writeFailed(
            WriteErrors::line(WriteErrors::Deleting, QStringLiteral("people_x_pet"), {}), error);
        // A link that is already gone falls through to the reload, which takes its stale row off
        // the list; after other errors the list stays as it is.
        if (error.primaryCode() != kNotFound)
            return;
    }
    Listbox_PetPeople();
}

// ---------------------------------------------------------------- "+" and "-"

void PetPeopleList::sg_PetPeople_Pressed(int index) {
    if (index == 1) {
        deleteSelected();
        return;
    }
    if (index != 0)
        return;
    // Person and keyword are both asked for before anything is written, so stopping at either
    // leaves no half-made link.
    const QString person = mDialogs.pickPerson();
    if (person.isEmpty())
        return;
    const QString keyword =
        mDialogs.prompt(Strings::kPet_PeopleAdd(), QString(), 20, 224, QStringLiteral("Left"));
    if (keyword.isEmpty())
        return;
    try {
        // The link gets its own new GUID, and the time is stored with the day so that rows() can
        // order links added on one day.
        LinkStore(mDatabase.database())
            .addLink(Guid::make(), person, mWindow.mCurrentPetGUID,
                     mServices.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), keyword);
    } catch (const DatabaseError& error) {
        mServices.writeFailed(
            WriteErrors::line(WriteErrors::Adding, QStringLiteral("people_x_pet"), {}), error);
        // Nothing was added, so the list and its selection are left alone.
        return;
    }
    Listbox_PetPeople();
}
