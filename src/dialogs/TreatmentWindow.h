#pragma once

// One treatment of an animal: the day, an optional reminder day, diagnosis,
// treatment, result, a free-text medication, a note and the costs, the
// treating vet (a person of the address book) and the medications given in
// the treatment (rows of `medication` carrying its GUID), with the files
// kept with it (AttachmentPanel, section "treatment").
//
// NewTreatment prepares a new treatment under a new GUID, which its files
// and medications are stored under at once, before the treatment itself is
// saved; EditTreatment loads a stored one with its vet, medications and
// files. Save writes every field as it stands (no check but costs that read
// as an amount) and closes. Closing a treatment that was never saved, by
// Cancel or any other way, deletes its files; its medications stay.
//
// The vet: "Find vet" lets the user pick a person (the picker opens on the
// vets); "x" removes the vet; the arrow goes to the vet's page in the main
// window: after asking about unsaved edits, the dialog closes and reports the
// person in goToPeopleGUID() for its opener to show.
//
// The medications: "+" adds one through the medication dialog, "-" deletes
// the selected one with its files after a question, a double-click or
// Return/Space/Enter opens it; the list is read again afterwards.

#include "dialogs/RecordDialog.h"

class AttachmentPanel;
class DialogFactory;
class DateControl;
class PictureButton;
class QLabel;
class QLineEdit;
class SegmentedButton;
class TextArea;
class myListBox;

class TreatmentWindow final : public RecordDialog {
    Q_OBJECT
    Q_DISABLE_COPY(TreatmentWindow)

public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 554;

    // Opens the vet picker and the medication dialogs through `dialogs`.
    TreatmentWindow(Hosted<DatabaseProvider> on, Services& services, DialogFactory& dialogs);
    ~TreatmentWindow() override;

    QString mCurrentPetGUID;
    // The treatment's GUID, also the record GUID of its files and the
    // treatment of its medications.
    QString mCurrentTreatmentGUID;
    // True after NewTreatment: Save inserts, closing deletes the files;
    // false after EditTreatment: Save updates.
    bool mNew = false;
    // The treating vet; empty for none.
    QString mCurrentPeopleGUID;
    // The medication selected in lb_Medication; empty while none is.
    QString mCurrentMedicationGUID;

    QLabel* lbl_VetInfo = nullptr;
    QLabel* lbl_TreatmentDate = nullptr;
    QLabel* lbl_Diagnosis = nullptr;
    QLineEdit* tf_Diagnosis = nullptr;
    QLabel* lbl_Treatment = nullptr;
    TextArea* ta_Treatment = nullptr;
    QLabel* lbl_Result = nullptr;
    TextArea* ta_Result = nullptr;
    QLabel* lbl_Medication = nullptr;
    TextArea* ta_Medication = nullptr;
    QLabel* lbl_Note = nullptr;
    TextArea* ta_Note = nullptr;
    QLabel* lbl_Costs = nullptr;
    QLineEdit* tf_Costs = nullptr;
    DateControl* dc_TreatmentDate = nullptr;
    QLabel* lbl_Reminder = nullptr;
    DateControl* dc_Reminder = nullptr;
    QLabel* lbl_Vet = nullptr;
    PictureButton* pb_VetX = nullptr;
    myListBox* lb_Medication = nullptr;
    PictureButton* pb_VetForward = nullptr;
    QPushButton* pb_VetFind = nullptr;
    SegmentedButton* sg_Medication = nullptr;
    AttachmentPanel* mPanel = nullptr;

    // A new treatment of the animal `petGUID`, dated today.
    void NewTreatment(const QString& petGUID);
    // Loads the treatment `treatmentGUID` with its vet, medications and
    // files. Without such a row (or when it cannot be read) it says so and
    // answers false: the caller then does not show the dialog.
    bool EditTreatment(const QString& treatmentGUID);
    // View only: nothing can be changed, no medication added; Cancel closes.
    void ReadOnly();
    // Fills lb_Medication with the medications of the animal and treatment;
    // a list that cannot be read is left empty, with a message.
    void LoadMedication();

    // The person to show after the dialog closed through the vet's arrow;
    // empty after any other close.
    QString goToPeopleGUID() const { return mGoToPeopleGUID; }

    // ---- handlers
    void tf_Diagnosis_TextChange();
    void ta_Treatment_TextChange();
    void ta_Result_TextChange();
    void ta_Medication_TextChange();
    void ta_Note_TextChange();
    void tf_Costs_TextChange();
    void dc_TreatmentDate_ValueChanged();
    void dc_Reminder_ValueChanged();
    void tf_Costs_LostFocus();
    void pb_Save_Action() override;
    void pb_VetFind_Action();
    void pb_VetX_Action();
    void pb_VetForward_Action();
    void lb_Medication_Open(int row);
    void lb_Medication_Change();
    void sg_Medication_Pressed(int index);
    void sg_Medication_Open();

protected:
    bool mayClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DialogFactory& mDialogs;
    void CreateControls();
    // Writes the treatment; false (with a message) when nothing was written.
    bool save();
    // The vet block: shown with the address `block`, or the no-vet state.
    void showVet(const QString& block);
    void showNoVet(const QString& boxText);
    void textEdited();

    QString mGoToPeopleGUID;
};
