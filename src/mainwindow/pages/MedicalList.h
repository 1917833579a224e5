#pragma once

// A list of the animals' medical follow-up: the vaccinations coming due or
// the current medications of the animals in care. The control centre shows
// both small (lb_VaccMain, lb_MedicMain), the medicine plan at full height
// (lb_VaccPanel, lb_MedicPanel); each list carries one of these, and its page
// names the handlers after the list and passes them on.
//
// - load(): one statement fills the list with today's rows (the clock
//   service's local day); no row stays selected. Only the page method and the
//   list's own dialog refill it: the reload on activation leaves it alone.
// - open(): the selected row in its dialog (the vaccination or medication
//   dialog, through the dialog factory), then the list refilled, also after
//   Cancel. Without a selected row nothing happens.
// - sortKey(): the vaccinations' date column sorts by the day kept in its
//   cell tag (one key per row, so that tens of thousands of rows sort at
//   once); every other column, and every column of the medications, by text.

#include <QString>

class DatabaseProvider;
class DialogFactory;
class Services;
class myListBox;

class MedicalList {
public:
    enum class Kind { Vaccinations, Medications };

    MedicalList(DatabaseProvider& database, Services& services, DialogFactory& dialogs,
                myListBox& list, Kind kind)
        : mDatabase(database), mServices(services), mDialogs(dialogs), mList(list), mKind(kind) {}

    // The list's headings and column widths, for the page that makes it.
    static QString headings(Kind kind);

    void load();
    void open();
    bool sortKey(int row, int column, double& key) const;

private:
    DatabaseProvider& mDatabase;
    Services& mServices;
    DialogFactory& mDialogs;
    myListBox& mList;
    Kind mKind;
};
