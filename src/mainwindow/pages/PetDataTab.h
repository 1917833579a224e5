#pragma once

// Tab 0 of the animal record, "Pet data": the identity box (name, genre,
// breed, cross breed, fur, colour, sex, neutered, size, weight, marks, the
// picture), the state box (state, rehoming, recheck), the identification box
// (chip number with its look-up button, tattoo, ring, passport, traces), the
// dates box (birth, death) and the notes box (note, web address). The tab
// builds and places its controls; the record page (PetPage) fills them and
// handles their events.

#include <QWidget>

class Canvas;
class DateControl;
class FormLayout;
class PictureButton;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QTabWidget;
class SelectablePopupMenu;
class TextArea;

class Services;
class SpellChecker;
class PetDataTab final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(PetDataTab)

public:
    // Adds itself to `tabs` as their next tab and places its controls; its
    // date fields read the clock of `services`.
    PetDataTab(Services& services, SpellChecker& spelling, QTabWidget& tabs, FormLayout& form);
    ~PetDataTab() override;

    // identity box
    QLabel* lbl_PetInfoBox = nullptr;
    QLabel* lbl_pet_Name = nullptr;
    QLineEdit* tf_pet_Name = nullptr;
    QLabel* lbl_pet_Genre = nullptr;
    SelectablePopupMenu* pm_pet_Genre = nullptr;
    QLabel* lbl_pet_Breed = nullptr;
    SelectablePopupMenu* pm_pet_Breed = nullptr;
    QLabel* lbl_pet_Cross = nullptr;
    QCheckBox* cb_pet_Cross = nullptr;
    QLabel* lbl_pet_Fur = nullptr;
    SelectablePopupMenu* pm_pet_Fur = nullptr;
    QLabel* lbl_pet_Colour = nullptr;
    QLineEdit* tf_pet_Colour = nullptr;
    QLabel* lbl_pet_Sex = nullptr;
    SelectablePopupMenu* pm_pet_Sex = nullptr;
    QLabel* lbl_pet_Neutered = nullptr;
    SelectablePopupMenu* pm_pet_Neutered = nullptr;
    QLabel* lbl_pet_Size = nullptr;
    QLineEdit* tf_pet_Size = nullptr;
    QLabel* lbl_pet_SizeInfo = nullptr;
    QLabel* lbl_pet_Weight = nullptr;
    QLineEdit* tf_pet_Weight = nullptr;
    QLabel* lbl_pet_WeightInfo = nullptr;
    QLabel* lbl_pet_Marks = nullptr;
    TextArea* ta_pet_Marks = nullptr;
    Canvas* cv_PetPic = nullptr;

    // state box
    QLabel* lbl_PetStateBox = nullptr;
    QLabel* lbl_pet_State = nullptr;
    SelectablePopupMenu* pm_pet_State = nullptr;
    QLabel* lbl_pet_Rehome = nullptr;
    SelectablePopupMenu* pm_pet_Rehome = nullptr;
    QLabel* lbl_pet_Recheck = nullptr;
    DateControl* dc_pet_ReCheck = nullptr;
    SelectablePopupMenu* pm_pet_Recheck = nullptr;
    QLabel* lbl_pet_RecheckPerson = nullptr;
    TextArea* ta_pet_RecheckPerson = nullptr;
    QLabel* lbl_pet_RecheckResult = nullptr;
    SelectablePopupMenu* pm_pet_RecheckResult = nullptr;

    // identification box
    QLabel* lbl_PetMarkBox = nullptr;
    QLabel* lbl_pet_Transponder = nullptr;
    QLineEdit* tf_pet_Transponder = nullptr;
    PictureButton* pb_pet_Transponder = nullptr;
    QLabel* lbl_pet_Tattoo = nullptr;
    QLineEdit* tf_pet_Tattoo = nullptr;
    QLabel* lbl_pet_Ring = nullptr;
    QLineEdit* tf_pet_Ring = nullptr;
    QLabel* lbl_pet_Passport = nullptr;
    QLineEdit* tf_pet_Passport = nullptr;
    QLabel* lbl_pet_Traces = nullptr;
    QLineEdit* tf_pet_Traces = nullptr;

    // dates box
    QLabel* lbl_PetDateBox = nullptr;
    QLabel* lbl_pet_DOB = nullptr;
    DateControl* dc_pet_DOB = nullptr;
    QLabel* lbl_pet_PlaceofBirth = nullptr;
    QLineEdit* tf_pet_PlaceofBirth = nullptr;
    QLabel* lbl_pet_DOD = nullptr;
    DateControl* dc_pet_DOD = nullptr;
    QLabel* lbl_pet_DeathReason = nullptr;
    QLineEdit* tf_pet_DeathReason = nullptr;

    // notes box
    QLabel* lbl_PetNoteBox = nullptr;
    TextArea* ta_pet_Note = nullptr;
    QLineEdit* tf_pet_URL = nullptr;
    PictureButton* pb_Browser = nullptr;

    // the lines between the boxes
    QFrame* Separator10 = nullptr;
    QFrame* Separator11 = nullptr;
    QFrame* Separator12 = nullptr;
    QFrame* Separator13 = nullptr;

    // Whether the chip-number field will take `text` as typed: up to 15
    // digits, or what deleting characters leaves of a stored number of
    // another form.
    static bool transponderAccepts(const QString& text, const QString& stored);
};
