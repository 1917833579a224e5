#pragma once

// One test or examination of an animal: its day, the kind of test and the
// result, with the files kept with it (AttachmentPanel, section "test").
// NewTest prepares a new test for an animal, dated today, under a new GUID
// that its files are stored under at once; EditTest loads a stored one and
// its files. Save inserts or updates the row (nothing is checked) and
// closes.
//
// Closing a test that was never saved, by Cancel or any other way, deletes
// the files stored under its GUID; when that fails the dialog says so and
// stays open. A stored test closes without writing; files added or removed
// meanwhile stay so.
//
// The day is stored as "yyyy-MM-dd". A stored day that cannot be read opens
// as today and is written back unchanged unless the user changes it.

#include "controls/KeptDate.h"
#include "dialogs/RecordDialog.h"

class AttachmentPanel;
class DateControl;
class QLabel;
class QLineEdit;
class TextArea;

class TestWindow final : public RecordDialog {
    Q_OBJECT
    Q_DISABLE_COPY(TestWindow)

public:
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 400;

    TestWindow(Hosted<DatabaseProvider> on, Services& services);
    ~TestWindow() override;

    QString mCurrentPetGUID;
    // The test's GUID, also the record GUID of its files.
    QString mCurrentTestGUID;
    // True after NewTest: Save inserts, closing deletes the files; false
    // after EditTest: Save updates.
    bool mNew = false;

    QLabel* lbl_TestDate = nullptr;
    DateControl* dc_TestDate = nullptr;
    QLabel* lbl_Kind = nullptr;
    QLineEdit* tf_Kind = nullptr;
    QLabel* lbl_Result = nullptr;
    TextArea* ta_Result = nullptr;
    AttachmentPanel* mPanel = nullptr;

    void NewTest(const QString& petGUID);
    // Loads the test `testGUID` and its files. Without such a row it says so
    // and answers false: the caller then does not show the dialog.
    bool EditTest(const QString& testGUID);
    // View only: nothing can be changed, Cancel closes.
    void ReadOnly();

    void tf_Kind_TextChange();
    void ta_Result_TextChange();
    void pb_Save_Action() override;
    void dc_TestDate_ValueChanged();

    // The day as Save writes it.
    QString dateText() const;

protected:
    bool mayClose() override;

private:
    void CreateControls();

    KeptDate mStoredDate; // the date as it was stored
};
