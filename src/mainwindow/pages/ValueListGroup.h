#pragma once

// One value list on the value-lists page: its label, its list and the "+"/"-"
// button under it, for the list of one name (Strings::kVL_PetRehome() …, the
// name in the interface language, so that each language edits its own set).
// The page holds eight of these; each control keeps its own name
// (lbl_PetRehome, lb_PetRehome, sg_PetRehome) and the handlers below are
// those of that list.
//
// "+" adds an entry in the value editor; a double-click, Return, keypad
// Enter, Space or the context menu's Edit opens the selected entry in it;
// "-" or the context menu's Delete deletes it after a question. The list is
// refilled after the editor closes, saved or cancelled, and after a delete.
// "-" is enabled while a row is selected. Records that hold an entry's text
// keep it when the entry is renamed or deleted.

#include <QObject>
#include <QString>

class DatabaseProvider;
class DialogFactory;
class QAction;
class QLabel;
class QMenu;
class QWidget;
class SegmentedButton;
class Services;
class myListBox;

class ValueListGroup final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(ValueListGroup)

public:
    // The list name in the interface language (a Strings::kVL_* function).
    using ListName = QString (*)(const QString& language);

    // Makes the three controls on `page`, named lbl_<role>, lb_<role> and
    // sg_<role>, showing the list `listName`.
    ValueListGroup(QWidget* page, DatabaseProvider& database, Services& services,
                   DialogFactory& dialogs, const QString& role, ListName listName);
    ~ValueListGroup() override;

    QLabel* label = nullptr;
    myListBox* list = nullptr;
    SegmentedButton* button = nullptr;

    QString listKey() const { return mListName({}); }

    // Refills the list with the entries of its name in the order they were
    // entered, the entry's ID as row tag; no row selected afterwards.
    void Listbox_Value();

    // The handlers of the list and its button.
    void Change();
    void DoubleClick();
    bool ConstructContextualMenu(QMenu* menu, int row);
    bool ContextualMenuAction(QAction* item);
    void Pressed(int index);
    void Open();

private:
    // The ID in the selected row's tag; 0 without a selected row.
    qint64 selectedId() const;
    void editSelected();
    // Asks, deletes and refills; false when the database refused.
    bool deleteSelected();

    ListName mListName;
    DatabaseProvider& mDatabase;
    Services& mServices;
    DialogFactory& mDialogs;
};
