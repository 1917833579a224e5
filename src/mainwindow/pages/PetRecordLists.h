#pragma once

// The animal record's medical and diary lists: treatments, vaccinations,
// tests and medications on the "Treatment" tab, the diary on its own tab.
// One class, PetRecordList, serves all five, driven by a small table per
// list (its columns, its query, its delete, its dialogs, its error text);
// PetRecordLists holds the five and names their handlers after the lists.
//
// - load(): one query of the shown animal (MainWindow::mCurrentPetGUID)
//   fills the list in one step (PetEntryRows gives the cells), newest first;
//   no row stays selected. A failed query leaves the list empty, so that no
//   row of the animal shown before can be opened or deleted: the treatment
//   list beeps and says "Error: " and the engine's reason, the others hand
//   the error on to the program's error report.
// - open(): a double-click, Return, keypad Enter or Space (the list's
//   openRequested) opens the selected entry in its dialog through the
//   dialog factory; afterwards the list is reloaded, saved or not (after a
//   treatment the medications as well: its dialog adds and deletes them).
//   Without a selection nothing happens.
// - "+" opens the dialog of a new entry of the animal, then reloads as
//   open() does.
//   "-" is enabled while a row is selected; it beeps, asks, and deletes the
//   entry with its attachments. A failed delete names the list's record
//   kind and the reason and keeps the list; a delete that finds the row gone
//   says so and reloads.
// - The date columns sort by the day kept in their cell tag, the costs by
//   amount; the other columns by text.
//
// The rows' format and order are EntryListRows', which the treatment
// dialog's list of a treatment's medications shares.

#include "db/PetEntryRows.h"
#include "dialogs/DialogFactory.h"

#include <QObject>
#include <QString>

#include <memory>

class Database;
class DatabaseProvider;
class MainWindow;
class PetDiaryTab;
class PetMedicalTab;
class SegmentedButton;
class Services;
class myListBox;

class PetRecordList final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(PetRecordList)

public:
    // What makes one list.
    struct Table {
        const PetEntryRows::Columns& columns;
        RowSet (*query)(Database& db, const QString& pet);
        void (*remove)(Database& db, const QString& guid);
        void (*openNew)(DialogFactory& dialogs, const QString& pet);
        void (*openEdit)(DialogFactory& dialogs, const QString& guid);
        const char* deleted; // what a failed delete names ("treatment")
        // A failed query is shown here ("Error: …") rather than reported.
        bool showsLoadError;
    };

    PetRecordList(const Table& table, myListBox& list, SegmentedButton& button, MainWindow& window,
                  DatabaseProvider& database, Services& services, DialogFactory& dialogs,
                  QObject* parent);
    ~PetRecordList() override;

    myListBox& list() const { return mList; }
    // A list reloaded with this one after a dialog has closed.
    void setReloadedWith(PetRecordList* other) { mAlso = other; }

    void load();
    void open();
    void change();
    bool compareRows(int row1, int row2, int column, int& result) const;
    void pressed(int index);

private:
    void reloadAfterDialog();
    void removeSelected();

    const Table& mTable;
    myListBox& mList;
    SegmentedButton& mButton;
    MainWindow& mWindow;
    DatabaseProvider& mDatabase;
    Services& mServices;
    DialogFactory& mDialogs;
    PetRecordList* mAlso = nullptr;
};

// The five lists, with the handlers under the names of their lists.
class PetRecordLists final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(PetRecordLists)

public:
    PetRecordLists(MainWindow& window, DatabaseProvider& database, Services& services,
                   DialogFactory& dialogs, PetMedicalTab& medical, PetDiaryTab& diary,
                   QObject* parent);
    ~PetRecordLists() override;

    PetRecordList* treatment = nullptr;
    PetRecordList* vaccination = nullptr;
    PetRecordList* test = nullptr;
    PetRecordList* medic = nullptr;
    PetRecordList* diary = nullptr;

    void Listbox_Treatment() { treatment->load(); }
    void Listbox_Vaccination() { vaccination->load(); }
    void Listbox_Test() { test->load(); }
    void Listbox_Medic() { medic->load(); }
    void Listbox_Diary() { diary->load(); }

    void lb_Treatment_DoubleClick() { treatment->open(); }
    void lb_Vaccination_DoubleClick() { vaccination->open(); }
    void lb_Test_DoubleClick() { test->open(); }
    void lb_Medic_DoubleClick() { medic->open(); }
    void lb_Diary_DoubleClick() { diary->open(); }

    void lb_Treatment_Change() { treatment->change(); }
    void lb_Vaccination_Change() { vaccination->change(); }
    void lb_Test_Change() { test->change(); }
    void lb_Medic_Change() { medic->change(); }
    void lb_Diary_Change() { diary->change(); }

    bool lb_Treatment_CompareRows(int r1, int r2, int c, int& result) const {
        return treatment->compareRows(r1, r2, c, result);
    }
    bool lb_Vaccination_CompareRows(int r1, int r2, int c, int& result) const {
        return vaccination->compareRows(r1, r2, c, result);
    }
    bool lb_Test_CompareRows(int r1, int r2, int c, int& result) const {
        return test->compareRows(r1, r2, c, result);
    }
    bool lb_Medic_CompareRows(int r1, int r2, int c, int& result) const {
        return medic->compareRows(r1, r2, c, result);
    }
    bool lb_Diary_CompareRows(int r1, int r2, int c, int& result) const {
        return diary->compareRows(r1, r2, c, result);
    }

    void sg_Treatment_Pressed(int index) { treatment->pressed(index); }
    void sg_Vaccination_Pressed(int index) { vaccination->pressed(index); }
    void sg_Test_Pressed(int index) { test->pressed(index); }
    void sg_Medic_Pressed(int index) { medic->pressed(index); }
    void sg_Diary_Pressed(int index) { diary->pressed(index); }
};
