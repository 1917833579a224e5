#pragma once

// One vaccination of an animal: the day it was given, the day it is due
// again (the reminder), the vaccine's name and a note, with the files kept
// with it (AttachmentPanel, section "vaccination"). NewVaccination prepares
// a new vaccination for an animal, given today, without a reminder day, under
// a new GUID that its files are stored under at once; EditVaccination loads a
// stored one and its files.
//
// Save checks the input first (Validate): both days set and a name of at
// least 3 characters (blanks count); each field that fails gets a mark, then
// one message; nothing is written. Otherwise the row is inserted or updated
// and the dialog closes. Closing a vaccination that was never saved, by
// Cancel or any other way, deletes the files stored under its GUID; when that
// fails the dialog says so and stays open.
//
// The days are stored as "yyyy-MM-dd". A stored day that cannot be read is
// written back unchanged unless the user changes it (the vaccination day
// shows today meanwhile, the reminder none).

#include "controls/KeptDate.h"
#include "dialogs/RecordDialog.h"

class AttachmentPanel;
class DateControl;
class QLabel;
class QLineEdit;
class TextArea;

class VaccinationWindow final : public RecordDialog {
    Q_OBJECT
    Q_DISABLE_COPY(VaccinationWindow)

public:
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 400;

    VaccinationWindow(Hosted<DatabaseProvider> on, Services& services);
    ~VaccinationWindow() override;

    QString mCurrentPetGUID;
    // The vaccination's GUID, also the record GUID of its files.
    QString mCurrentVaccGUID;
    // True after NewVaccination: Save inserts, closing deletes the files;
    // false after EditVaccination: Save updates.
    bool mNew = false;
    // The outcome of the last check: 0 passed, 1 failed.
    int mValidate = 0;

    QLabel* lbl_vacc_Date = nullptr;
    DateControl* dc_vacc_Date = nullptr;
    QLabel* lbl_vacc_Reminder = nullptr;
    DateControl* dc_vacc_Reminder = nullptr;
    QLabel* lbl_Vaccination = nullptr;
    QLineEdit* tf_Vaccination = nullptr;
    QLabel* lbl_vacc_Note = nullptr;
    TextArea* ta_vacc_Note = nullptr;
    AttachmentPanel* mPanel = nullptr;

    void NewVaccination(const QString& petGUID);
    // Loads the vaccination `vaccinationGUID` and its files. Without such a
    // row it says so and answers false: the caller then does not show the
    // dialog.
    bool EditVaccination(const QString& vaccinationGUID);
    // View only: nothing can be changed, Cancel closes.
    void ReadOnly();

    void tf_Vaccination_TextChange();
    void ta_vacc_Note_TextChange();
    void pb_Save_Action() override;
    void dc_vacc_Date_ValueChanged();
    void dc_vacc_Reminder_ValueChanged();

    // The input check of Save (see the top of the file).
    void Validate();

    // The days as Save writes them.
    QString dateText() const;
    QString reminderText() const;

protected:
    bool mayClose() override;

private:
    void CreateControls();

    // The dates as they were stored.
    KeptDate mStoredDate;
    KeptDate mStoredReminder;
};
