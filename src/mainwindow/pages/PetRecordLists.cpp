/*
 * Runs the record page's treatment, vaccination, test, medication and diary lists with one class,
 * PetRecordList. What differs between them sits in a Table: the columns, the query, the delete
 * function, the two dialog openers, the word for error messages and whether a failed load is shown
 * here. Each dialog or deletion is followed by load(), which queries again for the window's
 * mCurrentPetGUID, refills the list and sets the "-" button. PetRecordLists builds the five and
 * ties the medications to the treatments, so that a treatment dialog refreshes both.
 */
#include "mainwindow/pages/PetRecordLists.h"

#include "app/AppCore.h"
#include "app/widgets/myListBox.h"
#include "base/Guard.h"
#include "base/Services.h"
#include "controls/EntryListRows.h"
#include "controls/SegmentedButton.h"
#include "db/DiaryStore.h"
#include "db/MedicalStore.h"
#include "db/WriteErrors.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/pages/PetListTabs.h"
#include "mainwindow/pages/PetMedicalTab.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/MenusStrings.h"

namespace {

constexpr int kRowGone = 12; // SQLITE_NOTFOUND: the stores' "no such row any more"

using Entry = MedicalStore::Entry;

// The kind is a template argument, so each instance is a plain function of database and GUID and
// fits the same Table slot as the diary's lambdas.
template <Entry kind> RowSet medicalEntries(Database& db, const QString& pet) {
    return MedicalStore(db).entriesOf(kind, pet);
}

template <Entry kind> void removeMedical(Database& db, const QString& guid) {
    MedicalStore(db).remove(kind, guid);
}

// The table is built at the first call and lives until the program ends, so the returned reference
// stays valid for the list that uses it. The entries are matched by position: a new field in Table
// has to be added at the same place in all five. The closing true is showsLoadError, set for the
// treatments alone; a failed load of the other four is passed on to the caller.
const PetRecordList::Table& treatmentTable() {
    static const PetRecordList::Table table{
        PetEntryRows::treatmentColumns(),
        medicalEntries<Entry::Treatment>,
        removeMedical<Entry::Treatment>,
        [](DialogFactory& d, const QString& pet) { d.newTreatment(pet); },
        [](DialogFactory& d, const QString& guid) { d.editTreatment(guid); },
        "treatment",
        true,
    };
    return table;
}

const PetRecordList::Table& vaccinationTable() {
    static const PetRecordList::Table table{
        PetEntryRows::vaccinationColumns(),
        medicalEntries<Entry::Vaccination>,
        removeMedical<Entry::Vaccination>,
        [](DialogFactory& d, const QString& pet) { d.newVaccination(pet); },
        [](DialogFactory& d, const QString& guid) { d.editVaccination(guid); },
        "vaccination",
        false,
    };
    return table;
}

const PetRecordList::Table& testTable() {
    static const PetRecordList::Table table{
        PetEntryRows::testColumns(),
        medicalEntries<Entry::Test>,
        removeMedical<Entry::Test>,
        [](DialogFactory& d, const QString& pet) { d.newTest(pet); },
        [](DialogFactory& d, const QString& guid) { d.editTest(guid); },
        "test",
        false,
    };
    return table;
}

// The empty second argument of newMedication stands where a treatment would be given.
const PetRecordList::Table& medicationTable() {
    static const PetRecordList::Table table{
        PetEntryRows::medicationColumns(),
        medicalEntries<Entry::Medication>,
        removeMedical<Entry::Medication>,
        // A medication of its own: it belongs to no treatment.
        [](DialogFactory& d, const QString& pet) { d.newMedication(pet, QString()); },
        [](DialogFactory& d, const QString& guid) { d.editMedication(guid); },
        "medication",
        false,
    };
    return table;
}

// Diary entries come from DiaryStore, which needs no kind, so small lambdas take the place of the
// medical templates.
const PetRecordList::Table& diaryTable() {
    static const PetRecordList::Table table{
        PetEntryRows::diaryColumns(),
        [](Database& db, const QString& pet) { return DiaryStore(db).entriesOf(pet); },
        [](Database& db, const QString& guid) { DiaryStore(db).remove(guid); },
        [](DialogFactory& d, const QString& pet) { d.newDiary(pet); },
        [](DialogFactory& d, const QString& guid) { d.editDiary(guid); },
        "diary",
        false,
    };
    return table;
}

} // namespace

// ---------------------------------------------------------------- one list

PetRecordList::PetRecordList(const Table& table, myListBox& list, SegmentedButton& button,
                             MainWindow& window, DatabaseProvider& database, Services& services,
                             DialogFactory& dialogs, QObject* parent)
    : QObject(parent), mTable(table), mList(list), mButton(button), mWindow(window),
      mDatabase(database), mServices(services), mDialogs(dialogs) {
    Guard::connect(&mList, &myListBox::openRequested, this, &PetRecordList::open);
    Guard::connect(&mList, &myListBox::Change, this, &PetRecordList::change);
    Guard::connect(&mButton, &SegmentedButton::Pressed, this, &PetRecordList::pressed);
    // Sorting is set up with the same column table that load() fills by and compareRows() compares
    // by; the three have to agree on it.
    EntryListRows::sortLikeRecordPage(mList, mTable.columns);
}

PetRecordList::~PetRecordList() = default;

bool PetRecordList::compareRows(int row1, int row2, int column, int& result) const {
    return EntryListRows::compareRows(mList, mTable.columns, row1, row2, column, result);
}

void PetRecordList::load() {
    RowSet result;
    try {
        // The animal is read from the window at each load and not kept here, so after a change of
        // animal the list is right only once load() has run.
        result = mTable.query(mDatabase.database(), mWindow.mCurrentPetGUID);
    } catch (const DatabaseError& error) {
        // Rows of the animal shown before must not stay: "-" would delete
        // them under this animal's name.
        mList.DeleteAllRows();
        // Called before the possible rethrow, so the list is empty and "-" is off by the time the
        // exception leaves.
        change();
        if (!mTable.showsLoadError)
            throw;
        mServices.beep();
        mServices.message(QStringLiteral("Error: ") + error.message());
        return;
    }
    EntryListRows::fill(mList, mTable.columns, result);
    // Called directly, so the button is right even if filling the list emits no Change.
    change();
}

void PetRecordList::change() {
    // Segment 1 is "-"; any selected row, 0 included, enables it.
    mButton.SetSegmentEnabled(1, mList.ListIndex() >= 0);
}

void PetRecordList::reloadAfterDialog() {
    // The own list comes first. A treatment list that cannot be read reports this itself and
    // returns, so the medications are still loaded; a list whose load rethrows would not get to
    // mAlso.
    load();
    if (mAlso)
        mAlso->load();
}

void PetRecordList::open() {
    // The try spans the row lookup, the dialog and the reload. An OutOfBoundsError from any of
    // them ends in a beep; a DatabaseError rethrown by load() is not caught here.
    try {
        const int row = mList.ListIndex();
        if (row < 0)
            return;
        mTable.openEdit(mDialogs, mList.RowTag(row).toString());
        reloadAfterDialog(); // saved or cancelled: the dialog tells nothing
    } catch (const OutOfBoundsError&) {
        mServices.beep();
    }
}

void PetRecordList::pressed(int index) {
    switch (index) {
    case 0:
        // Index 0 is "+" and needs no selection, as the new entry is given the animal's GUID and
        // not a row's.
        mTable.openNew(mDialogs, mWindow.mCurrentPetGUID);
        reloadAfterDialog();
        break;
    case 1:
        removeSelected();
        break;
    default:
        break;
    }
}

void PetRecordList::removeSelected() {
    const int row = mList.ListIndex();
    if (row < 0)
        return;
    mServices.beep();
    // Any answer other than Services::Action leaves the entry in place.
    if (mServices.alert(Services::Icon::Caution, Strings::kDelete_Warning(), QString(),
                        Strings::kDelete(), Strings::kCancel()) != Services::Action)
        return;
    try {
        // The row tag holds the entry's GUID, the same value open() hands to the edit dialog.
        mTable.remove(mDatabase.database(), mList.RowTag(row).toString());
    } catch (const DatabaseError& error) {
        mServices.writeFailed(
            WriteErrors::line(WriteErrors::Deleting, QString::fromLatin1(mTable.deleted), {}),
            error);
        // A row removed meanwhile: the list shows what is left. Any other
        // failure keeps the list and its selection as they were.
        if (error.code() != kRowGone)
            return;
    }
    // Only this list: a deleted treatment's medications stay as they were.
    load();
}

// ---------------------------------------------------------------- the five

PetRecordLists::PetRecordLists(MainWindow& window, DatabaseProvider& database, Services& services,
                               DialogFactory& dialogs, PetMedicalTab& medical,
                               PetDiaryTab& diaryTab, QObject* parent)
    : QObject(parent) {
    // The five lists below get this object as parent, so Qt deletes them with it and the
    // destructor has nothing to do.
    setObjectName(QStringLiteral("PetRecordLists"));
    treatment = new PetRecordList(treatmentTable(), *medical.lb_Treatment, *medical.sg_Treatment,
                                  window, database, services, dialogs, this);
    vaccination =
        new PetRecordList(vaccinationTable(), *medical.lb_Vaccination, *medical.sg_Vaccination,
                          window, database, services, dialogs, this);
    test = new PetRecordList(testTable(), *medical.lb_Test, *medical.sg_Test, window, database,
                             services, dialogs, this);
    // Has to exist before setReloadedWith at the end. The tie runs one way: a dialog opened from
    // the medications does not reload the treatments.
    medic = new PetRecordList(medicationTable(), *medical.lb_Medic, *medical.sg_Medic, window,
                              database, services, dialogs, this);
    diary = new PetRecordList(diaryTable(), *diaryTab.lb_Diary, *diaryTab.sg_Diary, window,
                              database, services, dialogs, this);
    // The treatment dialog adds and deletes the treatment's medications.
    treatment->setReloadedWith(medic);
}

PetRecordLists::~PetRecordLists() = default;
