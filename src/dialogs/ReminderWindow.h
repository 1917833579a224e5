#pragma once

// A reminder about an animal or a person, for a recipient, due on a day at a
// time, with a priority and a text. NewReminder prepares a new one (today at
// 10:00:00, the person logged in as recipient), which may repeat daily,
// weekly, monthly, quarterly or yearly a number of times: Save then stores
// the whole series at once, each repetition a reminder of its own, all or
// none. EditReminder loads a stored reminder, whose day, time, text and
// priority Save changes and which Delete removes after a question.
//
// Save checks the input first (Validate): a date or a time being typed is
// read (a refused one fails, with the field's own mark), then a recipient of
// at least 3 characters, a day, and for a series a count from 0 to 1,000;
// each field that fails gets a mark (the marks of an earlier check go), then
// one message; nothing is written. The time enables no Save of its own. After a successful Save or
// Delete the dialog reports reminderChanged() (its opener reloads the due reminders) and closes.
//
// The control centre's due list opens stored reminders in one shared dialog
// (the dialog factory keeps it) that it does not wait for: it stands in front
// of the main window, its parent, and closes with it.

#include "dialogs/RecordDialog.h"

class AppCore;
class DateControl;
class DialogFactory;
class PictureButton;
class QLabel;
class QLineEdit;
class SelectablePopupMenu;
class TextArea;
class TimeControl;

class ReminderWindow final : public RecordDialog {
    Q_OBJECT
    Q_DISABLE_COPY(ReminderWindow)

public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 320;

    // The logged-in account comes from `core`, which is also the database;
    // the account picker opens through `dialogs`. With a `parent` the dialog
    // stands in front of that window.
    ReminderWindow(Hosted<AppCore> on, Services& services, DialogFactory& dialogs,
                   QWidget* parent = nullptr);
    ~ReminderWindow() override;

    // The outcome of the last check: 0 passed, 1 failed.
    int mValidate = 0;
    QString mCurrentReminderGUID;
    bool mNew = false;
    // The recipient's account; empty for none.
    QString mCurrentUserGUID;
    // What the reminder is about: the row `mCurrentTableGUID` of
    // `mCurrentTablename` ("pet", "people"), shown as `mCurrentRef`.
    QString mCurrentTableGUID;
    QString mCurrentTablename;
    QString mCurrentRef;

    QLabel* lbl_To = nullptr;
    TextArea* ta_Description = nullptr;
    QLabel* lbl_Description = nullptr;
    QLineEdit* tf_To = nullptr;
    PictureButton* pb_FindUser = nullptr;
    QPushButton* pb_Delete = nullptr;
    DateControl* dc_Date = nullptr;
    TimeControl* tc_Time = nullptr;
    QLabel* lbl_Date = nullptr;
    QLabel* lbl_Interval = nullptr;
    SelectablePopupMenu* pm_Interval = nullptr;
    QLabel* lbl_Priority = nullptr;
    SelectablePopupMenu* pm_Priority = nullptr;
    QLineEdit* tf_Count = nullptr;
    QLabel* lbl_Ref = nullptr;

    // A new reminder about the row `tableGUID` of `tablename`, shown as `ref`.
    void NewReminder(const QString& tablename, const QString& tableGUID, const QString& ref);
    // Loads the stored reminder `reminderGUID`. Without such a row (or when
    // it cannot be read) it says so and answers false: the caller then does
    // not show the dialog.
    bool EditReminder(const QString& reminderGUID);
    // The input check of Save (see the top of the file).
    void Validate();

    // The due moment as Save writes it: "yyyy-MM-dd hh:mm:ss".
    QString dateTimeText() const;

    // ---- handlers
    void ta_Description_TextChange();
    void pb_FindUser_Action();
    void pb_Save_Action() override;
    void pb_Delete_Action();
    void dc_Date_ValueChanged();
    void pm_Interval_Change();
    void pm_Priority_Change();

Q_SIGNALS:
    // A reminder was stored, changed or deleted.
    void reminderChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppCore& mCore;
    DialogFactory& mDialogs;
    void CreateControls();
    void showRecipient();

    bool mOpened = false;
};
