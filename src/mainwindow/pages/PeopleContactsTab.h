#pragma once

// The "Contacts" tab of the person record: the shown person's contact
// persons (lb_Contact: last and first name, country, ZIP, city and the kind
// of the link) with the "+" / "-" button sg_Contact.
//
// "+" picks a person in the person picker and links it without a kind; the
// shown person itself and a person linked already are refused with a
// message. A click into the kind column offers the contact value list's
// entries; the chosen one is stored on that one link. "-" (and the context
// menu's Delete) removes the selected link after a question. A double-click,
// Return, keypad Enter or Space shows the contact person on the page, after
// the unsaved-changes question for the person shown.
//
// Each row carries the contact person's GUID as its tag, the GUID found in
// the people table in the cell tag of column 0 (empty when that person is
// gone), the link's row ID in the cell tag of column 1 and the kind in the
// cell tag of column 5.

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class DatabaseProvider;
class DialogFactory;
class FormLayout;
class MainWindow;
class PeoplePage;
class QAction;
class QLabel;
class QMenu;
class SegmentedButton;
class Services;
class myListBox;

class PeopleContactsTab final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(PeopleContactsTab)

public:
    PeopleContactsTab(MainWindow& window, DatabaseProvider& database, Services& services,
                      DialogFactory& dialogs, PeoplePage& page, FormLayout& form, QWidget* tab);
    ~PeopleContactsTab() override;

    QLabel* lbl_ContactTitle = nullptr;
    SegmentedButton* sg_Contact = nullptr;
    myListBox* lb_Contact = nullptr;

    // The contact person's GUID of the selected row, or of the person just
    // picked with "+"; empty while no row is selected.
    QString mCurrentContactGUID;

    // The pop-up menu of the kinds: shows `kinds` at `globalPos` and answers
    // the one chosen (empty: none). Tests replace it.
    std::function<QString(const QStringList& kinds, const QPoint& globalPos)> chooseKind;

    // Refills the list for the shown person; no row selected afterwards.
    void Listbox_Contact();

    void lb_Contact_DoubleClick();
    void lb_Contact_Change();
    bool lb_Contact_MouseDown(const QPoint& pos);
    void lb_Contact_MouseUp(const QPoint& pos);
    bool lb_Contact_ConstructContextualMenu(QMenu* menu, int row);
    bool lb_Contact_ContextualMenuAction(QAction* item);
    void sg_Contact_Open();
    void sg_Contact_Pressed(int index);

    static constexpr int kKindColumn = 5;

private:
    void addContact();
    // Deletes the selected link after the question; false when it failed.
    bool deleteSelected(bool fromMenu);

    MainWindow& mWindow;
    DatabaseProvider& mDatabase;
    Services& mServices;
    DialogFactory& mDialogs;
    PeoplePage& mPage;
};
