#pragma once

// One medication of an animal: the day it starts, the day it ends or the
// long-term flag (a medication without end, stored with the end day
// 2067-08-16), the medicine, its dosage, a note and the costs, with the files
// kept with it (AttachmentPanel, section "medication"). NewMedication
// prepares a new medication for an animal, optionally belonging to a
// treatment, starting and ending today, under a new GUID that its files are
// stored under at once; EditMedication loads a stored one and its files.
//
// Save checks the input first (Validate): both days set, a medicine and a
// dosage of at least 3 characters each (blanks count), and costs that read as
// an amount; each field that fails gets a mark (the marks of an earlier
// check go), then one message; nothing is written. Otherwise the row is
// inserted or updated and the dialog closes. Closing a medication that was
// never saved, by Cancel or any other way, deletes the files stored under its
// GUID; when that fails the dialog says so and stays open.

#include "dialogs/RecordDialog.h"

class AttachmentPanel;
class DateControl;
class QCheckBox;
class QLabel;
class QLineEdit;
class TextArea;

class MedicationWindow final : public RecordDialog {
    Q_OBJECT
    Q_DISABLE_COPY(MedicationWindow)

public:
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 400;

    MedicationWindow(Hosted<DatabaseProvider> on, Services& services);
    ~MedicationWindow() override;

    // The animal and treatment of a new medication (NewMedication only).
    QString mCurrentPetGUID;
    // The medication's GUID, also the record GUID of its files.
    QString mCurrentMedicationGUID;
    // True after NewMedication: Save inserts, closing deletes the files;
    // false after EditMedication: Save updates.
    bool mNew = false;
    QString mCurrentTreatmentGUID;
    // The outcome of the last check: 0 passed, 1 failed.
    int mValidate = 0;

    QLabel* lbl_DateStart = nullptr;
    QLabel* lb_Medication = nullptr; // the medicine's label
    QLineEdit* tf_Medication = nullptr;
    QLabel* lbl_Note = nullptr;
    TextArea* ta_Note = nullptr;
    DateControl* dc_DateStart = nullptr;
    DateControl* dc_DateEnd = nullptr;
    QLabel* lbl_DateEnd = nullptr;
    TextArea* ta_Dosage = nullptr;
    QLabel* lbl_Dosage = nullptr;
    QLineEdit* tf_Costs = nullptr;
    QLabel* lbl_Costs = nullptr;
    QCheckBox* cb_Permanent = nullptr;
    AttachmentPanel* mPanel = nullptr;

    // A new medication of the animal `petGUID`, belonging to the treatment
    // `treatmentGUID` (empty: to none).
    void NewMedication(const QString& petGUID, const QString& treatmentGUID);
    // Loads the medication `medicationGUID` and its files. Without such a
    // row (or when it cannot be read) it says so and answers false: the
    // caller then does not show the dialog.
    bool EditMedication(const QString& medicationGUID);

    void tf_Medication_TextChange();
    void ta_Note_TextChange();
    void ta_Dosage_TextChange();
    void tf_Costs_TextChange();
    void tf_Costs_LostFocus();
    void dc_DateStart_ValueChanged();
    void dc_DateEnd_ValueChanged();
    void cb_Permanent_Action();
    void pb_Save_Action() override;

    // The input check of Save (see the top of the file).
    void Validate();

protected:
    bool mayClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
};
