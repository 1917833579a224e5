#pragma once

// Page 2 of the main window: one animal's record. The title line above the
// tab panel tp_Pet with its eight tabs (one class each: PetDataTab,
// PetPicturesTab, PetCharacteristicsTab, PetMedicalTab, PetPeopleTab,
// PetDiaryTab, PetIntakeTab, PetDescriptionTab), and the bar below it: the
// step buttons "<" and ">", the state line, Cancel and Save.
//
// - DoPanel_Pet reads the animal of MainWindow::mCurrentPetGUID with one
//   query and fills the 46 fields while they are disabled, so that filling
//   marks nothing as changed; then the shown tab's lists are loaded.
// - An edit of an enabled field puts the page into its unsaved state: Save
//   enabled, the window's change flag set, the state line saying so. The five
//   fields the save's check marks (name, genre, breed, state, chip number)
//   lose their own mark when edited.
// - The fields are one table (fields()): control, `pet` column, kind and
//   whether an edit clears the field's mark. Loading, the change handlers
//   and the save's row values all go by it.
// - The picture is written to the animal's row the moment it is dropped or
//   removed, outside the record's edit cycle.
//
// - A new record (Pet_New) gets its GUID at once; its first save gives it its
//   animal number and inserts it (with a picture dropped on it meanwhile),
//   later saves update it. A save that fails (the check or the database)
//   keeps the record shown with its edits; nothing leaves it but a
//   successful save or "Don't save".
//
// PetPage.cpp builds the page, loads and steps; PetFields.cpp holds the field
// table and the field handlers; PetPicture.cpp the picture; PetSave.cpp the
// new record, the check, the save and the numbering; PetCommands.cpp Cancel,
// the intake tab's people and registry commands and the chip check.

#include "controls/KeptDate.h"
#include "controls/RecordFields.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QWidget>

#include <vector>

class CurrentShelter;
class DatabaseProvider;
class DateControl;
class DialogFactory;
class FormLayout;
class MainWindow;
class PetCharacteristicsTab;
class PetDataTab;
class PetDescriptionTab;
class PetDiaryTab;
class PetIntakeBlocks;
class PetIntakeTab;
class PetMedicalTab;
class PetPeopleList;
class PetPeopleTab;
class PetPictureList;
class PetPicturesTab;
class PetRecordLists;
class PictureButton;
class QAction;
class QLabel;
class QMenu;
class QMimeData;
class QPainter;
class QPushButton;
class QTabWidget;
class SegmentedButton;
class Services;
class SpellChecker;
class myListBox;
struct PetRecord;

class PetPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(PetPage)

public:
    PetPage(MainWindow& window, DatabaseProvider& database, const CurrentShelter& shelter,
            Services& services, SpellChecker& spelling, DialogFactory& dialogs, FormLayout& form,
            QWidget* parent);
    ~PetPage() override;

    // The tabs of tp_Pet.
    enum Tab {
        TabData = 0,
        TabPictures = 1,
        TabCharacteristics = 2,
        TabMedical = 3,
        TabPeople = 4,
        TabDiary = 5,
        TabIntake = 6,
        TabDescription = 7,
    };

    // ---- the page's own controls
    QLabel* lbl_TitlePet = nullptr;
    QTabWidget* tp_Pet = nullptr;
    QPushButton* pb_PetBack = nullptr;
    QPushButton* pb_PetForward = nullptr;
    QLabel* lbl_pet_StateText = nullptr;
    QPushButton* pb_CancelPet = nullptr;
    QPushButton* pb_SavePet = nullptr;

    // ---- the tabs, with their controls
    PetDataTab* data = nullptr;
    PetPicturesTab* pictures = nullptr;
    PetCharacteristicsTab* characteristics = nullptr;
    PetMedicalTab* medical = nullptr;
    PetPeopleTab* people = nullptr;
    PetDiaryTab* diary = nullptr;
    PetIntakeTab* intake = nullptr;
    PetDescriptionTab* description = nullptr;
    // The sub-lists and the intake tab's people, one class each.
    PetPictureList* pictureList = nullptr;
    PetPeopleList* peopleList = nullptr;
    PetIntakeBlocks* intakeBlocks = nullptr;
    // The medical and diary lists with their handlers.
    PetRecordLists* records = nullptr;

    // ---- the record shown
    // A record started on the page and not stored yet (its first save
    // inserts it); loading a stored record ends it.
    bool mNewPet = false;
    // The GUID of the record the page holds, loaded or started; empty before
    // the first.
    QString mShownGUID;
    QString mCurrentAgentGUID;       // column agentGUID
    QString mCurrentOwnerGUID;       // the former owner's link
    QString mCurrentAdopterGUID;     // the new owner's link
    QString mCurrentTransporterGUID; // column transport_peopleGUID
    QString mCurrentRefID;           // column tasso_refid: the registry's reference
    // The picture shown (80 x 53), null while the placeholder shows.
    QImage DropPic;

    // ---- the fields
    using FieldKind = RecordFields::Kind;
    struct Field {
        QWidget* control;
        const char* column; // of table `pet`
        FieldKind kind;
        bool clearsMark; // an edit removes the field's error mark
        void (PetPage::*handler)();
    };
    // The 46 fields in the order of the page (and of the load).
    const std::vector<Field>& fields() const { return mFields; }
    // The row of `control`, or nullptr.
    const Field* field(const QWidget* control) const;
    // What the field holds, in the form its column keeps: a text as typed, a
    // choice's text (empty without one), a ticked date as "yyyy-MM-dd" (empty
    // when not ticked), the flag as "True" or "False".
    QString fieldValue(const Field& field) const;
    // The title line as the worker reads it (its outer spaces show nothing):
    // the loaded or saved animal's name, genre and breed; empty for a record
    // started on the page and before the first.
    QString titleLine() const;

    // ---- page methods
    // Shows the animal of MainWindow::mCurrentPetGUID (see the top of the file);
    // without one, the animal list. An animal that is not stored: the record
    // started on the page when it is that one, else a beep and the list.
    void DoPanel_Pet();
    // Fills the seven value-list popups (genre, state, intake kind, housing,
    // transport kind, rehome kind, registry), in byte order, none selected.
    void Pet_Valuelist();
    // Loads what the shown tab needs: its lists; on the intake tab the days
    // in the shelter.
    void Load_PetPanel();
    // The sub-lists' loaders: the medical and diary lists are filled by
    // PetRecordLists, the pictures by PetPictureList, the linked people by
    // PetPeopleList.
    void Listbox_Picture();
    void Listbox_Treatment();
    void Listbox_Vaccination();
    void Listbox_Test();
    void Listbox_Medic();
    void Listbox_PetPeople();
    void Listbox_Diary();

    // The days in the shelter from `intake` to `end` (the rehome day, or
    // now), rounded, as the intake tab shows them ("30 days").
    static QString stayText(const QDateTime& intake, const QDateTime& end);

    // ---- new record, check, save (PetSave.cpp)
    // Starts a new, empty animal on the page (after the unsaved-changes
    // question): a new GUID, nothing stored yet; the choice popups refilled
    // in the order the lists were entered, the preferred registry chosen,
    // the day of intake today. The record counts as changed from its start.
    void Pet_New();
    // Checks the five fields the save needs (name, genre, breed, state, chip
    // number), marks each that fails with its message, and when any fails
    // beeps and says that the record could not be saved. Sets
    // MainWindow::mValidate: 0 when all pass, else 1.
    void Pet_Validate();
    // Gives up a new record that was never saved (Cancel, another record
    // started or opened, the window closed): the pictures and links stored
    // under its GUID go, in one transaction. Leaving the page by the side
    // bar keeps the record to come back to.
    void leaveUnsaved();
    // Saves the record: a new one is numbered and inserted, a stored one
    // updated. Answers whether it saved; a failure has been shown, and the
    // record stays as it was (edits, marks, unsaved state, still new).
    bool Pet_Save();
    // The animal number a new record gets now: the shelter's numbering
    // pattern over the day of intake, the genre and the animals stored.
    QString Pet_CalculateNumber();
    // The values the save writes, by column of `pet`.
    QHash<QString, QString> rowValues() const;

    // ---- intake tab: people and registry (PetCommands.cpp)
    // Fills the boxes of the former owner, the agent and the new owner from
    // the stored links and the agent of the record.
    void Load_PeopleBlocks();
    // The registry stored the animal's registration (registry, day,
    // reference): the page shows what was stored, so that the next save
    // keeps it.
    void Registration_Stored(const QString& guid);

    // ---- events of the page
    void tp_Pet_Change();
    // Step to the next or previous animal of the animal list, from the row
    // of the animal shown; at either end, or with that animal not in the
    // list, only a beep.
    void pb_PetForward_Action();
    void pb_PetBack_Action();
    void pb_SavePet_Action();
    // Leaves the record for the animal list; with unsaved edits it asks
    // first, and a failed save keeps the record shown.
    void pb_CancelPet_Action();
    // Opens the new owner on the person page (after the unsaved-changes
    // question).
    void pb_AdopterForward_Action();
    // Removes the new owner's link to the animal.
    void pb_AdopterX_Action();
    // Opens the registry's animal dialog (with the shelter's registry key)
    // or its web registration page; a new record is saved first.
    void pb_Register_Action();
    // Asks the registry whether the chip number is registered there.
    void pb_pet_Transponder_Action();

    // ---- field handlers (PetFields.cpp), in the order of the fields
    void tf_pet_Name_TextChange();
    void pm_pet_Genre_Change();
    void pm_pet_Breed_Change();
    void pm_pet_Fur_Change();
    void tf_pet_Colour_TextChange();
    void pm_pet_Sex_Change();
    void pm_pet_Neutered_Change();
    void tf_pet_Size_TextChange();
    void tf_pet_Weight_TextChange();
    void ta_pet_Marks_TextChange();
    void dc_pet_DOB_ValueChanged();
    void tf_pet_PlaceofBirth_TextChange();
    void dc_pet_DOD_ValueChanged();
    void tf_pet_DeathReason_TextChange();
    void pm_pet_State_Change();
    void pm_pet_Rehome_Change();
    void dc_pet_ReCheck_ValueChanged();
    void ta_pet_RecheckPerson_TextChange();
    void pm_pet_RecheckResult_Change();
    void pm_pet_Recheck_Change();
    void tf_pet_Transponder_TextChange();
    void tf_pet_Tattoo_TextChange();
    void tf_pet_Ring_TextChange();
    void tf_pet_Passport_TextChange();
    void tf_pet_Traces_TextChange();
    void ta_pet_Note_TextChange();
    void tf_pet_URL_TextChange();
    void cb_pet_Cross_Action();
    void ta_pet_Characteristics_TextChange();
    void ta_pet_Tolerance_TextChange();
    void ta_pet_Behavior_TextChange();
    void ta_pet_Particularity_TextChange();
    void pm_pet_IntakeKind_Change();
    void dc_pet_IntakeDay_ValueChanged();
    void pm_pet_Housing_Change();
    void ta_pet_IntakeReason_TextChange();
    void dc_pet_TransportDay_ValueChanged();
    void pm_pet_TransportKind_Change();
    void tf_pet_TransportNumber_TextChange();
    void tf_pet_TransportPlace_TextChange();
    void dc_pet_DOR_ValueChanged();
    void pm_pet_Registry_Change();
    void pm_pet_RehomeKind_Change();
    void dc_pet_RehomeDay_ValueChanged();
    void ta_pet_RehomeNote_TextChange();
    void ta_pet_Description_TextChange();

    // Opens the web address with the system (https:// added to a bare
    // address); an address of another kind beeps, an empty one does nothing.
    void pb_Browser_Action();

    // ---- the picture (PetPicture.cpp)
    void cv_PetPic_Open();
    void cv_PetPic_Paint(QPainter& g);
    void cv_PetPic_DropObject(const QMimeData* item);
    bool cv_PetPic_ConstructContextualMenu(QMenu* menu, int x, int y);
    bool cv_PetPic_ContextualMenuAction(QAction* item);
    // The placeholder shown without a picture, chosen by the genre's text.
    enum class Placeholder { Dog, Cat, Horse };
    static Placeholder placeholderFor(const QString& genre);

private:
    void CreateControls(FormLayout& form, SpellChecker& spelling);
    void buildFields();
    // Fills the page from `record` (steps of DoPanel_Pet after the query).
    void fill(const QString& guid, const PetRecord& record);
    void loadField(const Field& field, const QString& text);
    // Disables or enables the fields, sub-lists and buttons a load touches.
    void setFillControlsEnabled(bool enabled);
    // The unsaved state (Save enabled, change flag, state line) after an edit
    // of `control` while it is enabled; the field's mark goes first when it
    // is one of the checked ones.
    void edited(QWidget* control);
    void markUnsaved();
    void reloadBreeds();
    void step(int delta);
    void showStay();
    void showStoredPicture(const QByteArray& stored);
    // Writes the shown picture (or its removal) into the animal's row.
    void storePicture();
    // The shown picture as PNG bytes; empty while the placeholder shows.
    QByteArray pictureBytes() const;
    // The saved state after a successful write.
    void showSaved();
    // Refills the seven value-list popups, in byte order or as entered.
    void refillValueLists(bool asEntered);
    // After the fields were disabled and enabled again: the keys go on to
    // `before` when it is a control of the shown tab, else to the tab's first
    // text field; a tab without one keeps them away from hidden controls.
    void focusShownTab(QWidget* before);
    QList<SegmentedButton*> subListButtons() const;
    QList<myListBox*> subLists() const;

    MainWindow& mWindow;
    std::vector<Field> mFields;
    // Stored dates that the date fields cannot show as they are (no
    // "yyyy-MM-dd" text): the save keeps them while their field holds what
    // the load gave it.
    QHash<const QWidget*, KeptDate> mKeptDates;

    DatabaseProvider& mDatabase;
    const CurrentShelter& mShelter;
    Services& mServices;
    DialogFactory& mDialogs;
};
