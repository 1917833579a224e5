/*
 * Edits one treatment together with its vet, its list of medications and its files. The
 * constructor builds the form, then the opener calls NewTreatment or EditTreatment to set the
 * GUIDs that the list, the panel and save() rely on. Field edits stay in the controls until save()
 * gathers them into one row, while medications are added, changed and deleted in the database at
 * once, each time followed by LoadMedication. The enabled state of pb_Save doubles as the mark of
 * unsaved edits, so the order in which fields are filled and Save is disabled matters.
 */
#include "dialogs/TreatmentWindow.h"

#include "app/AppCore.h"
#include "app/widgets/Pictures.h"
#include "app/widgets/myListBox.h"
#include "base/Guard.h"
#include "base/Guid.h"
#include "base/Services.h"
#include "controls/DateControl.h"
#include "controls/EntryListRows.h"
#include "controls/ErrorProvider.h"
#include "controls/FormChecks.h"
#include "controls/FormLayout.h"
#include "controls/PictureButton.h"
#include "controls/RecordPageParts.h"
#include "controls/SegmentedButton.h"
#include "controls/TextArea.h"
#include "db/Database.h"
#include "db/MedicalStore.h"
#include "db/MedicationStore.h"
#include "db/PetEntryRows.h"
#include "db/TreatmentStore.h"
#include "db/WriteErrors.h"
#include "dialogs/AttachmentPanel.h"
#include "dialogs/CostsField.h"
#include "dialogs/DialogFactory.h"
#include "dialogs/DialogParts.h"
#include "text/strings/AnimalIdentityStrings.h"
#include "text/strings/CommunicationStrings.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/DiaryStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/PagesStrings.h"
#include "text/strings/RemindersStrings.h"
#include "text/strings/TreatmentStrings.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace FormAnchors;
using RecordPageParts::dateControl;

// `dialogs` is kept as a reference, so the factory must outlive this window.
TreatmentWindow::TreatmentWindow(Hosted<DatabaseProvider> on, Services& services,
                                 DialogFactory& dialogs)
    : RecordDialog(on, services, "TreatmentWindow", Strings::kTreatment(), {kWidth, kHeight},
                   kWidth + AttachmentPanel::kWidth, FrameButtons::Close),
      mDialogs(dialogs) {
    CreateControls();
    // Event_Open: the file list takes dropped files of every kind.
    mPanel->Event_Open();
}

TreatmentWindow::~TreatmentWindow() = default;

// The left column runs from 20 to 492, the right one from 504 to 780. Only ta_Treatment is tied to
// both top and bottom, so it takes up added height while everything below it moves down: 100 more
// in height makes it 260 high instead of 160 and shifts the medication list from 256 to 356.
void TreatmentWindow::CreateControls() {
    QWidget* area = content();
    FormLayout& form = this->form();

    lbl_VetInfo = DialogParts::label(area, "lbl_VetInfo", Strings::kTreatment_Vet(),
                                     Qt::AlignLeft | Qt::AlignVCenter);
    form.place(lbl_VetInfo, 504, 20, 160, 20, L | T, 0, NoTabStop);
    // Shares its place at 504, 20 with pb_VetFind: showVet() and showNoVet() swap the two, and a
    // new form starts without a vet.
    lbl_VetInfo->setVisible(false);
    lbl_TreatmentDate = DialogParts::label(area, "lbl_TreatmentDate", Strings::kDate());
    form.place(lbl_TreatmentDate, 20, 20, 100, 20, L | T, 0, NoTabStop);
    lbl_Diagnosis = DialogParts::label(area, "lbl_Diagnosis", Strings::kTreatment_Diagnosis());
    form.place(lbl_Diagnosis, 20, 52, 100, 20, L | T, 0, NoTabStop);
    tf_Diagnosis =
        DialogParts::textField(area, "tf_Diagnosis", Strings::kTreatment_DiagnosisHelp());
    form.place(tf_Diagnosis, 132, 52, 360, 22, L | T, 3);
    lbl_Treatment = DialogParts::label(area, "lbl_Treatment", Strings::kTreatment());
    form.place(lbl_Treatment, 20, 85, 100, 20, L | T, 0, NoTabStop);
    ta_Treatment = textArea("ta_Treatment", Strings::kTreatment_Help());
    form.place(ta_Treatment, 132, 84, 360, 160, L | T | B, 4);
    form.place(pb_Save, 700, 514, 80, 20, L | B, 13);
    form.place(pb_Cancel, 600, 514, 88, 20, L | B, 12);
    lbl_Result = DialogParts::label(area, "lbl_Result", Strings::kTreatment_Result());
    form.place(lbl_Result, 20, 371, 100, 20, L | B, 0, NoTabStop);
    ta_Result = textArea("ta_Result", Strings::kTreatment_ResultHelp());
    form.place(ta_Result, 132, 370, 360, 60, L | B, 7);
    lbl_Medication = DialogParts::label(area, "lbl_Medication", Strings::kTreatment_Medication());
    form.place(lbl_Medication, 20, 257, 100, 20, L | B, 0, NoTabStop);
    ta_Medication = textArea("ta_Medication", Strings::kTreatment_MedicationHelp());
    form.place(ta_Medication, 504, 256, 276, 102, L | B, 6);
    lbl_Note = DialogParts::label(area, "lbl_Note", Strings::kTreatment_Note());
    form.place(lbl_Note, 20, 442, 100, 20, L | B, 0, NoTabStop);
    ta_Note = textArea("ta_Note", Strings::kTreatment_NoteHelp());
    form.place(ta_Note, 132, 442, 360, 60, L | B, 8);
    lbl_Costs = DialogParts::label(area, "lbl_Costs", Strings::kTreatment_Costs());
    form.place(lbl_Costs, 580, 371, 100, 20, L | B, 0, NoTabStop);
    tf_Costs = DialogParts::textField(area, "tf_Costs", Strings::kTreatment_CostsHelp());
    tf_Costs->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Zero in the user's own form ("0.00", "0,00").
    tf_Costs->setText(CostsField::text(0));
    form.place(tf_Costs, 692, 370, 88, 22, L | B, 10);

    // The day of the treatment is always set; the reminder day may stay
    // empty.
    dc_TreatmentDate =
        dateControl(mServices, area, "dc_TreatmentDate", Strings::kTreatment_DateHelp());
    dc_TreatmentDate->SetEmptyDates(false);
    dc_TreatmentDate->SetInitialDate(-1, 0, 0);
    form.place(dc_TreatmentDate, 132, 20, 112, 23, L | T, 1);
    lbl_Reminder = DialogParts::label(area, "lbl_Reminder", Strings::kReminder());
    form.place(lbl_Reminder, 276, 20, 80, 20, L | T, 0, NoTabStop);
    dc_Reminder = dateControl(mServices, area, "dc_Reminder", Strings::kTreatment_ReminderHelp());
    // While the reminder is not checked, save() writes an empty text for it.
    dc_Reminder->SetEmptyDates(true);
    dc_Reminder->SetNoDate();
    form.place(dc_Reminder, 368, 20, 124, 23, L | T, 2);

    lbl_Vet = RecordPageParts::block(area, "lbl_Vet");
    lbl_Vet->setText(Strings::kTreatment_Vet());
    form.place(lbl_Vet, 504, 52, 276, 201, L | T, 0, NoTabStop);
    // In the box's top right corner.
    pb_VetX = RecordPageParts::pictureButton(lbl_Vet, "pb_VetX", QStringLiteral("x"),
                                             Strings::kPeople_XButtonHelp());
    // The button is a child of lbl_Vet, so its position counts from the box's corner: 750 - 504 =
    // 246 and 60 - 52 = 8. It ends at 270 of the box's 276 and moves along with the box.
    pb_VetX->setGeometry(750 - 504, 60 - 52, 24, 20);
    pb_VetX->setFocusPolicy(Qt::NoFocus);
    pb_VetX->setVisible(false);

    // Three headings parted by tabs go with the three widths: the two day columns take 100 each
    // and the name gets the rest of the 360.
    lb_Medication =
        RecordPageParts::listBox(area, "lb_Medication",
                                 Strings::kStart_Date() + QLatin1Char('\t') + Strings::kEnd_Date() +
                                     QLatin1Char('\t') + Strings::kPet_Medic(),
                                 QStringLiteral("100, 100, *"), Strings::kPet_MedicHelp());
    // Rows, day keys and sorting as the animal page's medication list.
    EntryListRows::sortLikeRecordPage(*lb_Medication, PetEntryRows::medicationColumns());
    form.place(lb_Medication, 132, 256, 360, 83, L | B, 5);

    pb_VetForward = RecordPageParts::pictureButton(area, "pb_VetForward", QString(),
                                                   Strings::kTreatment_VetHelp());
    pb_VetForward->SetIcon(Pictures::ArrowMiniIcon());
    pb_VetForward->setFocusPolicy(Qt::NoFocus);
    form.place(pb_VetForward, 750, 20, 24, 24, L | T, 0, NoTabStop);
    pb_VetForward->setVisible(false);
    pb_VetFind = RecordPageParts::pushButton(area, "pb_VetFind", Strings::kTreatment_VetFind(),
                                             Strings::kTreatment_VetFindHelp());
    form.place(pb_VetFind, 504, 20, 120, 20, L | T, 9);

    AttachmentPanel::Host host;
    host.window = this;
    // Looked up at each call, because the GUID is only set by NewTreatment or EditTreatment, after
    // the panel exists.
    host.recordGuid = [this] { return mCurrentTreatmentGUID; };
    host.section = QStringLiteral("treatment");
    host.caption = Strings::kFile_Attachment();
    host.help = Strings::kFile_AttachmentHelp();
    host.checkBoxTab = 11;
    host.listTab = 14;
    host.buttonTab = 15;
    mPanel = new AttachmentPanel(host, mDatabase, mServices);

    sg_Medication = RecordPageParts::plusMinus(area, "sg_Medication");
    // Sits directly under the list, which ends at 256 + 83 = 339.
    form.place(sg_Medication, 132, 339, 48, 22, L | B, 16);
    keepTextsWhole();

    // The handlers are connected only now, after the costs and the days got their first values, so
    // that those do not pass for edits.
    Guard::connect(tf_Diagnosis, &QLineEdit::textChanged, this,
                   &TreatmentWindow::tf_Diagnosis_TextChange);
    Guard::connect(ta_Treatment, &TextArea::TextChange, this,
                   &TreatmentWindow::ta_Treatment_TextChange);
    Guard::connect(ta_Result, &TextArea::TextChange, this, &TreatmentWindow::ta_Result_TextChange);
    Guard::connect(ta_Medication, &TextArea::TextChange, this,
                   &TreatmentWindow::ta_Medication_TextChange);
    Guard::connect(ta_Note, &TextArea::TextChange, this, &TreatmentWindow::ta_Note_TextChange);
    Guard::connect(tf_Costs, &QLineEdit::textChanged, this, &TreatmentWindow::tf_Costs_TextChange);
    // Lets eventFilter see the focus leaving the field, which is when the costs are rewritten.
    tf_Costs->installEventFilter(this);
    Guard::connect(dc_TreatmentDate, &DateControl::ValueChanged, this,
                   &TreatmentWindow::dc_TreatmentDate_ValueChanged);
    Guard::connect(dc_Reminder, &DateControl::ValueChanged, this,
                   &TreatmentWindow::dc_Reminder_ValueChanged);
    typingEnablesSave({dc_TreatmentDate, dc_Reminder});
    Guard::connect(pb_VetX, &PictureButton::Action, this, &TreatmentWindow::pb_VetX_Action);
    Guard::connect(lb_Medication, &myListBox::openRequested, this,
                   &TreatmentWindow::lb_Medication_Open);
    Guard::connect(lb_Medication, &myListBox::Change, this, &TreatmentWindow::lb_Medication_Change);
    Guard::connect(pb_VetForward, &PictureButton::Action, this,
                   &TreatmentWindow::pb_VetForward_Action);
    Guard::connect(pb_VetFind, &QPushButton::clicked, this, &TreatmentWindow::pb_VetFind_Action);
    Guard::connect(sg_Medication, &SegmentedButton::Pressed, this,
                   &TreatmentWindow::sg_Medication_Pressed);
    Guard::connect(sg_Medication, &SegmentedButton::Open, this,
                   &TreatmentWindow::sg_Medication_Open);
}

// The event is only observed, not swallowed: it always goes on to the base class, whose answer
// decides, so the field still handles its own loss of focus.
bool TreatmentWindow::eventFilter(QObject* watched, QEvent* event) {
    Guard::run([&] {
        if (watched == tf_Costs && event->type() == QEvent::FocusOut)
            tf_Costs_LostFocus();
    });
    return RecordDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- opening

void TreatmentWindow::NewTreatment(const QString& petGUID) {
    // The vet's GUID and the medication list are left alone: both are empty in a freshly built
    // window, which is what a new treatment needs.
    mCurrentPetGUID = petGUID;
    dc_TreatmentDate->SetDate(mServices.today());
    mNew = true;
    // Before anything is stored: files and medications added now carry it.
    mCurrentTreatmentGUID = Guid::make();
    // Comes after SetDate, since a change of the day runs a handler that enables Save.
    saveDisabledLast();
}

// Everything that can fail for the treatment and its vet is read first, into locals. A false
// answer therefore leaves the controls and the GUIDs as they were. The medications and files
// follow later and do not affect the answer.
bool TreatmentWindow::EditTreatment(const QString& treatmentGUID) {
    std::optional<TreatmentStore::Treatment> row;
    std::optional<PersonAddress> vet;
    try {
        TreatmentStore store(mDatabase.database());
        row = store.get(treatmentGUID);
        // The vet is optional: without a GUID no person is looked up, and `vet` stays empty just
        // as it does for a person who is gone.
        if (row && !row->peopleGuid.isEmpty())
            vet = store.vet(row->peopleGuid);
    } catch (const DatabaseError& error) {
        mServices.message(error.message());
        return false;
    }
    if (!row) {
        mServices.message(Strings::kError_RowGone());
        return false;
    }
    // From here on the setters can run the change handlers and so enable Save; saveDisabledLast()
    // at the end has to stay behind them all.
    tf_Costs->setText(CostsField::text(row->costs));
    // A time behind the day is cut off before reading: "2024-05-17 09:30:00" becomes "2024-05-17".
    const QDate day = QDate::fromString(row->date.left(10), QStringLiteral("yyyy-MM-dd"));
    dc_TreatmentDate->SetDate(day.isValid() ? day : mServices.today());
    // With no stored reminder the control keeps the empty state it got in CreateControls.
    if (!row->reminder.isEmpty())
        dc_Reminder->SetSQLDate(row->reminder);
    tf_Diagnosis->setText(row->diagnosis);
    ta_Medication->SetText(row->medication);
    ta_Note->SetText(row->note);
    ta_Result->SetText(row->result);
    ta_Treatment->SetText(row->treatment);
    mCurrentPetGUID = row->petGuid;
    // A vet whose person is gone keeps the GUID (saved back unchanged) and
    // shows as none until another is picked.
    mCurrentPeopleGUID = row->peopleGuid;
    mCurrentTreatmentGUID = row->guid;
    if (vet)
        showVet(vet->block());
    mNew = false;
    // Both loads depend on the GUIDs set above: the list is read by animal and treatment, the
    // files by the treatment's GUID.
    LoadMedication();
    mPanel->LoadFiles();
    saveDisabledLast();
    return true;
}

// Call it after EditTreatment: showVet() would bring the arrow and the "x" back, and a change of a
// day would enable Save again. The address in lbl_Vet stays visible, only the controls around it
// go.
void TreatmentWindow::ReadOnly() {
    tf_Costs->setReadOnly(true);
    dc_TreatmentDate->setEnabled(false);
    dc_Reminder->setEnabled(false);
    // This field also speaks for the others: textEdited() asks it whether the form is view only.
    tf_Diagnosis->setReadOnly(true);
    ta_Medication->setReadOnly(true);
    ta_Note->setReadOnly(true);
    ta_Result->setReadOnly(true);
    ta_Treatment->setReadOnly(true);
    lb_Medication->setEnabled(false);
    // A view adds no medication either.
    sg_Medication->setEnabled(false);
    mPanel->ReadOnly();
    pb_Save->setEnabled(false);
    pb_VetForward->setVisible(false);
    pb_VetX->setVisible(false);
    lbl_VetInfo->setVisible(false);
    pb_VetFind->setVisible(false);
}

// Reads the rows first and refills the list only when that worked. It is called on loading a
// treatment and after each add, edit or delete.
void TreatmentWindow::LoadMedication() {
    RowSet rows;
    try {
        rows = MedicationStore(mDatabase.database()).linked(mCurrentPetGUID, mCurrentTreatmentGUID);
    } catch (const DatabaseError& error) {
        // The rows of an earlier load must not stay, as they could be taken for the current state.
        lb_Medication->DeleteAllRows();
        mServices.message(error.message());
        return;
    }
    EntryListRows::fill(*lb_Medication, PetEntryRows::medicationColumns(), rows);
    // After a refill the old index may belong to another medication, so none stays selected and
    // "-" cannot hit the wrong one.
    lb_Medication->setListIndex(-1);
}

// ---------------------------------------------------------------- fields

void TreatmentWindow::textEdited() {
    // A text can change without being typed: leaving the costs field rewrites it, also in a view.
    // Without this check that could enable Save in a read-only form.
    if (!tf_Diagnosis->isReadOnly())
        enableSave();
}

void TreatmentWindow::tf_Diagnosis_TextChange() {
    textEdited();
}

void TreatmentWindow::ta_Treatment_TextChange() {
    textEdited();
}

void TreatmentWindow::ta_Result_TextChange() {
    textEdited();
}

void TreatmentWindow::ta_Medication_TextChange() {
    textEdited();
}

void TreatmentWindow::ta_Note_TextChange() {
    textEdited();
}

void TreatmentWindow::tf_Costs_TextChange() {
    textEdited();
}

// Needs no read-only check like textEdited(), because ReadOnly() disables both date controls.
void TreatmentWindow::dc_TreatmentDate_ValueChanged() {
    enableSave();
}

void TreatmentWindow::dc_Reminder_ValueChanged() {
    enableSave();
}

void TreatmentWindow::tf_Costs_LostFocus() {
    // If the rewritten text differs, textChanged follows and runs tf_Costs_TextChange like typing
    // does.
    CostsField::rewrite(*tf_Costs);
}

// ---------------------------------------------------------------- Save and close

bool TreatmentWindow::save() {
    // Marks of an earlier attempt go first, so that a corrected field does not stay marked.
    ErrorProvider1->ClearAll();
    // Asked before the costs are checked but reported after them. With both wrong the user gets
    // the message about the costs first, and the one about the dates at the next Save.
    const bool refusedDates = FormChecks::datesRefused(*this);
    const std::optional<double> costs = CostsField::amount(*tf_Costs);
    // Tests whether there is an amount at all, not its value: costs of 0 are valid and pass.
    if (!costs) {
        ErrorProvider1->ShowError(tf_Costs, Strings::kError_Costs(), true);
        mServices.beep();
        mServices.message(Strings::kError_Costs());
        return false;
    }
    // A refused date would store the day shown before the typing.
    if (FormRules::report(mServices, refusedDates))
        return false;
    TreatmentStore::Treatment treatment;
    treatment.guid = mCurrentTreatmentGUID;
    // Empty after "x" or when no vet was picked; the treatment is then stored without one.
    treatment.peopleGuid = mCurrentPeopleGUID;
    treatment.petGuid = mCurrentPetGUID;
    treatment.costs = *costs;
    treatment.date = dc_TreatmentDate->SQLDate();
    treatment.reminder = dc_Reminder->Checked() ? dc_Reminder->SQLDate() : QString();
    treatment.diagnosis = tf_Diagnosis->text();
    treatment.medication = ta_Medication->Text();
    treatment.note = ta_Note->Text();
    treatment.result = ta_Result->Text();
    treatment.treatment = ta_Treatment->Text();
    TreatmentStore store(mDatabase.database());
    const bool inserting = mNew;
    // Only insert() is told separately that there is a reminder. For update() the day in
    // treatment.reminder, or its being empty, is all that is passed.
    const bool withReminder = dc_Reminder->Checked();
    return write(inserting, QStringLiteral("treatment"), [&] {
        if (inserting)
            store.insert(treatment, withReminder);
        else
            store.update(treatment);
    });
}

// Saving and closing are kept apart because pb_VetForward_Action also calls save() but closes in
// its own way. When save() fails, the dialog stays open with the edits.
void TreatmentWindow::pb_Save_Action() {
    if (!pb_Save->isEnabled())
        return;
    if (save())
        accept();
}

bool TreatmentWindow::mayClose() {
    // A treatment never saved takes its files along, whichever way it is
    // closed; its medications stay.
    return !mNew || mPanel->DeleteRecordFiles();
}

// ---------------------------------------------------------------- the vet

void TreatmentWindow::showVet(const QString& block) {
    // Changes only what is shown. The caller sets mCurrentPeopleGUID, the value that save()
    // stores, so the two must be kept in step.
    lbl_Vet->setText(block);
    pb_VetForward->setVisible(true);
    pb_VetX->setVisible(true);
    lbl_VetInfo->setVisible(true);
    pb_VetFind->setVisible(false);
}

// The counterpart of showVet(): each control shown there is hidden here and the other way round,
// so a control added to one belongs in the other too.
void TreatmentWindow::showNoVet(const QString& boxText) {
    lbl_Vet->setText(boxText);
    pb_VetFind->setVisible(true);
    pb_VetX->setVisible(false);
    pb_VetForward->setVisible(false);
    lbl_VetInfo->setVisible(false);
}

// Picks a person, reads the address and only then takes over the GUID. A cancelled pick or a
// person without a row leaves the vet, the box and Save as they were.
void TreatmentWindow::pb_VetFind_Action() {
    const QString guid = mDialogs.pickPerson(Strings::kPeople_Vet(), this);
    if (guid.isEmpty())
        return; // cancelled
    // The choice counts only with its person's row.
    const std::optional<PersonAddress> vet = DialogParts::storedRow(
        mServices, [&] { return TreatmentStore(mDatabase.database()).vet(guid); });
    if (!vet)
        return;
    mCurrentPeopleGUID = guid;
    showVet(vet->block());
    enableSave();
}

// Removes the vet from the form only; the stored treatment keeps its vet until Save writes the
// empty GUID.
void TreatmentWindow::pb_VetX_Action() {
    mCurrentPeopleGUID.clear();
    showNoVet(QString());
    enableSave();
}

void TreatmentWindow::pb_VetForward_Action() {
    if (mCurrentPeopleGUID.isEmpty())
        return;
    // An enabled Save means there are unsaved edits. Without any, the question is skipped and the
    // dialog closes directly.
    if (pb_Save->isEnabled()) {
        Services& services = mServices;
        services.beep();
        const int answer = services.alert(Services::Icon::Caution, Strings::kUnsaved_Warning(),
                                          Strings::kUnsaved_Explanation(), Strings::kSave(),
                                          Strings::kCancel(), Strings::kNoSave());
        // Action is Save and Alternate is the choice not to save; any other answer counts as
        // Cancel and keeps the dialog open.
        if (answer == Services::Action) {
            if (!save())
                return; // the edits stay, and so does the dialog
        } else if (answer == Services::Alternate) {
            // A treatment never saved takes its files along.
            if (mNew && !mPanel->DeleteRecordFiles())
                return;
        } else {
            return;
        }
    }
    // Set only when nothing can stop the closing any more, so a cancelled question or a failed
    // save leaves it empty. It is the vet now shown: one just picked is gone to even if the user
    // chose not to save.
    mGoToPeopleGUID = mCurrentPeopleGUID;
    // Closed without Cancel's clean-up: whatever had to be saved or dropped
    // is done.
    done(QDialog::Accepted);
}

// ---------------------------------------------------------------- medications

void TreatmentWindow::lb_Medication_Open(int row) {
    // The row comes from the list's signal and is checked against the present rows before its tag
    // is read.
    if (row < 0 || row >= lb_Medication->RowCount())
        return;
    const QString guid = lb_Medication->RowTag(row).toString();
    if (guid.isEmpty())
        return;
    mDialogs.editMedication(guid);
    // Read again whatever the user did, as no result of the medication dialog is looked at here.
    LoadMedication();
}

// Keeps "-" and mCurrentMedicationGUID in step with the selection: a negative index means no row,
// which disables "-" and clears the GUID.
void TreatmentWindow::lb_Medication_Change() {
    const int row = lb_Medication->ListIndex();
    if (row < 0) {
        sg_Medication->SetSegmentEnabled(1, false);
        mCurrentMedicationGUID.clear();
    } else {
        sg_Medication->SetSegmentEnabled(1, true);
        mCurrentMedicationGUID = lb_Medication->RowTag(row).toString();
    }
}

// Segment 0 is "+" and segment 1 is "-", the same numbers that sg_Medication_Pressed and
// lb_Medication_Change use.
void TreatmentWindow::sg_Medication_Open() {
    sg_Medication->SetSegmentHelp(0, Strings::kLB_PlusHelp());
    sg_Medication->SetSegmentHelp(1, Strings::kLB_MinusHelp());
}

void TreatmentWindow::sg_Medication_Pressed(int index) {
    if (index == 0) {
        // Works for an unsaved treatment too, since its GUID exists from NewTreatment on.
        mDialogs.newMedication(mCurrentPetGUID, mCurrentTreatmentGUID);
        LoadMedication();
        return;
    }
    if (index != 1)
        return;
    const int row = lb_Medication->ListIndex();
    if (row < 0)
        return;
    // Taken before the question is asked, so the answer applies to the medication that was
    // selected when "-" was pressed.
    const QString guid = lb_Medication->RowTag(row).toString();
    Services& services = mServices;
    services.beep();
    if (services.alert(Services::Icon::Caution, Strings::kDelete_Warning(), QString(),
                       Strings::kDelete(), Strings::kCancel()) != Services::Action)
        return;
    // The deletion takes effect at once and does not wait for Save, so cancelling the treatment
    // does not bring the medication back. On an error the method returns before the reload and the
    // row stays listed.
    try {
        // The medication goes with its files.
        MedicalStore(mDatabase.database()).remove(MedicalStore::Entry::Medication, guid);
    } catch (const DatabaseError& error) {
        services.writeFailed(
            WriteErrors::line(WriteErrors::Deleting, QStringLiteral("medication"), {}), error);
        return;
    }
    LoadMedication();
}
