/*
 * Builds the form for one vaccination and carries its values between the controls and
 * VaccinationStore. The constructor creates the controls and the attachment panel; after it,
 * NewVaccination or EditVaccination sets the GUIDs and mNew, on which saving, the panel and
 * closing depend. A change in the name, the note or a date runs a small handler that calls
 * enableSave. pb_Save_Action then validates, puts the row together and writes it, and a refused
 * check or write leaves the dialog open with the input.
 */
#include "dialogs/VaccinationWindow.h"

#include "app/AppCore.h"
#include "base/Guard.h"
#include "base/Guid.h"
#include "base/Services.h"
#include "controls/DateControl.h"
#include "controls/ErrorProvider.h"
#include "controls/FormChecks.h"
#include "controls/FormLayout.h"
#include "controls/RecordPageParts.h"
#include "controls/TextArea.h"
#include "db/VaccinationStore.h"
#include "dialogs/AttachmentPanel.h"
#include "dialogs/DialogParts.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/DiaryStrings.h"
#include "text/strings/PagesStrings.h"
#include "text/strings/RemindersStrings.h"
#include "text/strings/TransportStrings.h"
#include "text/strings/UsersStrings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace FormAnchors;
using RecordPageParts::dateControl;

namespace {

// Ten characters long, the same length that EditVaccination cuts from the stored text before it
// parses the day; the two have to change together.
const QString kDayForm = QStringLiteral("yyyy-MM-dd");

} // namespace

VaccinationWindow::VaccinationWindow(Hosted<DatabaseProvider> on, Services& services)
    : RecordDialog(on, services, "VaccinationWindow", Strings::kVaccination(), {kWidth, kHeight},
                   kWidth + AttachmentPanel::kWidth, FrameButtons::Close) {
    CreateControls();
    // The panel is made inside CreateControls, so this call cannot come before it.
    mPanel->Event_Open();
}

VaccinationWindow::~VaccinationWindow() = default;

void VaccinationWindow::CreateControls() {
    QWidget* area = content();
    FormLayout& form = this->form();

    lbl_vacc_Date = DialogParts::label(area, "lbl_vacc_Date", Strings::kDate());
    form.place(lbl_vacc_Date, 20, 20, 100, 20, L | T, 0, NoTabStop);
    lbl_vacc_Reminder = DialogParts::label(area, "lbl_vacc_Reminder", Strings::kReminder());
    form.place(lbl_vacc_Reminder, 20, 52, 100, 20, L | T, 2, NoTabStop);
    lbl_Vaccination = DialogParts::label(area, "lbl_Vaccination", Strings::kPet_Vacc());
    form.place(lbl_Vaccination, 20, 85, 100, 20, L | T, 4, NoTabStop);
    tf_Vaccination =
        DialogParts::textField(area, "tf_Vaccination", Strings::kVaccination_VaccHelp());
    form.place(tf_Vaccination, 132, 84, 448, 22, L | T, 5);
    lbl_vacc_Note = DialogParts::label(area, "lbl_vacc_Note", Strings::kVaccination_Note());
    form.place(lbl_vacc_Note, 20, 117, 100, 20, L | T, 6, NoTabStop);
    ta_vacc_Note = textArea("ta_vacc_Note", Strings::kVaccination_NoteHelp());
    form.place(ta_vacc_Note, 132, 116, 448, 232, L | T | B, 7);
    form.place(pb_Cancel, 400, 360, 88, 20, L | B, 9);
    form.place(pb_Save, 500, 360, 80, 20, L | B, 10);

    // The day of the vaccination is always set; the reminder day may be left
    // empty until the user sets one, so that the check asks for it.
    dc_vacc_Date = dateControl(mServices, area, "dc_vacc_Date", Strings::kVaccination_DateHelp());
    dc_vacc_Date->SetEmptyDates(false);
    dc_vacc_Date->SetInitialDate(-1, 0, 0);
    form.place(dc_vacc_Date, 132, 20, 112, 23, L | T, 1);
    dc_vacc_Reminder =
        dateControl(mServices, area, "dc_vacc_Reminder", Strings::kVaccination_ReminderHelp());
    dc_vacc_Reminder->SetEmptyDates(true);
    dc_vacc_Reminder->SetNoDate();
    form.place(dc_vacc_Reminder, 132, 52, 112, 23, L | T, 3);

    AttachmentPanel::Host host;
    host.window = this;
    // Asked for at each call instead of copied: the panel is built before NewVaccination or
    // EditVaccination sets the GUID, so a copy taken here would stay empty.
    host.recordGuid = [this] { return mCurrentVaccGUID; };
    host.section = QStringLiteral("vaccination");
    host.caption = Strings::kFile_Attachment();
    host.help = Strings::kFile_AttachmentHelp();
    // These numbers continue the tab order given to form.place: 8 falls between the note (7) and
    // Cancel (9), and 11 follows Save (10).
    host.checkBoxTab = 8;
    host.listTab = 11;
    host.buttonTab = 15;
    host.listBorder = false;
    mPanel = new AttachmentPanel(host, mDatabase, mServices);
    keepTextsWhole();

    // The change handlers are connected after the controls have got their starting values, so the
    // setup above does not run them.
    Guard::connect(tf_Vaccination, &QLineEdit::textChanged, this,
                   &VaccinationWindow::tf_Vaccination_TextChange);
    Guard::connect(ta_vacc_Note, &TextArea::TextChange, this,
                   &VaccinationWindow::ta_vacc_Note_TextChange);
    Guard::connect(dc_vacc_Date, &DateControl::ValueChanged, this,
                   &VaccinationWindow::dc_vacc_Date_ValueChanged);
    Guard::connect(dc_vacc_Reminder, &DateControl::ValueChanged, this,
                   &VaccinationWindow::dc_vacc_Reminder_ValueChanged);
    typingEnablesSave({dc_vacc_Date, dc_vacc_Reminder});
}

// Sets the day and both GUIDs but leaves the name, the note and the reminder as they are, so it
// expects a freshly built dialog.
void VaccinationWindow::NewVaccination(const QString& petGUID) {
    mCurrentPetGUID = petGUID;
    dc_vacc_Date->SetDate(mServices.today());
    tf_Vaccination->setFocus();
    mNew = true;
    // There is no stored text to preserve here; default KeptDates also drop what an earlier
    // EditVaccination may have left.
    mStoredDate = KeptDate();
    mStoredReminder = KeptDate();
    // Before anything is stored: files attached now already carry it.
    mCurrentVaccGUID = Guid::make();
    // Setting the date above can reach dc_vacc_Date_ValueChanged and through it enableSave, so
    // this has to be the last step.
    saveDisabledLast();
}

// The row is read before a control is touched, so a missing row leaves the dialog as it was.
bool VaccinationWindow::EditVaccination(const QString& vaccinationGUID) {
    const std::optional<VaccinationStore::Vaccination> row =
        VaccinationStore(mDatabase.database()).get(vaccinationGUID);
    if (!row) {
        mServices.message(Strings::kError_RowGone());
        return false;
    }
    // A stored "2024-03-05 00:00:00" is cut to "2024-03-05" and parsed; "05.03.2024" gives an
    // invalid QDate, and the control shows today.
    const QDate day = QDate::fromString(row->date.left(10), kDayForm);
    dc_vacc_Date->SetDate(day.isValid() ? day : mServices.today());
    ta_vacc_Note->SetText(row->note);
    tf_Vaccination->setText(row->vaccination);
    dc_vacc_Reminder->SetSQLDate(row->reminder);
    // Both are built after the controls show their dates, since each takes its control as well as
    // the raw stored text. The save asks them later whether that text still stands.
    mStoredDate = KeptDate(*dc_vacc_Date, row->date);
    mStoredReminder = KeptDate(*dc_vacc_Reminder, row->reminder);
    mCurrentVaccGUID = row->guid;
    mCurrentPetGUID = row->petGuid;
    mNew = false;
    // The panel gets its record GUID through the callback set in CreateControls, so
    // mCurrentVaccGUID must be assigned by now.
    mPanel->LoadFiles();
    saveDisabledLast();
    return true;
}

void VaccinationWindow::ReadOnly() {
    dc_vacc_Date->setEnabled(false);
    dc_vacc_Reminder->setEnabled(false);
    ta_vacc_Note->setReadOnly(true);
    // Read-only instead of disabled, so the name can still be selected and copied.
    tf_Vaccination->setReadOnly(true);
    mPanel->ReadOnly();
    // This blocks the save itself as well as the button, because pb_Save_Action returns at once
    // while the button is disabled.
    pb_Save->setEnabled(false);
}

// textChanged also reports setText, so this runs while EditVaccination fills the field and not
// just for typing.
void VaccinationWindow::tf_Vaccination_TextChange() {
    enableSave();
}

void VaccinationWindow::ta_vacc_Note_TextChange() {
    enableSave();
}

void VaccinationWindow::dc_vacc_Date_ValueChanged() {
    enableSave();
}

void VaccinationWindow::dc_vacc_Reminder_ValueChanged() {
    enableSave();
}

void VaccinationWindow::Validate() {
    // Each check starts afresh: a field that passes now loses its old mark.
    ErrorProvider1->ClearAll();
    // A date still being typed is read (or refused) first.
    const bool refusedDates = FormChecks::datesRefused(*this);
    // Each entry pairs a control with the condition that fails it and the message for it. With
    // both days set, the name "Ra" makes the third condition true, while "Rab" or three blanks
    // pass.
    mValidate = FormChecks::check(
        mServices, *ErrorProvider1,
        {
            {dc_vacc_Date, !dc_vacc_Date->Checked(), Strings::kError_VaccinationDate()},
            {dc_vacc_Reminder, !dc_vacc_Reminder->Checked(), Strings::kError_VaccinationReminder()},
            // Characters as typed: blanks count, nothing is trimmed.
            {tf_Vaccination, FormRules::fewerCharacters(tf_Vaccination->text(), 3),
             Strings::kError_VaccinationVacc()},
        },
        FormChecks::Skip::Nothing, refusedDates);
}

// The stored text goes first as long as mStoredDate still yields one; otherwise the control's day
// is used. A stored "03/2021", left alone by the user, is thus written back as it was although the
// control shows today.
QString VaccinationWindow::dateText() const {
    if (const std::optional<QString> stored = mStoredDate.text(*dc_vacc_Date))
        return *stored;
    return dc_vacc_Date->SQLDate();
}

QString VaccinationWindow::reminderText() const {
    if (const std::optional<QString> stored = mStoredReminder.text(*dc_vacc_Reminder))
        return *stored;
    return dc_vacc_Reminder->SQLDate();
}

void VaccinationWindow::pb_Save_Action() {
    if (!pb_Save->isEnabled())
        return;
    Validate();
    if (mValidate != 0) {
        mServices.beep();
        return;
    }
    VaccinationStore store(mDatabase.database());
    // The members are matched by position: GUID, animal, day, note, reminder, name. The values are
    // strings, so two swapped ones would still compile.
    const VaccinationStore::Vaccination vaccination{mCurrentVaccGUID, mCurrentPetGUID,
                                                    dateText(),       ta_vacc_Note->Text(),
                                                    reminderText(),   tf_Vaccination->text()};
    const bool inserting = mNew;
    // After a failed write mNew is unchanged, so another press of Save tries the same insert or
    // update again.
    if (!write(inserting, QStringLiteral("vaccination"), [&] {
            if (inserting)
                store.insert(vaccination);
            else
                store.update(vaccination);
        }))
        return;
    accept();
}

// For a stored vaccination the short circuit answers true and its files are not touched; for a new
// one the panel's result decides.
bool VaccinationWindow::mayClose() {
    // A vaccination never saved takes its files along, whichever way it is
    // closed.
    return !mNew || mPanel->DeleteRecordFiles();
}
