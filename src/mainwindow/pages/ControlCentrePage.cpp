/*
 * Builds and refills the page that shows the shelter's address and five lists read from the open
 * database. fill() reads everything anew, while the Listbox_ methods reload one list, for instance
 * after an action has changed its table. User events arrive through the connections and hooks set
 * in CreateControls. Those of the pet, people and medical lists are passed on to helper members
 * bound to their list box, while the reminder list is handled here. Opening a reminder goes
 * through the main window's current record and panel methods, and the reminder is deleted only
 * after the window is seen to show that record.
 */
#include "mainwindow/pages/ControlCentrePage.h"

#include "app/CurrentShelter.h"
#include "app/widgets/Pictures.h"
#include "app/widgets/myListBox.h"
#include "base/Guard.h"
#include "base/Services.h"
#include "controls/Canvas.h"
#include "controls/FormLayout.h"
#include "controls/RecordPageParts.h"
#include "db/DatabaseProvider.h"
#include "db/PeopleStore.h"
#include "db/PetStore.h"
#include "db/ReminderStore.h"
#include "db/WriteErrors.h"
#include "dialogs/DialogFactory.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/pages/ListPageParts.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/MedicationStrings.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/PagesStrings.h"
#include "text/strings/RemindersStrings.h"
#include "text/strings/TabsStrings.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPainter>

using namespace FormAnchors;

namespace {

// Compared with the code of a failed delete in the reminder menu: this one code means that the row
// on screen is out of date, so the list is reloaded in spite of the failure.
constexpr int kNotFound = 12; // SQLITE_NOTFOUND: a delete that found no row

// Used by the member initialisers as well as by CreateControls, so it must not touch any member of
// the page. The widths are one comma-separated string with an entry for each column: "35%, *, 80"
// describes three columns. The page becomes the parent and so owns the box.
myListBox* list(QWidget* page, const char* name, const QString& headings, const char* widths) {
    auto* box = new myListBox(page);
    box->setObjectName(QString::fromLatin1(name));
    box->setInitialValue(headings);
    box->setColumnWidths(QString::fromLatin1(widths));
    box->setHeadingsWhole(true);
    return box;
}

} // namespace

// Four of the lists are created in the initialiser list because the row helpers bind to them by
// reference. Members are initialised in the order of their declaration, so the header has to keep
// the list pointers above the helpers. The helpers get the constructor's arguments and not
// mDatabase or mServices, which are declared after them and are not bound yet. The callback given
// to mPeopleRows uses mDatabase, so it may run only once construction is over.
ControlCentrePage::ControlCentrePage(MainWindow& window, DatabaseProvider& database,
                                     const CurrentShelter& shelter, Services& services,
                                     DialogFactory& dialogs, FormLayout& form, QWidget* parent)
    : QWidget(parent), lb_PetLatest(list(this, "lb_PetLatest", ListPageParts::petHeadings(),
                                         "*, 12%, 23%, 11%, 12%, 14%, 15%")),
      lb_PeopleLatest(list(this, "lb_PeopleLatest", ListPageParts::peopleHeadings(false),
                           "21%, 21%, 10%, 15%, *")),
      lb_VaccMain(list(this, "lb_VaccMain", MedicalList::headings(MedicalList::Kind::Vaccinations),
                       "35%, *, 80")),
      lb_MedicMain(list(this, "lb_MedicMain", MedicalList::headings(MedicalList::Kind::Medications),
                        "25%, 30%, *")),
      mWindow(window), mPetRows(window, services, dialogs, *lb_PetLatest),
      mPeopleRows(
          window, database, services, dialogs, *lb_PeopleLatest, [this] { Listbox_PeopleLatest(); },
          true),
      mVaccinations(database, services, dialogs, *lb_VaccMain, MedicalList::Kind::Vaccinations),
      mMedications(database, services, dialogs, *lb_MedicMain, MedicalList::Kind::Medications),
      mDatabase(database), mShelter(shelter), mServices(services), mDialogs(dialogs) {
    setObjectName(QStringLiteral("ControlCentrePage"));
    CreateControls(form);
}

ControlCentrePage::~ControlCentrePage() = default;

// Creates the remaining controls, places all of them and connects them. The lists made by the
// constructor are dereferenced here, so this runs after the initialisers. The reminder list has no
// helper bound to it and can be made here.
void ControlCentrePage::CreateControls(FormLayout& form) {
    cv_Icon = new Canvas(this);
    cv_Icon->setObjectName(QStringLiteral("cv_Icon"));
    form.place(cv_Icon, 220, 20, 48, 48, L | T, 2, NoTabStop);

    lbl_Address = new QLabel(this);
    lbl_Address->setObjectName(QStringLiteral("lbl_Address"));
    // The label's own font is copied and scaled, so the address follows the application's font
    // size: 10 points become 8.5.
    QFont small = lbl_Address->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    lbl_Address->setFont(small);
    lbl_Address->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    form.place(lbl_Address, 280, 22, 240, 42, L | T, 3, NoTabStop);

    ListPageParts::keepChipNumbersWhole(*lb_PetLatest);
    // The lists below share the outer edges of this one: 209 + 814 and 571 + 452 both end at 1023.
    // A change of width here has to be repeated for the people and medication lists.
    form.place(lb_PetLatest, 209, 76, 814, 268, L | T | R, 4);

    lb_Reminder =
        list(this, "lb_Reminder",
             Strings::kReminder_Datetime() + QLatin1Char('\t') + Strings::kReminder_Description(),
             "110,*");
    form.place(lb_Reminder, 209, 380, 350, 176, L | T, 5);
    // The due day and time whole, also in a font wider than the designed one.
    const QLocale locale;
    // A sample with two digits in day, month, hour and minute, formatted by the user's locale.
    // Taking today's date instead would give a column too narrow for longer ones, as in a month
    // with one digit.
    const QString widest = locale.toString(QDate(2000, 12, 28), QLocale::ShortFormat) +
                           QLatin1Char(' ') + locale.toString(QTime(23, 58), QLocale::ShortFormat);
    // The sample's pixel width plus 12 for spacing: a font that needs 118 pixels for the text
    // gives a minimum of 130, more than the designed 110.
    lb_Reminder->setColumnMinimumWidth(0,
                                       lb_Reminder->fontMetrics().horizontalAdvance(widest) + 12);
    form.place(lb_PeopleLatest, 571, 380, 452, 176, L | T | R, 6);

    ListPageParts::keepDaysWhole(*lb_VaccMain, 2);
    form.place(lb_VaccMain, 209, 592, 350, 176, L | T | B, 8);
    form.place(lb_MedicMain, 571, 592, 452, 176, L | T | R | B, 9);

    lbl_MainReminder = RecordPageParts::title(this, "lbl_MainReminder", Strings::kReminder());
    form.place(lbl_MainReminder, 220, 356, 160, 20, L | T, 10, NoTabStop);
    lbl_MainPeople = RecordPageParts::title(this, "lbl_MainPeople", Strings::kPeople_Latest());
    form.place(lbl_MainPeople, 592, 356, 160, 20, L | T, 11, NoTabStop);
    lbl_MainVacccination =
        RecordPageParts::title(this, "lbl_MainVacccination", Strings::kVaccination_Latest());
    form.place(lbl_MainVacccination, 220, 568, 160, 20, L | T, 12, NoTabStop);
    lbl_MainMedication =
        RecordPageParts::title(this, "lbl_MainMedication", Strings::kMedication_Latest());
    form.place(lbl_MainMedication, 592, 568, 160, 20, L | T, 13, NoTabStop);

    Guard::connect(cv_Icon, &Canvas::Paint, this, &ControlCentrePage::cv_Icon_Paint);
    Guard::connect(cv_Icon, &Canvas::DoubleClick, this, &ControlCentrePage::cv_Icon_DoubleClick);

    Guard::connect(lb_PetLatest, &myListBox::openRequested, this,
                   &ControlCentrePage::lb_PetLatest_DoubleClick);
    lb_PetLatest->setSortKeyHook([this](int row, int column, double& key) {
        return lb_PetLatest_SortKey(row, column, key);
    });
    lb_PetLatest->setConstructContextualMenuHook([this](QMenu* menu, int row, QPoint) {
        return lb_PetLatest_ConstructContextualMenu(menu, row);
    });
    lb_PetLatest->setContextualMenuActionHook(
        [this](QAction* item) { return lb_PetLatest_ContextualMenuAction(item); });

    Guard::connect(lb_PeopleLatest, &myListBox::openRequested, this,
                   &ControlCentrePage::lb_PeopleLatest_DoubleClick);
    lb_PeopleLatest->setConstructContextualMenuHook([this](QMenu* menu, int row, QPoint) {
        return lb_PeopleLatest_ConstructContextualMenu(menu, row);
    });
    lb_PeopleLatest->setContextualMenuActionHook(
        [this](QAction* item) { return lb_PeopleLatest_ContextualMenuAction(item); });

    Guard::connect(lb_VaccMain, &myListBox::openRequested, this,
                   &ControlCentrePage::lb_VaccMain_DoubleClick);
    lb_VaccMain->setSortKeyHook(
        [this](int row, int column, double& key) { return lb_VaccMain_SortKey(row, column, key); });
    Guard::connect(lb_MedicMain, &myListBox::openRequested, this,
                   &ControlCentrePage::lb_MedicMain_DoubleClick);

    Guard::connect(lb_Reminder, &myListBox::openRequested, this,
                   &ControlCentrePage::lb_Reminder_DoubleClick);
    lb_Reminder->setSortKeyHook(
        [this](int row, int column, double& key) { return lb_Reminder_SortKey(row, column, key); });
    lb_Reminder->setConstructContextualMenuHook([this](QMenu* menu, int row, QPoint) {
        return lb_Reminder_ConstructContextualMenu(menu, row);
    });
    lb_Reminder->setContextualMenuActionHook(
        [this](QAction* item) { return lb_Reminder_ContextualMenuAction(item); });
}

// ---------------------------------------------------------------- loading

void ControlCentrePage::fill() {
    // Nothing is kept from an earlier fill: the address and all five lists are fetched again, so
    // the page also fits a shelter or database that has changed since.
    lbl_Address->setText(mShelter.shelterAddress());
    Listbox_PetLatest();
    Listbox_Reminder();
    Listbox_PeopleLatest();
    Listbox_VaccLatest();
    Listbox_MedicLatest();
}

// The provider is asked for the database at each load and the store lives only for this statement,
// so no store outlasts a change of the open database. The people and reminder lists do the same.
void ControlCentrePage::Listbox_PetLatest() {
    lb_PetLatest->SetRows(ListRows::pets(PetStore(mDatabase.database()).latest()));
}

// Passes the same false as the headings in the constructor; the two belong together, since cells
// and headings have to describe the same columns. This method is also the reload callback of
// mPeopleRows.
void ControlCentrePage::Listbox_PeopleLatest() {
    lb_PeopleLatest->SetRows(ListRows::people(PeopleStore(mDatabase.database()).latest(), false));
}

// The rows carry the reminder's GUID as row tag and a sortable number as the tag of cell 0.
// selectedReminder() and lb_Reminder_SortKey() rely on both.
void ControlCentrePage::Listbox_Reminder() {
    const QDate today = ReminderStore::localDay(mServices.now());
    lb_Reminder->SetRows(ListRows::reminders(ReminderStore(mDatabase.database()).due(today)));
}

// ---------------------------------------------------------------- medical lists

void ControlCentrePage::Listbox_VaccLatest() {
    // Loading, opening and sorting of the two medical lists are left to two objects of the same
    // class, told apart by the Kind they got in the constructor.
    mVaccinations.load();
}

void ControlCentrePage::Listbox_MedicLatest() {
    mMedications.load();
}

void ControlCentrePage::lb_VaccMain_DoubleClick() {
    mVaccinations.open();
}

bool ControlCentrePage::lb_VaccMain_SortKey(int row, int column, double& key) const {
    return mVaccinations.sortKey(row, column, key);
}

void ControlCentrePage::lb_MedicMain_DoubleClick() {
    mMedications.open();
}

// ---------------------------------------------------------------- reminders

void ControlCentrePage::ReminderOpen(const QString& guid) {
    // Comes before any lookup, because the steps below change the window's current record and
    // page.
    if (!mWindow.SaveChanged())
        return; // the edits could not be saved: their page stays
    ReminderStore reminders(mDatabase.database());
    const std::optional<ReminderStore::Target> target = reminders.target(guid);
    // No target means that the reminder itself has gone since the list was loaded. The reload in
    // keepReminder then takes its row away.
    if (!target) {
        keepReminder(Strings::kReminder_Gone());
        return;
    }

    // Shown through the record pages' own methods, so a collapsed section of
    // the side bar cannot stop it; discharged only when the record is shown.
    bool shown = false;
    // The table name picks the page. A target of "people" with GUID G sets the current person to
    // G, calls DoPanel_People and counts as shown if the people page is up with G still current. A
    // name other than the two known ones ends in a message.
    if (target->table == QLatin1String("pet")) {
        // Checked before the window's current GUID is changed, so a reminder about a deleted
        // animal leaves the window on the record it had.
        if (!PetStore(mDatabase.database()).exists(target->guid)) {
            keepReminder(Strings::kReminder_RecordGone());
            return;
        }
        mWindow.mCurrentPetGUID = target->guid;
        mWindow.DoPanel_Pet();
        // DoPanel_Pet reports no result here, so success is read from the window's state. Both
        // parts are needed: the right page might show another animal, and the right GUID might be
        // set while another page stayed up.
        shown =
            mWindow.currentPage() == MainWindow::PagePet && mWindow.mCurrentPetGUID == target->guid;
    } else if (target->table == QLatin1String("people")) {
        if (!PeopleStore(mDatabase.database()).exists(target->guid)) {
            keepReminder(Strings::kReminder_RecordGone());
            return;
        }
        mWindow.mCurrentPeopleGUID = target->guid;
        mWindow.DoPanel_People();
        shown = mWindow.currentPage() == MainWindow::PagePeople &&
                mWindow.mCurrentPeopleGUID == target->guid;
    } else {
        keepReminder(Strings::kReminder_NoRecord());
        return;
    }
    // The reminder is not lost when the window did not switch. Nothing has changed in the table,
    // so the list needs no reload either.
    if (!shown)
        return;

    // By now the record is on screen, so a failed delete is reported and has no other effect: the
    // reminder stays and can be opened again.
    try {
        reminders.remove(guid);
    } catch (const DatabaseError& error) {
        mServices.writeFailed(
            WriteErrors::line(WriteErrors::DeletingFrom, QStringLiteral("reminder"), {}), error);
        return;
    }
    // Refilled although the window now shows the record's page, so that the deleted reminder does
    // not linger in this list.
    Listbox_Reminder();
}

// The reload serves both kinds of caller: a reminder that no longer exists loses its row, and one
// whose record is missing keeps it.
void ControlCentrePage::keepReminder(const QString& why) {
    mServices.beep();
    mServices.message(why, Strings::kReminder_Kept(), Services::Icon::Caution);
    Listbox_Reminder();
}

// The index is negative without a selection and has to be caught before a row tag is asked for.
// Callers take the empty string as nothing to do.
QString ControlCentrePage::selectedReminder() const {
    const int row = lb_Reminder->ListIndex();
    return row < 0 ? QString() : lb_Reminder->RowTag(row).toString();
}

// A row index that does not fit the list ends in a beep instead of an exception leaving the
// handler. The try also covers ReminderOpen, so the same error raised there ends alike.
void ControlCentrePage::lb_Reminder_DoubleClick() {
    try {
        const QString guid = selectedReminder();
        if (!guid.isEmpty())
            ReminderOpen(guid);
    } catch (const OutOfBoundsError&) {
        mServices.beep();
    }
}

// Dates as text do not sort by time: "10/02" would come before "9/01". Column 0 is therefore
// sorted by the number in its cell tag, where a tag without a number counts as 0. For the
// description column the key is left untouched and false is returned.
bool ControlCentrePage::lb_Reminder_SortKey(int row, int column, double& key) const {
    if (column != 0)
        return false;
    key = lb_Reminder->CellTag(row, 0).toDouble();
    return true;
}

bool ControlCentrePage::lb_Reminder_ConstructContextualMenu(QMenu* menu, int row) {
    if (row < 0)
        return false; // below the rows: no menu
    // The action handler is not told the row and finds its reminder through the selection, so the
    // row under the pointer must be selected before the menu is shown.
    lb_Reminder->setListIndex(row);
    menu->addAction(Strings::kOpen());
    menu->addAction(Strings::kEdit());
    menu->addSeparator();
    menu->addAction(Strings::kDelete());
    return true;
}

// The menu items carry no data and are recognised by their text, so the strings compared here must
// be the ones used to build the menu. False is returned for a null item and for a failed delete; a
// cancelled question or an empty selection returns true.
bool ControlCentrePage::lb_Reminder_ContextualMenuAction(QAction* item) {
    if (!item)
        return false;
    const QString text = item->text();
    const QString guid = selectedReminder();
    if (guid.isEmpty())
        return true;
    if (text == Strings::kEdit()) {
        mDialogs.editReminder(guid);
        // The dialog's outcome is not looked at: the list is read again whether the reminder was
        // saved or not.
        Listbox_Reminder();
    } else if (text == Strings::kOpen()) {
        ReminderOpen(guid);
    } else if (text == Strings::kDelete()) {
        mServices.beep();
        // An answer other than the action button keeps the reminder.
        if (mServices.alert(Services::Icon::Caution, Strings::kDelete_Warning(), QString(),
                            Strings::kDelete(), Strings::kCancel()) != Services::Action)
            return true;
        try {
            ReminderStore(mDatabase.database()).remove(guid);
        } catch (const DatabaseError& error) {
            mServices.writeFailed(
                WriteErrors::line(WriteErrors::DeletingFrom, QStringLiteral("reminder"), {}),
                error);
            // After other errors the reminder may still exist, so its row is left in place.
            if (error.code() == kNotFound)
                Listbox_Reminder(); // it was gone already: the row goes too
            return false;
        }
        Listbox_Reminder();
    }
    return true;
}

// ---------------------------------------------------------------- the other lists

void ControlCentrePage::cv_Icon_Paint(QPainter& g) {
    g.drawPixmap(cv_Icon->rect(), Pictures::IconImage());
}

void ControlCentrePage::cv_Icon_DoubleClick(int, int) {
    mDialogs.about();
}

// The helper was given the list box itself, so unlike the reminder handlers this one reads no
// selection. The other pet and people handlers below pass their events on in the same way.
void ControlCentrePage::lb_PetLatest_DoubleClick() {
    mPetRows.open();
}

bool ControlCentrePage::lb_PetLatest_SortKey(int row, int column, double& key) const {
    return mPetRows.sortKey(row, column, key);
}

bool ControlCentrePage::lb_PetLatest_ConstructContextualMenu(QMenu* menu, int row) {
    return mPetRows.constructContextualMenu(menu, row);
}

bool ControlCentrePage::lb_PetLatest_ContextualMenuAction(QAction* item) {
    return mPetRows.contextualMenuAction(item);
}

// Unlike the pet helper, the people helper got a reload callback in the constructor, through which
// it can have its list refilled.
void ControlCentrePage::lb_PeopleLatest_DoubleClick() {
    mPeopleRows.open();
}

bool ControlCentrePage::lb_PeopleLatest_ConstructContextualMenu(QMenu* menu, int row) {
    return mPeopleRows.constructContextualMenu(menu, row);
}

bool ControlCentrePage::lb_PeopleLatest_ContextualMenuAction(QAction* item) {
    return mPeopleRows.contextualMenuAction(item);
}
