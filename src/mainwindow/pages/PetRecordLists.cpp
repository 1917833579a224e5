#include "mainwindow/pages/PetRecordLists.h"

#include "app/AppCore.h"
#include "app/Guard.h"
#include "app/Services.h"
#include "app/myListBox.h"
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
using Kind = DialogFactory::Kind;

template <Entry kind> RowSet medicalEntries(Database& db, const QString& pet) {
    return MedicalStore(db).entriesOf(kind, pet);
}

template <Entry kind> void removeMedical(Database& db, const QString& guid) {
    MedicalStore(db).remove(kind, guid);
}

const PetRecordList::Table& treatmentTable() {
    static const PetRecordList::Table table{
        PetEntryRows::treatmentColumns(),
        medicalEntries<Entry::Treatment>,
        removeMedical<Entry::Treatment>,
        Kind::NewTreatment,
        Kind::EditTreatment,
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
        Kind::NewVaccination,
        Kind::EditVaccination,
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
        Kind::NewTest,
        Kind::EditTest,
        [](DialogFactory& d, const QString& pet) { d.newTest(pet); },
        [](DialogFactory& d, const QString& guid) { d.editTest(guid); },
        "test",
        false,
    };
    return table;
}

const PetRecordList::Table& medicationTable() {
    static const PetRecordList::Table table{
        PetEntryRows::medicationColumns(),
        medicalEntries<Entry::Medication>,
        removeMedical<Entry::Medication>,
        Kind::NewMedication,
        Kind::EditMedication,
        // A medication of its own: it belongs to no treatment.
        [](DialogFactory& d, const QString& pet) { d.newMedication(pet, QString()); },
        [](DialogFactory& d, const QString& guid) { d.editMedication(guid); },
        "medication",
        false,
    };
    return table;
}

const PetRecordList::Table& diaryTable() {
    static const PetRecordList::Table table{
        PetEntryRows::diaryColumns(),
        [](Database& db, const QString& pet) { return DiaryStore(db).entriesOf(pet); },
        [](Database& db, const QString& guid) { DiaryStore(db).remove(guid); },
        Kind::NewDiary,
        Kind::EditDiary,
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
                             MainWindow& window, QObject* parent)
    : QObject(parent), mTable(table), mList(list), mButton(button), mWindow(window) {
    Guard::connect(&mList, &myListBox::openRequested, this, &PetRecordList::open);
    Guard::connect(&mList, &myListBox::Change, this, &PetRecordList::change);
    Guard::connect(&mButton, &SegmentedButton::Pressed, this, &PetRecordList::pressed);
    sortLikeRecordPage(mList, mTable.columns);
}

PetRecordList::~PetRecordList() = default;

void PetRecordList::fill(myListBox& list, const PetEntryRows::Columns& columns,
                         const RowSet& result) {
    list.SetRows(PetEntryRows::rows(result, columns));
    for (size_t column = 0; column < columns.size(); ++column) {
        if (columns[column].cell == PetEntryRows::Cell::Amount) {
            list.setColumnAlignment(int(column), myListBox::Alignment::Right);
            list.setColumnAlignmentOffset(int(column), -20);
        }
    }
}

bool PetRecordList::sortKey(const myListBox& list, const PetEntryRows::Columns& columns, int row,
                            int column, double& key) {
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

bool PetRecordList::compareRows(const myListBox& list, const PetEntryRows::Columns& columns,
                                int row1, int row2, int column, int& result) {
    double first = 0;
    double second = 0;
    if (!sortKey(list, columns, row1, column, first) ||
        !sortKey(list, columns, row2, column, second))
        return false;
    result = first < second ? -1 : (second < first ? 1 : 0);
    return true;
}

void PetRecordList::sortLikeRecordPage(myListBox& list, const PetEntryRows::Columns& columns) {
    list.setSortKeyHook([&list, &columns](int row, int column, double& key) {
        return sortKey(list, columns, row, column, key);
    });
    list.setCompareRowsHook([&list, &columns](int row1, int row2, int column, int& result) {
        return compareRows(list, columns, row1, row2, column, result);
    });
}

bool PetRecordList::compareRows(int row1, int row2, int column, int& result) const {
    return compareRows(mList, mTable.columns, row1, row2, column, result);
}

void PetRecordList::load() {
    RowSet result;
    try {
        result = mTable.query(AppCore::instance().DB(), mWindow.mCurrentPetGUID);
    } catch (const DatabaseError& error) {
        // Rows of the animal shown before must not stay: "-" would delete
        // them under this animal's name.
        mList.DeleteAllRows();
        change();
        if (!mTable.showsLoadError)
            throw;
        Services::get().beep();
        Services::get().message(QStringLiteral("Error: ") + error.message());
        return;
    }
    fill(mList, mTable.columns, result);
    change();
}

void PetRecordList::change() {
    mButton.SetSegmentEnabled(1, mList.ListIndex() >= 0);
}

void PetRecordList::reloadAfterDialog() {
    load();
    if (mAlso)
        mAlso->load();
}

void PetRecordList::open() {
    try {
        const int row = mList.ListIndex();
        if (row < 0)
            return;
        DialogFactory& dialogs = DialogFactory::get();
        if (!dialogs.has(mTable.editKind)) {
            Services::get().beep();
            return;
        }
        mTable.openEdit(dialogs, mList.RowTag(row).toString());
        reloadAfterDialog(); // saved or cancelled: the dialog tells nothing
    } catch (const OutOfBoundsError&) {
        Services::get().beep();
    }
}

void PetRecordList::pressed(int index) {
    switch (index) {
    case 0: {
        DialogFactory& dialogs = DialogFactory::get();
        if (!dialogs.has(mTable.newKind)) {
            Services::get().beep();
            return;
        }
        mTable.openNew(dialogs, mWindow.mCurrentPetGUID);
        reloadAfterDialog();
        break;
    }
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
    Services& services = Services::get();
    services.beep();
    if (services.alert(Services::Icon::Caution, Strings::kDelete_Warning(), QString(),
                       Strings::kDelete(), Strings::kCancel()) != Services::Action)
        return;
    try {
        mTable.remove(AppCore::instance().DB(), mList.RowTag(row).toString());
    } catch (const DatabaseError& error) {
        services.writeFailed(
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

void PetRecordList::enableAdding() {
    mButton.SetSegmentEnabled(0, DialogFactory::get().has(mTable.newKind));
}

// ---------------------------------------------------------------- the five

PetRecordLists::PetRecordLists(MainWindow& window, PetMedicalTab& medical, PetDiaryTab& diaryTab,
                               QObject* parent)
    : QObject(parent) {
    setObjectName(QStringLiteral("PetRecordLists"));
    treatment = new PetRecordList(treatmentTable(), *medical.lb_Treatment, *medical.sg_Treatment,
                                  window, this);
    vaccination = new PetRecordList(vaccinationTable(), *medical.lb_Vaccination,
                                    *medical.sg_Vaccination, window, this);
    test = new PetRecordList(testTable(), *medical.lb_Test, *medical.sg_Test, window, this);
    medic =
        new PetRecordList(medicationTable(), *medical.lb_Medic, *medical.sg_Medic, window, this);
    diary = new PetRecordList(diaryTable(), *diaryTab.lb_Diary, *diaryTab.sg_Diary, window, this);
    // The treatment dialog adds and deletes the treatment's medications.
    treatment->setReloadedWith(medic);
}

PetRecordLists::~PetRecordLists() = default;

void PetRecordLists::enableAdding() {
    for (PetRecordList* list : {treatment, vaccination, test, medic, diary})
        list->enableAdding();
}
