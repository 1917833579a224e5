#pragma once

// The animal record's "People" tab: every person linked to the animal, with
// the link's date, the person's name and town and the link's status. The
// former owner and the adopter (linked on the intake tab) are listed read
// only; links added here with "+" (a person picked, then a keyword asked
// for) can have their status edited and be deleted, by "-" or the context
// menu. A double-click (Return, keypad Enter, Space) opens the person; the
// context menu's "Edit" opens the person through the side bar's item, its
// "Reminder" starts a reminder about the person.
//
// Links are written at once, apart from the record's Save and Cancel; they
// never mark the record as changed.

#include "db/LinkStore.h"
#include "db/ListRows.h"

#include <QLocale>
#include <QObject>

#include <vector>

class DatabaseProvider;
class DialogFactory;
class MainWindow;
class PetPeopleTab;
class QAction;
class QMenu;
class Services;

class PetPeopleList final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(PetPeopleList)

public:
    PetPeopleList(MainWindow& window, DatabaseProvider& database, Services& services,
                  DialogFactory& dialogs, PetPeopleTab& tab);
    ~PetPeopleList() override;

    // The row format: the link's day as a short date of `locale` (empty for
    // no date; a text that is no date as stored; the sort key in the cell
    // tag of column 0, with the time of day), "first last, city", the status;
    // the person's GUID as the row tag, the link's own GUID as the cell tag
    // of column 1, and "x" in the cell tag of column 2 for a link added here.
    static std::vector<ListRow> rows(std::vector<LinkStore::PetLink> links,
                                     const QLocale& locale = {});

    // Refills the list for the animal shown; no row selected after it. A
    // list that cannot be read is left empty, with a message.
    void Listbox_PetPeople();

    // ---- handlers
    void lb_pet_People_DoubleClick();
    bool lb_pet_People_CompareRows(int row1, int row2, int column, int& result);
    bool lb_pet_People_ConstructContextualMenu(QMenu* menu, int row);
    bool lb_pet_People_ContextualMenuAction(QAction* item);
    void lb_pet_People_Change();
    void sg_PetPeople_Pressed(int index);

private:
    // Whether the selected row is a link added here.
    bool selectedRemovable() const;
    void editStatus();
    void deleteSelected();

    MainWindow& mWindow;
    DatabaseProvider& mDatabase;
    Services& mServices;
    DialogFactory& mDialogs;
    PetPeopleTab& mTab;
};
