/*
 * Shows one medication record in a form and stores it. After construction the caller runs either
 * NewMedication or EditMedication, which set mNew and the GUID that the file panel, saving and
 * closing all depend on. Changes to the fields call enableSave; pb_Save_Action then validates,
 * gathers the fields into one row and inserts or updates it according to mNew. The long-term check
 * box works through the end date: ticking it puts a fixed day into the hidden end field, so the
 * row carries no separate flag.
 */
#include "dialogs/MedicationWindow.h"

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
#include "db/Database.h"
#include "db/MedicationStore.h"
#include "db/PetEntryRows.h"
#include "dialogs/AttachmentPanel.h"
#include "dialogs/CostsField.h"
#include "dialogs/DialogParts.h"
#include "text/strings/AnimalIdentityStrings.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/MedicationStrings.h"
#include "text/strings/TreatmentStrings.h"
#include "text/strings/UsersStrings.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace FormAnchors;
using RecordPageParts::dateControl;

namespace {

// The store's text must be a plain yyyy-MM-dd day: unlike the start date in EditMedication it is
// not cut to ten characters first, and anything longer would give an invalid date.
QDate longTermEnd() {
    return QDate::fromString(MedicationStore::longTermEnd(), QStringLiteral("yyyy-MM-dd"));
}

} // namespace

MedicationWindow::MedicationWindow(Hosted<DatabaseProvider> on, Services& services)
    : RecordDialog(on, services, "MedicationWindow", Strings::kMedication(), {kWidth, kHeight},
                   kWidth + AttachmentPanel::kWidth, FrameButtons::Close) {
    // Comes before the panel is used below, since it creates mPanel.
    CreateControls();
    // Event_Open: the dialog stands in the Windows menu while it is open, and
    // its file list takes dropped files of every kind.
    enterWindowsMenu();
    mPanel->Event_Open();
}

MedicationWindow::~MedicationWindow() = default;

// Places everything in coordinates of the 600 by 400 design. No control here is anchored to the
// right, so a wider window does not stretch the fields.
void MedicationWindow::CreateControls() {
    QWidget* area = content();
    FormLayout& form = this->form();

    lbl_DateStart = DialogParts::label(area, "lbl_DateStart", Strings::kStart_Date());
    form.place(lbl_DateStart, 20, 20, 100, 20, L | T, 0, NoTabStop);
    lb_Medication = DialogParts::label(area, "lb_Medication", Strings::kPet_Medication());
    form.place(lb_Medication, 20, 85, 100, 20, L | T, 0, NoTabStop);
    tf_Medication = DialogParts::textField(area, "tf_Medication", Strings::kMedication_Help());
    form.place(tf_Medication, 132, 84, 448, 22, L | T, 4);
    lbl_Note = DialogParts::label(area, "lbl_Note", Strings::kMedication_Note());
    form.place(lbl_Note, 20, 242, 100, 20, L | B, 0, NoTabStop);
    ta_Note = textArea("ta_Note", Strings::kMedication_NoteHelp());
    form.place(ta_Note, 132, 241, 448, 73, L | B, 6);
    // Save and Cancel belong to RecordDialog and are only positioned here.
    form.place(pb_Save, 500, 360, 80, 20, L | B, 10);
    form.place(pb_Cancel, 400, 360, 88, 20, L | B, 9);

    // The start is always set; the end may be empty until a day is given.
    dc_DateStart =
        dateControl(mServices, area, "dc_DateStart", Strings::kMedication_DateStartHelp());
    dc_DateStart->SetEmptyDates(false);
    dc_DateStart->SetInitialDate(-1, 0, 0);
    form.place(dc_DateStart, 132, 20, 124, 23, L | T, 1);
    dc_DateEnd = dateControl(mServices, area, "dc_DateEnd", Strings::kMedication_DateEndHelp());
    dc_DateEnd->SetEmptyDates(true);
    dc_DateEnd->SetNoDate();
    form.place(dc_DateEnd, 132, 52, 124, 23, L | T, 3);
    lbl_DateEnd = DialogParts::label(area, "lbl_DateEnd", Strings::kEnd_Date());
    form.place(lbl_DateEnd, 20, 52, 100, 20, L | T, 0, NoTabStop);
    ta_Dosage = textArea("ta_Dosage", Strings::kMedication_DosageHelp());
    // Anchored at top and bottom, the dosage takes the height that a taller window gains: the rows
    // above it hold to the top edge, those below it to the bottom edge.
    form.place(ta_Dosage, 132, 118, 448, 112, L | T | B, 5);
    lbl_Dosage = DialogParts::label(area, "lbl_Dosage", Strings::kMedication_Dosage());
    form.place(lbl_Dosage, 20, 118, 100, 20, L | T, 0, NoTabStop);
    tf_Costs = DialogParts::textField(area, "tf_Costs", Strings::kMedication_CostsHelp());
    tf_Costs->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Zero in the user's own form ("0.00", "0,00").
    tf_Costs->setText(CostsField::text(0));
    form.place(tf_Costs, 132, 326, 88, 22, L | B, 7);
    lbl_Costs = DialogParts::label(area, "lbl_Costs", Strings::kMedication_Costs());
    form.place(lbl_Costs, 20, 326, 100, 20, L | B, 0, NoTabStop);
    cb_Permanent = new QCheckBox(Strings::kMedication_Permanent(), area);
    cb_Permanent->setObjectName(QStringLiteral("cb_Permanent"));
    cb_Permanent->setToolTip(Strings::kMedication_PermanentHelp());
    form.place(cb_Permanent, 268, 20, 160, 20, L | T, 2);

    AttachmentPanel::Host host;
    host.window = this;
    // Passed as a function because the panel is built before NewMedication or EditMedication sets
    // the GUID; a copy taken now would stay empty.
    host.recordGuid = [this] { return mCurrentMedicationGUID; };
    host.section = QStringLiteral("medication");
    host.caption = Strings::kFile_Attachment();
    host.help = Strings::kFile_AttachmentHelp();
    // The panel's tab positions 8, 11 and 12 fill the gaps in the form's own order, which uses 1
    // to 7, 9 and 10. A new control needs a number that fits both.
    host.checkBoxTab = 8;
    host.listTab = 11;
    host.buttonTab = 12;
    mPanel = new AttachmentPanel(host, mDatabase, mServices);
    keepTextsWhole();

    // Connected after the starting values are set, so the zero written into the costs field above
    // does not count as a change.
    Guard::connect(tf_Medication, &QLineEdit::textChanged, this,
                   &MedicationWindow::tf_Medication_TextChange);
    Guard::connect(ta_Note, &TextArea::TextChange, this, &MedicationWindow::ta_Note_TextChange);
    Guard::connect(dc_DateStart, &DateControl::ValueChanged, this,
                   &MedicationWindow::dc_DateStart_ValueChanged);
    Guard::connect(dc_DateEnd, &DateControl::ValueChanged, this,
                   &MedicationWindow::dc_DateEnd_ValueChanged);
    typingEnablesSave({dc_DateStart, dc_DateEnd});
    Guard::connect(ta_Dosage, &TextArea::TextChange, this, &MedicationWindow::ta_Dosage_TextChange);
    Guard::connect(tf_Costs, &QLineEdit::textChanged, this, &MedicationWindow::tf_Costs_TextChange);
    // Lets eventFilter see the focus leave the field. The editingFinished signal would also fire
    // on Return.
    tf_Costs->installEventFilter(this);
    // The clicked signal comes from the user's action and not from setChecked, so EditMedication
    // can set the box without running cb_Permanent_Action, which would replace the end date.
    Guard::connect(cb_Permanent, &QCheckBox::clicked, this, &MedicationWindow::cb_Permanent_Action);
}

bool MedicationWindow::eventFilter(QObject* watched, QEvent* event) {
    Guard::run([&] {
        if (watched == tf_Costs && event->type() == QEvent::FocusOut)
            tf_Costs_LostFocus();
    });
    // The event is passed on after the costs are rewritten, so the line edit still handles its own
    // loss of focus.
    return RecordDialog::eventFilter(watched, event);
}

void MedicationWindow::NewMedication(const QString& petGUID, const QString& treatmentGUID) {
    mCurrentPetGUID = petGUID;
    mCurrentTreatmentGUID = treatmentGUID;
    const QDate today = mServices.today();
    dc_DateStart->SetDate(today);
    dc_DateEnd->SetDate(today);
    tf_Medication->setFocus();
    mNew = true;
    // Before anything is stored: files attached now already carry it.
    mCurrentMedicationGUID = Guid::make();
    saveDisabledLast();
}

bool MedicationWindow::EditMedication(const QString& medicationGUID) {
    // The row is read before any control is touched, so a failed load leaves the form and the GUID
    // as they were.
    const std::optional<MedicationStore::Medication> row = DialogParts::storedRow(
        mServices, [&] { return MedicationStore(mDatabase.database()).get(medicationGUID); });
    if (!row)
        return false;
    const QDate start = QDate::fromString(row->dateStart.left(10), QStringLiteral("yyyy-MM-dd"));
    // An unreadable start is replaced by today, because this field takes no empty date; a later
    // save then stores that day.
    dc_DateStart->SetDate(start.isValid() ? start : mServices.today());
    dc_DateEnd->SetSQLDate(row->dateEnd);
    tf_Medication->setText(row->medication);
    ta_Dosage->SetText(row->dosage);
    ta_Note->SetText(row->note);
    tf_Costs->setText(CostsField::text(row->costs));
    mCurrentMedicationGUID = row->guid;
    const bool longTerm = PetEntryRows::isLongTerm(row->dateEnd);
    // Hidden, the end field still holds the long-term day set above, so saving other changes keeps
    // the medication long-term.
    dc_DateEnd->setVisible(!longTerm);
    cb_Permanent->setChecked(longTerm);
    mNew = false;
    // Needs the GUID assigned above, by which the panel finds the record's files.
    mPanel->LoadFiles();
    // Stays after the last setText: filling the fields runs their change handlers, which call
    // enableSave although the user has typed nothing.
    saveDisabledLast();
    return true;
}

void MedicationWindow::tf_Medication_TextChange() {
    enableSave();
}

void MedicationWindow::ta_Note_TextChange() {
    enableSave();
}

void MedicationWindow::ta_Dosage_TextChange() {
    enableSave();
}

void MedicationWindow::tf_Costs_TextChange() {
    enableSave();
}

void MedicationWindow::dc_DateStart_ValueChanged() {
    enableSave();
}

void MedicationWindow::dc_DateEnd_ValueChanged() {
    enableSave();
}

// Runs on leaving the field and not on each keystroke, so the text does not change under the
// cursor while an amount is being typed.
void MedicationWindow::tf_Costs_LostFocus() {
    CostsField::rewrite(*tf_Costs);
}

// Moves the end field between a chosen day and the long-term day. In a new medication, ticking
// sets 2067-08-16 and hides the field; unticking shows it again with today's date, even if another
// day had been chosen before the tick.
void MedicationWindow::cb_Permanent_Action() {
    if (cb_Permanent->isChecked()) {
        dc_DateEnd->SetDate(longTermEnd());
        dc_DateEnd->setVisible(false);
        return;
    }
    if (mNew) {
        dc_DateEnd->SetDate(mServices.today());
    } else {
        // Back to the end day that is stored, not one seen in between.
        // A failed read or a row gone is said once; the end stays as shown.
        const std::optional<QString> stored = DialogParts::storedRow(mServices, [&] {
            return MedicationStore(mDatabase.database()).dateEnd(mCurrentMedicationGUID);
        });
        if (stored)
            dc_DateEnd->SetSQLDate(*stored);
    }
    dc_DateEnd->setVisible(true);
}

void MedicationWindow::Validate() {
    // Each check starts afresh: a field that passes now loses its old mark.
    ErrorProvider1->ClearAll();
    // A date still being typed is read (or refused) first.
    const bool refusedDates = FormChecks::datesRefused(*this);
    using FormRules::fewerCharacters;
    // The conditions are evaluated while this table is built, so they see the dates as
    // datesRefused left them. With the limit of 3, "ab" fails and "a b" passes. A result of 0 lets
    // pb_Save_Action go on.
    mValidate = FormChecks::check(
        mServices, *ErrorProvider1,
        {
            {dc_DateStart, !dc_DateStart->Checked(), Strings::kError_MedicationDateStart()},
            // Also for a long-term medication: its hidden end holds the
            // long-term day.
            {dc_DateEnd, !dc_DateEnd->Checked(), Strings::kError_MedicationDateEnd()},
            // Characters as typed: blanks count, nothing is trimmed.
            {tf_Medication, fewerCharacters(tf_Medication->text(), 3),
             Strings::kError_Medication()},
            {ta_Dosage, fewerCharacters(ta_Dosage->Text(), 3), Strings::kError_MedicationDosage()},
            {tf_Costs, !CostsField::amount(*tf_Costs), Strings::kError_Costs()},
        },
        FormChecks::Skip::Nothing, refusedDates);
}

void MedicationWindow::pb_Save_Action() {
    // The method is public and can be called without a click, so the button's state is checked
    // here as well.
    if (!pb_Save->isEnabled())
        return;
    Validate();
    if (mValidate != 0) {
        mServices.beep();
        return;
    }
    MedicationStore::Medication medication;
    medication.guid = mCurrentMedicationGUID;
    medication.petGuid = mCurrentPetGUID;
    medication.treatmentGuid = mCurrentTreatmentGUID;
    // Validate has already turned away costs that do not read as an amount; the 0 only gives the
    // empty optional a value.
    medication.costs = CostsField::amount(*tf_Costs).value_or(0);
    medication.dateStart = dc_DateStart->SQLDate();
    // A long-term medication needs no case of its own: the hidden field supplies its day.
    medication.dateEnd = dc_DateEnd->SQLDate();
    medication.dosage = ta_Dosage->Text();
    medication.medication = tf_Medication->text();
    medication.note = ta_Note->Text();
    MedicationStore store(mDatabase.database());
    // Read once, so the flag handed to write and the statement run inside it agree.
    const bool inserting = mNew;
    // On failure the method returns before accept, and the dialog stays open with the input still
    // in its fields.
    if (!write(inserting, QStringLiteral("medication"), [&] {
            if (inserting)
                store.insert(medication);
            else
                store.update(medication);
        }))
        return;
    accept();
}

// For a stored medication the first test already answers true, so DeleteRecordFiles is not called
// and its files stay. For a new one the deletion's result decides whether the dialog may close.
bool MedicationWindow::mayClose() {
    // A medication never saved takes its files along, whichever way it is
    // closed.
    return !mNew || mPanel->DeleteRecordFiles();
}
