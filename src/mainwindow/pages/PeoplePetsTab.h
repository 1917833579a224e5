#pragma once

// The "Pets" tab of the person record: the animals linked to the shown
// person (lb_people_Pet: the link's day, the animal's name and genre, the
// link's state and the animal number; the animal's GUID as the row tag),
// newest link first, undated links last. The tab only reads the links; they
// are made on the animal record.
//
// A double-click, Return, keypad Enter or Space, or the context menu's Edit,
// opens the animal (after the unsaved-changes question for the person
// shown); the context menu's Reminder starts a reminder about the animal.
// The date column sorts
// by its day and time; a link without a readable date sorts as 0.

#include <QObject>

class DatabaseProvider;
class DialogFactory;
class FormLayout;
class MainWindow;
class PeoplePage;
class QAction;
class QLabel;
class QMenu;
class QWidget;
class Services;
class myListBox;

class PeoplePetsTab final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(PeoplePetsTab)

public:
    PeoplePetsTab(MainWindow& window, DatabaseProvider& database, Services& services,
                  DialogFactory& dialogs, PeoplePage& page, FormLayout& form, QWidget* tab);
    ~PeoplePetsTab() override;

    QLabel* lbl_PetTitle = nullptr;
    QLabel* lbl_PetTitleInfo = nullptr;
    myListBox* lb_people_Pet = nullptr;

    // Refills the list for the shown person; no row selected afterwards.
    void Listbox_PeoplePet();

    void lb_people_Pet_DoubleClick();
    bool lb_people_Pet_SortKey(int row, int column, double& key) const;
    bool lb_people_Pet_ConstructContextualMenu(QMenu* menu, int row);
    bool lb_people_Pet_ContextualMenuAction(QAction* item);

private:
    // Opens the animal of the selected row on the animal record page.
    void openSelected();

    MainWindow& mWindow;
    DatabaseProvider& mDatabase;
    Services& mServices;
    DialogFactory& mDialogs;
};
