#pragma once

// What the user does with a row of an animal list or a people list: open its
// record (double-click, Return, keypad Enter, Space), sort by the day of
// intake, and the context menu. Each list of animals and of people carries
// one of these; its page names the handlers after the list
// (lb_Pet_DoubleClick) and passes them on.
//
// A right-click selects the row under the pointer; the menu's row commands
// act on the selected row and do nothing without one. Below the rows the menu
// offers only the new record.

#include <QString>

#include <functional>

class DatabaseProvider;
class DialogFactory;
class MainWindow;
class QAction;
class QMenu;
class Services;
class myListBox;

class PetRowActions {
public:
    // The context menu of the list: the animal lists' (the row commands, and
    // Create new pet below the rows), the intake list's (the row commands,
    // nothing below the rows) or the rehome list's (Edit and Reminder only,
    // nothing below the rows).
    enum class Menu { AnimalList, Intake, Rehome };

    PetRowActions(MainWindow& window, Services& services, DialogFactory& dialogs, myListBox& list,
                  Menu menu = Menu::AnimalList)
        : mWindow(window), mServices(services), mDialogs(dialogs), mList(list), mMenu(menu) {}

    // Opens the selected animal on the animal record page.
    void open();
    // The day of intake (column 3) sorts by its date; other columns by text.
    bool sortKey(int row, int column, double& key) const;
    // Edit, Reminder, -, Treatment, Vaccination, Test, Medication over a row
    // (Edit and Reminder for the rehome list); Create new pet below the rows
    // of the animal lists, no menu below those of the year lists. The
    // reminder's reference text is the texts of columns 1 and 0 with a blank
    // between them.
    bool constructContextualMenu(QMenu* menu, int row);
    // Carries out the item chosen, recognised by its text; false without one.
    bool contextualMenuAction(QAction* item);

private:
    MainWindow& mWindow;
    Services& mServices;
    DialogFactory& mDialogs;
    myListBox& mList;
    Menu mMenu;
};

class PeopleRowActions {
public:
    // `reload` refills this list after a delete; `reloadReminders` says
    // whether the due reminders are reloaded after a new reminder (the control
    // centre's list, which shows them beside it).
    PeopleRowActions(MainWindow& window, DatabaseProvider& database, Services& services,
                     DialogFactory& dialogs, myListBox& list, std::function<void()> reload,
                     bool reloadReminders)
        : mWindow(window), mDatabase(database), mServices(services), mDialogs(dialogs), mList(list),
          mReload(std::move(reload)), mReloadReminders(reloadReminders) {}

    // Opens the selected person on the person record page.
    void open();
    // Edit, Reminder, -, Delete over a row; Create new person below the rows.
    bool constructContextualMenu(QMenu* menu, int row);
    // Carries out the item chosen; false without one and after a failed
    // delete.
    bool contextualMenuAction(QAction* item);

private:
    bool deleteSelected(const QString& guid);

    MainWindow& mWindow;
    DatabaseProvider& mDatabase;
    Services& mServices;
    DialogFactory& mDialogs;
    myListBox& mList;
    std::function<void()> mReload;
    bool mReloadReminders;
};
