#pragma once

// Page 4 of the main window: one person's record. A title line, the tab panel
// tp_People ("Person", "Contacts", "Pets", "Map") and a bottom bar with the
// step buttons, the state line, Cancel and Save.
//
// The "Person" tab holds the person's fields (this class) and the
// communication list (PeopleComList); the other tabs are classes of their
// own (PeopleContactsTab, PeoplePetsTab, PeopleMapTab). The page fills a
// field only while the field is disabled, and the fields' change handlers
// act only on enabled fields, so a load or a new person marks nothing as
// edited.
//
// Records: a stored person is loaded by its GUID (MainWindow::
// mCurrentPeopleGUID); a new person gets its GUID at once and is inserted by
// its first save. A new person that is left without ever being saved leaves
// nothing behind: the communication entries and contacts added meanwhile go
// with it.
//
// The twenty fields of the "Person" tab are one table (fields()): control,
// the person's value it holds, kind and whether an edit clears the field's
// mark. Loading, a new person, the change handlers and the save go by it.
//
// Saving checks the last name (2 characters), the street, ZIP and city (a
// character that is not blank) and the status, marks what fails on the
// window's ErrorProvider1, and answers whether the person was stored; every
// way off the page (the question, Cancel, the steps, opening a contact or an
// animal, a new person) goes only after a save that succeeded or "Don't
// save".

#include "controls/KeptDate.h"
#include "controls/RecordFields.h"

#include <QString>
#include <QWidget>

#include <vector>

class CurrentShelter;
class DatabaseProvider;
class DateControl;
class DialogFactory;
class FormLayout;
class MainWindow;
class PeopleComList;
class Services;
class SpellChecker;
struct PersonRecord;
class PeopleContactsTab;
class PeopleMapTab;
class PeoplePetsTab;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class SegmentedButton;
class SelectablePopupMenu;
class TextArea;
class myListBox;

class PeoplePage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(PeoplePage)

public:
    PeoplePage(MainWindow& window, DatabaseProvider& database, const CurrentShelter& shelter,
               Services& services, SpellChecker& spelling, DialogFactory& dialogs, FormLayout& form,
               QWidget* parent);
    ~PeoplePage() override;

    // ---- outside the tab panel
    QLabel* lbl_TitlePeople = nullptr;
    QTabWidget* tp_People = nullptr;
    QPushButton* pb_PeopleBack = nullptr;
    QPushButton* pb_PeopleForward = nullptr;
    QLabel* lbl_ppl_StateText = nullptr;
    QPushButton* pb_CancelPeople = nullptr;
    QPushButton* pb_SavePeople = nullptr;

    // ---- the "Person" tab: the address block
    QLabel* lbl_AddressTitle = nullptr;
    QLabel* lbl_ppl_Salutation = nullptr;
    SelectablePopupMenu* pm_ppl_Salutation = nullptr;
    QLabel* lbl_ppl_Title = nullptr;
    SelectablePopupMenu* pm_ppl_Title = nullptr;
    QLabel* lbl_ppl_FirstName = nullptr;
    QLineEdit* tf_ppl_FirstName = nullptr;
    QLabel* lbl_ppl_LastName = nullptr;
    QLineEdit* tf_ppl_LastName = nullptr;
    QLabel* lbl_ppl_BirthName = nullptr;
    QLineEdit* tf_ppl_BirthName = nullptr;
    QLabel* lbl_ppl_Street = nullptr;
    QLineEdit* tf_ppl_Street = nullptr;
    QLabel* lbl_ppl_Country = nullptr;
    SelectablePopupMenu* pm_ppl_Country = nullptr;
    QLabel* lbl_ppl_ZIP = nullptr;
    QLineEdit* tf_ppl_ZIP = nullptr;
    QLabel* lbl_ppl_City = nullptr;
    QLineEdit* tf_ppl_City = nullptr;

    // ---- the "Person" tab: status, personal details, note
    QLabel* lbl_PeopleInfos = nullptr;
    QLabel* lbl_ppl_Status = nullptr;
    SelectablePopupMenu* pm_ppl_Status = nullptr;
    SelectablePopupMenu* pm_ppl_Status2 = nullptr;
    SelectablePopupMenu* pm_ppl_Status3 = nullptr;
    QLabel* lbl_ppl_Education = nullptr;
    QLineEdit* tf_ppl_Education = nullptr;
    QLabel* lbl_ppl_Job = nullptr;
    QLineEdit* tf_ppl_Job = nullptr;
    QLabel* lbl_ppl_IdentityCard = nullptr;
    QLineEdit* tf_ppl_IdentityCard = nullptr;
    QLabel* lbl_ppl_MartialStatus = nullptr;
    SelectablePopupMenu* pm_ppl_MartialStatus = nullptr;
    QLabel* lbl_ppl_DOB = nullptr;
    DateControl* dc_ppl_DOB = nullptr;
    QLabel* lbl_ppl_PlaceofBirth = nullptr;
    QLineEdit* tf_ppl_PlaceofBirth = nullptr;
    QLabel* lbl_ppl_Infos = nullptr;
    QCheckBox* cb_ppl_Infos = nullptr;
    QLabel* lbl_NoteTitle = nullptr;
    TextArea* ta_ppl_Note = nullptr;
    QLabel* lbl_PeopleCommunication = nullptr;
    QFrame* Separator7 = nullptr;
    QFrame* Separator8 = nullptr;
    QFrame* Separator9 = nullptr;

    // ---- the lists of the tabs (owned by their tab classes)
    myListBox* lb_Communication = nullptr;
    SegmentedButton* sg_Communication = nullptr;
    myListBox* lb_Contact = nullptr;
    SegmentedButton* sg_Contact = nullptr;
    myListBox* lb_people_Pet = nullptr;

    PeopleComList& communication() const { return *mCommunication; }
    PeopleContactsTab& contacts() const { return *mContacts; }
    PeoplePetsTab& pets() const { return *mPets; }
    PeopleMapTab& map() const { return *mMap; }

    // ---- the fields
    using FieldKind = RecordFields::Kind;
    struct Field {
        QWidget* control;
        QString PersonRecord::*value;
        FieldKind kind;
        bool clearsMark; // an edit removes the field's error mark
        void (PeoplePage::*handler)();
    };
    // The twenty fields in the order of the tab (and of the load).
    const std::vector<Field>& fields() const { return mFields; }

    // ---- the record
    // True while the page holds a person started by People_New that was never
    // stored: Save inserts it; "-" of the communication list stays disabled.
    bool mNewPeople = false;
    // The result of the last check: 0 passed, 1 a field was marked.
    int mValidate = 0;

    // The page's part of DoPanel_People: loads the person of
    // mCurrentPeopleGUID and the shown tab's list. False, with the page
    // untouched, when no person has that GUID.
    bool fill();
    // Fills what the shown tab lists (the map: from the fields as they are).
    void Load_PeoplePanel();
    // The page's part of People_New (the window has shown the page): a new,
    // empty person with a new GUID; the shelter's country preselected.
    void People_New();
    // The check: marks each failing field; beeps and says so when one fails.
    void People_Validate();
    // Checks and stores the shown person (INSERT for a new one, UPDATE
    // otherwise). True when the row was stored.
    bool People_Save();
    // A new person that was never stored is given up: its communication
    // entries and contacts are deleted. Runs when another person or a new one
    // takes its place, when the page is left and when the window closes.
    void leaveUnsaved();

    // The tabs' lists, for the shown person.
    void LoadCommunication();
    void Listbox_Contact();
    void Listbox_PeoplePet();
    // The map of `address` (tab 3).
    void UpdateMap(const QString& address);
    // The address the map shows: street, city, ZIP and country, joined by
    // ", ".
    QString mapAddress() const;
    // The title line as the worker reads it (its outer spaces show nothing):
    // the loaded or saved person's name, ZIP code and city; empty for a new
    // person and before the first.
    QString titleLine() const;

    // ---- handlers
    void tp_People_Change();
    void pb_PeopleForward_Action();
    void pb_PeopleBack_Action();
    void pb_CancelPeople_Action();
    void pb_SavePeople_Action();

    void pm_ppl_Salutation_Change();
    void pm_ppl_Title_Change();
    void tf_ppl_FirstName_TextChange();
    void tf_ppl_LastName_TextChange();
    void tf_ppl_BirthName_TextChange();
    void tf_ppl_Street_TextChange();
    void pm_ppl_Country_Change();
    void tf_ppl_ZIP_TextChange();
    void tf_ppl_City_TextChange();
    void pm_ppl_Status_Change();
    void pm_ppl_Status2_Change();
    void pm_ppl_Status3_Change();
    void tf_ppl_Education_TextChange();
    void tf_ppl_Job_TextChange();
    void tf_ppl_IdentityCard_TextChange();
    void pm_ppl_MartialStatus_Change();
    void dc_ppl_DOB_ValueChanged();
    void tf_ppl_PlaceofBirth_TextChange();
    void cb_ppl_Infos_Action();
    void ta_ppl_Note_TextChange();

Q_SIGNALS:
    // The user edited a field: the record is marked as edited.
    void recordEdited();

private:
    void CreateControls(FormLayout& form, SpellChecker& spelling);
    void createAddressBlock(QWidget* tab, FormLayout& form);
    void createDetails(QWidget* tab, FormLayout& form, SpellChecker& spelling);
    void buildFields();
    // The row of `control`, or nullptr.
    const Field* field(const QWidget* control) const;
    // Fills a field from the stored person; empties it for a new one.
    void loadField(const Field& field, const PersonRecord& person);
    void clearField(const Field& field);
    // What the field holds, as the person's row keeps it.
    QString fieldValue(const Field& field) const;
    // What a load disables while it fills the page.
    QList<QWidget*> loadedControls() const;
    // The three status popups emptied and filled from the person-state list.
    void refillStatus();
    // Removes the marks of this page's fields (the animal page keeps its own).
    void clearMarks();
    // The step buttons: to the person `delta` rows away in lb_People.
    void step(int delta);
    // What a change handler of an enabled field does: the field's own error
    // mark goes where its row says so, and the record is marked as edited.
    void edited(QWidget* control);
    QString titleOf(const QString& first, const QString& last, const QString& zip,
                    const QString& city) const;

    MainWindow& mWindow;
    std::vector<Field> mFields;
    PeopleComList* mCommunication = nullptr;
    PeopleContactsTab* mContacts = nullptr;
    PeoplePetsTab* mPets = nullptr;
    PeopleMapTab* mMap = nullptr;
    // The GUID of the new person not yet stored (see leaveUnsaved).
    QString mUnsavedGUID;
    // The day of birth as stored: written back unchanged while the date
    // field holds what the load gave it (also a text that is no date).
    KeptDate mStoredDOB;

    DatabaseProvider& mDatabase;
    const CurrentShelter& mShelter;
    Services& mServices;
    DialogFactory& mDialogs;
};
