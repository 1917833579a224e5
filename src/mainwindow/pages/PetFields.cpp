// The animal record's field table and the handlers that turn an edit of a
// field into the page's unsaved state; the breed reload of the genre popup and
// the web address.

#include "base/Guard.h"
#include "mainwindow/pages/PetPage.h"

#include "app/AppCore.h"
#include "app/widgets/SelectablePopupMenu.h"
#include "base/Links.h"
#include "base/Services.h"
#include "controls/DateControl.h"
#include "controls/ErrorProvider.h"
#include "controls/PictureButton.h"
#include "controls/TextArea.h"
#include "db/BreedStore.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/pages/PetDataTab.h"
#include "mainwindow/pages/PetIntakeTab.h"
#include "mainwindow/pages/PetListTabs.h"
#include "text/strings/CommunicationStrings.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {
// Names for the boolean in each table row: whether an edit of that field removes the error mark
// set on its control. edited() is the code here that acts on it.
constexpr bool kClearsMark = true;
constexpr bool kKeepsMark = false;
} // namespace

// Needs the data, characteristics, intake and description tabs to exist already, since each row
// takes a control pointer from one of them. A row ties a control to its column, its kind and its
// handler, so a new field needs a row here and a handler that passes the same control to edited().
void PetPage::buildFields() {
    using K = FieldKind;
    PetDataTab& d = *data;
    PetCharacteristicsTab& c = *characteristics;
    PetIntakeTab& i = *intake;
    // clang-format off
    mFields = {
        // control                     column              kind          an edit...   handler
        {d.tf_pet_Name,                "name",             K::TextField, kClearsMark, &PetPage::tf_pet_Name_TextChange},
        {d.pm_pet_Genre,               "genre",            K::Popup,     kClearsMark, &PetPage::pm_pet_Genre_Change},
        {d.pm_pet_Breed,               "breed",            K::Popup,     kClearsMark, &PetPage::pm_pet_Breed_Change},
        {d.pm_pet_Fur,                 "fur",              K::Popup,     kKeepsMark,  &PetPage::pm_pet_Fur_Change},
        {d.tf_pet_Colour,              "colour",           K::TextField, kKeepsMark,  &PetPage::tf_pet_Colour_TextChange},
        {d.pm_pet_Sex,                 "sex",              K::Popup,     kKeepsMark,  &PetPage::pm_pet_Sex_Change},
        {d.pm_pet_Neutered,            "neutered",         K::Popup,     kKeepsMark,  &PetPage::pm_pet_Neutered_Change},
        {d.tf_pet_Size,                "size",             K::TextField, kKeepsMark,  &PetPage::tf_pet_Size_TextChange},
        {d.tf_pet_Weight,              "weight",           K::TextField, kKeepsMark,  &PetPage::tf_pet_Weight_TextChange},
        {d.ta_pet_Marks,               "marks",            K::TextArea,  kKeepsMark,  &PetPage::ta_pet_Marks_TextChange},
        {d.dc_pet_DOB,                 "day_of_birth",     K::Date,      kKeepsMark,  &PetPage::dc_pet_DOB_ValueChanged},
        {d.tf_pet_PlaceofBirth,        "place_of_birth",   K::TextField, kKeepsMark,  &PetPage::tf_pet_PlaceofBirth_TextChange},
        {d.dc_pet_DOD,                 "day_of_death",     K::Date,      kKeepsMark,  &PetPage::dc_pet_DOD_ValueChanged},
        {d.tf_pet_DeathReason,         "death_reason",     K::TextField, kKeepsMark,  &PetPage::tf_pet_DeathReason_TextChange},
        {d.pm_pet_State,               "state",            K::Popup,     kClearsMark, &PetPage::pm_pet_State_Change},
        {d.pm_pet_Rehome,              "rehoming",         K::Popup,     kKeepsMark,  &PetPage::pm_pet_Rehome_Change},
        {d.dc_pet_ReCheck,             "check_day",        K::Date,      kKeepsMark,  &PetPage::dc_pet_ReCheck_ValueChanged},
        {d.ta_pet_RecheckPerson,       "check_person",     K::TextArea,  kKeepsMark,  &PetPage::ta_pet_RecheckPerson_TextChange},
        {d.pm_pet_RecheckResult,       "check_result",     K::Popup,     kKeepsMark,  &PetPage::pm_pet_RecheckResult_Change},
        {d.pm_pet_Recheck,             "check_open",       K::Popup,     kKeepsMark,  &PetPage::pm_pet_Recheck_Change},
        {d.tf_pet_Transponder,         "transponder",      K::TextField, kClearsMark, &PetPage::tf_pet_Transponder_TextChange},
        {d.tf_pet_Tattoo,              "tattoo",           K::TextField, kKeepsMark,  &PetPage::tf_pet_Tattoo_TextChange},
        {d.tf_pet_Ring,                "ring",             K::TextField, kKeepsMark,  &PetPage::tf_pet_Ring_TextChange},
        {d.tf_pet_Passport,            "passport",         K::TextField, kKeepsMark,  &PetPage::tf_pet_Passport_TextChange},
        {d.tf_pet_Traces,              "traces",           K::TextField, kKeepsMark,  &PetPage::tf_pet_Traces_TextChange},
        {d.ta_pet_Note,                "note",             K::TextArea,  kKeepsMark,  &PetPage::ta_pet_Note_TextChange},
        {d.tf_pet_URL,                 "url",              K::TextField, kKeepsMark,  &PetPage::tf_pet_URL_TextChange},
        {d.cb_pet_Cross,               "cross",            K::Check,     kKeepsMark,  &PetPage::cb_pet_Cross_Action},
        {c.ta_pet_Characteristics,     "characteristics",  K::TextArea,  kKeepsMark,  &PetPage::ta_pet_Characteristics_TextChange},
        {c.ta_pet_Tolerance,           "tolerance",        K::TextArea,  kKeepsMark,  &PetPage::ta_pet_Tolerance_TextChange},
        {c.ta_pet_Behavior,            "behavior",         K::TextArea,  kKeepsMark,  &PetPage::ta_pet_Behavior_TextChange},
        {c.ta_pet_Particularity,       "particularity",    K::TextArea,  kKeepsMark,  &PetPage::ta_pet_Particularity_TextChange},
        {i.pm_pet_IntakeKind,          "intake_kind",      K::Popup,     kKeepsMark,  &PetPage::pm_pet_IntakeKind_Change},
        {i.dc_pet_IntakeDay,           "intake_day",       K::Date,      kKeepsMark,  &PetPage::dc_pet_IntakeDay_ValueChanged},
        {i.pm_pet_Housing,             "housing",          K::Popup,     kKeepsMark,  &PetPage::pm_pet_Housing_Change},
        {i.ta_pet_IntakeReason,        "intake_reason",    K::TextArea,  kKeepsMark,  &PetPage::ta_pet_IntakeReason_TextChange},
        {i.dc_pet_TransportDay,        "transport_day",    K::Date,      kKeepsMark,  &PetPage::dc_pet_TransportDay_ValueChanged},
        {i.pm_pet_TransportKind,       "transport_kind",   K::Popup,     kKeepsMark,  &PetPage::pm_pet_TransportKind_Change},
        {i.tf_pet_TransportNumber,     "transport_number", K::TextField, kKeepsMark,  &PetPage::tf_pet_TransportNumber_TextChange},
        {i.tf_pet_TransportPlace,      "transport_place",  K::TextField, kKeepsMark,  &PetPage::tf_pet_TransportPlace_TextChange},
        {i.dc_pet_DOR,                 "day_of_registration", K::Date,   kKeepsMark,  &PetPage::dc_pet_DOR_ValueChanged},
        {i.pm_pet_Registry,            "register",         K::Popup,     kKeepsMark,  &PetPage::pm_pet_Registry_Change},
        {i.pm_pet_RehomeKind,          "rehome_kind",      K::Popup,     kKeepsMark,  &PetPage::pm_pet_RehomeKind_Change},
        {i.dc_pet_RehomeDay,           "rehome_day",       K::Date,      kKeepsMark,  &PetPage::dc_pet_RehomeDay_ValueChanged},
        {i.ta_pet_RehomeNote,          "rehome_note",      K::TextArea,  kKeepsMark,  &PetPage::ta_pet_RehomeNote_TextChange},
        {description->ta_pet_Description, "description",   K::TextArea,  kKeepsMark,  &PetPage::ta_pet_Description_TextChange},
    };
    // clang-format on

    // Each field's change event, by its kind, to its handler. The events come
    // for changes made by code as well: the handlers tell an edit by the
    // field being enabled. A date being typed is an edit from its first key.
    RecordFields::connectHandlers(this, mFields, &PetPage::edited);
}

// Finds the table row of a control by the control's pointer, so it is of use only after
// buildFields() has filled mFields. edited() checks the result for null before it reads the row.
const PetPage::Field* PetPage::field(const QWidget* control) const {
    return RecordFields::rowOf(mFields, control);
}

// Touches only the page's and the window's state; nothing is written to the database. It may run
// on each keystroke, because a repeated call just sets the same three values again.
void PetPage::markUnsaved() {
    pb_SavePet->setEnabled(true);
    mWindow.mChanged = true;
    lbl_pet_StateText->setText(Strings::kRecord_Unsaved());
}

// The common end of the field handlers. Qt also reports a control as disabled while a parent of it
// is disabled, so locking a whole tab silences its fields too. The test comes first so that
// filling in a record neither removes an error mark nor enables the save button.
void PetPage::edited(QWidget* control) {
    // Disabled while a record is filled in: that is no edit.
    if (!control->isEnabled())
        return;
    // A control without a row still makes the record unsaved; only the removal of its mark is
    // skipped. With a row, the flag decides: an edit of pm_pet_State clears its mark, while an
    // edit of tf_pet_Colour leaves any mark in place.
    const Field* row = field(control);
    if (row && row->clearsMark)
        mWindow.ErrorProvider1->Clear(control);
    // Runs for rows of both sorts, since keeping a mark does not make the edit count less.
    markUnsaved();
}

// ---------------------------------------------------------------- the handlers

void PetPage::tf_pet_Name_TextChange() {
    // The handlers take no argument, so each names its own control. Passing another field's
    // control would test the wrong enabled state and clear the wrong mark.
    edited(data->tf_pet_Name);
}

// Every change of the genre, the user's or a load's, loads its breeds: a
// load selects the genre first and then finds the stored breed among them.
void PetPage::pm_pet_Genre_Change() {
    // Stands outside edited(), whose enabled test stops only its own work during a load; the
    // breeds must be refilled in both cases.
    reloadBreeds();
    // This also covers the breed that reloadBreeds() has just deselected: the breed popup sends no
    // signal then, so the edit of the genre is what makes the record unsaved.
    edited(data->pm_pet_Genre);
}

// Rebuilds the breed list from the database for the genre now shown and leaves no breed selected.
// Code that wants a breed selected must therefore do so after the genre has been set.
void PetPage::reloadBreeds() {
    SelectablePopupMenu* breed = data->pm_pet_Breed;
    // The breed's rows go with the genre: no edit of the breed, whose mark
    // stays.
    const QSignalBlocker quiet(breed);
    // Emptied before the refill, or the breeds of the previous genre would stay in the list above
    // the new ones.
    breed->DeleteAllRows();
    // The breeds are looked up by the genre's text, not by its row number, so the genre popup must
    // already show the new choice when this runs.
    for (const QString& name : BreedStore(mDatabase.database()).breeds(data->pm_pet_Genre->Text()))
        breed->AddRow(name);
    // The earlier breed is dropped even if the new list holds the same name. During a load the
    // stored breed is selected after this.
    breed->setListIndex(-1);
}

void PetPage::pm_pet_Breed_Change() {
    // Not reached by the refill in reloadBreeds(), which blocks the popup's signals; a breed
    // selected by code while the popup is disabled ends at the enabled test.
    edited(data->pm_pet_Breed);
}

void PetPage::pm_pet_Fur_Change() {
    edited(data->pm_pet_Fur);
}

void PetPage::tf_pet_Colour_TextChange() {
    edited(data->tf_pet_Colour);
}

void PetPage::pm_pet_Sex_Change() {
    edited(data->pm_pet_Sex);
}

void PetPage::pm_pet_Neutered_Change() {
    edited(data->pm_pet_Neutered);
}

void PetPage::tf_pet_Size_TextChange() {
    edited(data->tf_pet_Size);
}

void PetPage::tf_pet_Weight_TextChange() {
    edited(data->tf_pet_Weight);
}

void PetPage::ta_pet_Marks_TextChange() {
    edited(data->ta_pet_Marks);
}

void PetPage::dc_pet_DOB_ValueChanged() {
    // The date may be half typed at this point. That does no harm, as nothing here reads the
    // value: the change alone makes the record unsaved.
    edited(data->dc_pet_DOB);
}

void PetPage::tf_pet_PlaceofBirth_TextChange() {
    edited(data->tf_pet_PlaceofBirth);
}

void PetPage::dc_pet_DOD_ValueChanged() {
    edited(data->dc_pet_DOD);
}

void PetPage::tf_pet_DeathReason_TextChange() {
    edited(data->tf_pet_DeathReason);
}

void PetPage::pm_pet_State_Change() {
    // State is one of the five rows whose edit clears the error mark, with name, genre, breed and
    // transponder.
    edited(data->pm_pet_State);
}

void PetPage::pm_pet_Rehome_Change() {
    edited(data->pm_pet_Rehome);
}

void PetPage::dc_pet_ReCheck_ValueChanged() {
    // Easily confused with pm_pet_Recheck, which differs by its prefix and a small c: this control
    // is the date for column check_day, the other the popup for check_open.
    edited(data->dc_pet_ReCheck);
}

void PetPage::ta_pet_RecheckPerson_TextChange() {
    edited(data->ta_pet_RecheckPerson);
}

void PetPage::pm_pet_RecheckResult_Change() {
    edited(data->pm_pet_RecheckResult);
}

void PetPage::pm_pet_Recheck_Change() {
    edited(data->pm_pet_Recheck);
}

void PetPage::tf_pet_Transponder_TextChange() {
    edited(data->tf_pet_Transponder);
}

void PetPage::tf_pet_Tattoo_TextChange() {
    edited(data->tf_pet_Tattoo);
}

void PetPage::tf_pet_Ring_TextChange() {
    edited(data->tf_pet_Ring);
}

void PetPage::tf_pet_Passport_TextChange() {
    edited(data->tf_pet_Passport);
}

void PetPage::tf_pet_Traces_TextChange() {
    edited(data->tf_pet_Traces);
}

void PetPage::ta_pet_Note_TextChange() {
    edited(data->ta_pet_Note);
}

// An edit also makes the address openable, even an edit that empties it
// (the button then does nothing).
void PetPage::tf_pet_URL_TextChange() {
    // The same test as in edited(), needed here as well because the button is enabled before
    // edited() is called. Without it, filling in a record would enable the button too.
    if (!data->tf_pet_URL->isEnabled())
        return;
    // Enabled whatever the text is; whether it can be opened is decided when the button is
    // pressed. Nothing in this handler disables the button again.
    data->pb_Browser->setEnabled(true);
    edited(data->tf_pet_URL);
}

void PetPage::cb_pet_Cross_Action() {
    edited(data->cb_pet_Cross);
}

void PetPage::ta_pet_Characteristics_TextChange() {
    // The characteristics tab has its own object, but its fields share the page's one unsaved
    // state with those of the data tab.
    edited(characteristics->ta_pet_Characteristics);
}

void PetPage::ta_pet_Tolerance_TextChange() {
    edited(characteristics->ta_pet_Tolerance);
}

void PetPage::ta_pet_Behavior_TextChange() {
    edited(characteristics->ta_pet_Behavior);
}

void PetPage::ta_pet_Particularity_TextChange() {
    edited(characteristics->ta_pet_Particularity);
}

void PetPage::pm_pet_IntakeKind_Change() {
    // PetIntakeBlocks::find() reads this popup as well, so a kind chosen here can be stored with a
    // former owner's link before the record itself is saved.
    edited(intake->pm_pet_IntakeKind);
}

void PetPage::dc_pet_IntakeDay_ValueChanged() {
    // Also the day that PetIntakeBlocks::find() stores with a former owner's link; it has the
    // typing ended first, which this handler does not need.
    edited(intake->dc_pet_IntakeDay);
}

void PetPage::pm_pet_Housing_Change() {
    edited(intake->pm_pet_Housing);
}

void PetPage::ta_pet_IntakeReason_TextChange() {
    edited(intake->ta_pet_IntakeReason);
}

void PetPage::dc_pet_TransportDay_ValueChanged() {
    edited(intake->dc_pet_TransportDay);
}

void PetPage::pm_pet_TransportKind_Change() {
    edited(intake->pm_pet_TransportKind);
}

void PetPage::tf_pet_TransportNumber_TextChange() {
    edited(intake->tf_pet_TransportNumber);
}

void PetPage::tf_pet_TransportPlace_TextChange() {
    edited(intake->tf_pet_TransportPlace);
}

void PetPage::dc_pet_DOR_ValueChanged() {
    edited(intake->dc_pet_DOR);
}

void PetPage::pm_pet_Registry_Change() {
    edited(intake->pm_pet_Registry);
}

void PetPage::pm_pet_RehomeKind_Change() {
    // The counterpart of the intake kind: its text goes into the link when an adopter is picked.
    edited(intake->pm_pet_RehomeKind);
}

void PetPage::dc_pet_RehomeDay_ValueChanged() {
    edited(intake->dc_pet_RehomeDay);
}

void PetPage::ta_pet_RehomeNote_TextChange() {
    edited(intake->ta_pet_RehomeNote);
}

void PetPage::ta_pet_Description_TextChange() {
    edited(description->ta_pet_Description);
}

// ---------------------------------------------------------------- web address

void PetPage::pb_Browser_Action() {
    // Takes the text as it stands in the field, so an address can be tried before the record is
    // saved.
    const QString text = data->tf_pet_URL->text();
    // An empty field ends here without a beep; the beep is kept for text that is there but
    // refused.
    if (text.isEmpty())
        return;
    // Web pages only, a bare address made https; anything else (a script, a
    // local file) is refused with a beep.
    const std::optional<QUrl> link = Links::webLink(text);
    // An empty optional means that webLink() refused the text.
    if (!link) {
        mServices.beep();
        return;
    }
    // Opens the URL that webLink() returned, not the typed text, so its check cannot be bypassed
    // from here.
    mServices.openUrl(*link);
}
