#pragma once

// One entry of an animal's diary: its date (with the time of day), its
// author and the text. NewDiary prepares a new entry for an animal, dated
// now, with the logged-in person's full name as its author; EditDiary loads
// a stored one. Save inserts or updates the row and closes; nothing is
// checked, empty texts are stored as such. While it is open the dialog
// stands in the Windows menu under its title.
//
// The date is stored as "yyyy-MM-dd HH:mm:ss": a new entry takes the time of
// opening, an edited one keeps its time when the day is changed. A stored
// date that cannot be read opens as today and is written back unchanged
// unless the user changes the day.

#include "controls/KeptDate.h"
#include "dialogs/RecordDialog.h"

#include <QTime>

class DateControl;
class QLabel;
class QLineEdit;
class TextArea;

class DiaryWindow final : public RecordDialog {
    Q_OBJECT
    Q_DISABLE_COPY(DiaryWindow)

public:
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 400;

    DiaryWindow(Hosted<DatabaseProvider> on, Services& services);
    ~DiaryWindow() override;

    QString mCurrentPetGUID;
    QString mCurrentDiaryGUID;
    // True after NewDiary: Save inserts; false after EditDiary: Save updates.
    bool mNew = false;

    QLabel* lbl_Date = nullptr;
    QLabel* lbl_Author = nullptr;
    QLineEdit* tf_Author = nullptr;
    QLabel* lbl_Entry = nullptr;
    TextArea* ta_Entry = nullptr;
    DateControl* dc_Date = nullptr;

    void NewDiary(const QString& petGUID);
    // Loads the entry `diaryGUID`. Without such a row it says so and answers
    // false: the caller then does not show the dialog.
    bool EditDiary(const QString& diaryGUID);

    void tf_Author_TextChange();
    void ta_Entry_TextChange();
    void pb_Save_Action() override;
    void dc_Date_ValueChanged();

    // The date as Save writes it.
    QString dateText() const;

private:
    void CreateControls();

    QTime mTime;          // the time of day kept with the date
    KeptDate mStoredDate; // the date as it was stored
};
