#pragma once

// What the user does with a row of an animal list or a people list: open its
// record (double-click, Return, keypad Enter, Space), sort by the day of
// intake, and the context menu. Each list of animals and of people carries
// one of these; its page names the handlers after the list
// (lb_Pet_DoubleClick) and passes them on.
//
// A right-click selects the row under the pointer; the menu's row commands
// act on the selected row and do nothing without one. Below the rows the menu
// offers only the new record. Items whose dialog this build lacks are shown
// disabled (DialogFactory::has).

#include <QString>

#include <functional>

class MainWindow;
class myListBox;
class QAction;
class QMenu;

class PetRowActions {
public:
    PetRowActions(MainWindow& window, myListBox& list) : mWindow(window), mList(list) {}

    // Opens the selected animal on the animal record page.
    void open();
    // The day of intake (column 3) sorts by its date; other columns by text.
    bool sortKey(int row, int column, double& key) const;
    // Edit, Reminder, -, Treatment, Vaccination, Test, Medication over a row;
    // Create new pet below the rows.
    bool constructContextualMenu(QMenu* menu, int row);
    // Carries out the item chosen, recognised by its text; false without one.
    bool contextualMenuAction(QAction* item);

private:
    MainWindow& mWindow;
    myListBox& mList;
};

class PeopleRowActions {
public:
    // `reload` refills this list after a delete; `reloadReminders` says
    // whether the due reminders are reloaded after a new reminder (the control
    // centre's list, which shows them beside it).
    PeopleRowActions(MainWindow& window, myListBox& list, std::function<void()> reload,
                     bool reloadReminders)
        : mWindow(window), mList(list), mReload(std::move(reload)),
          mReloadReminders(reloadReminders) {}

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
    myListBox& mList;
    std::function<void()> mReload;
    bool mReloadReminders;
};
