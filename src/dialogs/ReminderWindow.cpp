/*
 * Handles a new and a stored reminder with the same controls. CreateControls builds and connects
 * them, then NewReminder or EditReminder fills them and sets mNew and the mCurrent fields before
 * the dialog is shown. mNew steers the rest: whether the count field can appear, whether Validate
 * looks at it, and whether Save inserts a series or updates one row. Save and Delete both end by
 * emitting reminderChanged() and then accepting, and a refused write reaches neither step.
 */
#include "dialogs/ReminderWindow.h"

#include "app/AppCore.h"
#include "app/ReminderSeries.h"
#include "app/widgets/Pictures.h"
#include "app/widgets/SelectablePopupMenu.h"
#include "base/Guard.h"
#include "base/Services.h"
#include "controls/DateControl.h"
#include "controls/ErrorProvider.h"
#include "controls/FormChecks.h"
#include "controls/FormLayout.h"
#include "controls/PictureButton.h"
#include "controls/RecordPageParts.h"
#include "controls/TextArea.h"
#include "controls/TimeControl.h"
#include "db/Database.h"
#include "db/ReminderStore.h"
#include "db/WriteErrors.h"
#include "dialogs/DialogFactory.h"
#include "dialogs/DialogParts.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/RemindersStrings.h"
#include "text/strings/SuppliedStrings.h"
#include "text/strings/UsersStrings.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

using namespace FormAnchors;

namespace {

// "Normal", the fourth row of the priorities in every language.
constexpr int kNormalPriority = 3;

} // namespace

// The one AppCore in `on` serves twice: the base class takes it as the database, and mCore keeps
// it for the logged-in account that NewReminder reads.
ReminderWindow::ReminderWindow(Hosted<AppCore> on, Services& services, DialogFactory& dialogs,
                               QWidget* parent)
    : RecordDialog({on.source, on.host}, services, "ReminderWindow", Strings::kReminder(),
                   {kWidth, kHeight}, 32000, FrameButtons::CloseMinimizeZoom, parent),
      mCore(on.source), mDialogs(dialogs) {
    CreateControls();
}

ReminderWindow::~ReminderWindow() = default;

// Coordinates belong to the designed area of 480 x 320, and the anchors say which edges a control
// follows when the dialog grows. Save, for example, ends at 381 + 80 = 461 and, anchored right and
// bottom, keeps those 19 units to the right edge. The number after the anchors is the tab
// position, from 1 (recipient) to 10 (Save); it does not follow the order in which the controls
// are made here.
void ReminderWindow::CreateControls() {
    QWidget* area = content();
    FormLayout& form = this->form();

    lbl_To = DialogParts::label(area, "lbl_To", Strings::kReminder_To());
    form.place(lbl_To, 20, 20, 80, 20, None, 0, NoTabStop);
    ta_Description = textArea("ta_Description", Strings::kReminder_DescriptionHelp());
    form.place(ta_Description, 113, 148, 348, 122, L | T | R | B, 7);
    lbl_Description = DialogParts::label(area, "lbl_Description", Strings::kReminder_Description());
    form.place(lbl_Description, 21, 148, 80, 20, None, 0, NoTabStop);
    tf_To = DialogParts::textField(area, "tf_To", Strings::kReminder_ToHelp());
    form.place(tf_To, 112, 19, 210, 22, L | T, 1);
    pb_FindUser = RecordPageParts::pictureButton(area, "pb_FindUser", QString(),
                                                 Strings::kReminder_UserFindHelp());
    pb_FindUser->SetIcon(Pictures::UserFindImage());
    // Without focus of its own, a click on the button leaves the keyboard focus in the field that
    // had it.
    pb_FindUser->setFocusPolicy(Qt::NoFocus);
    form.place(pb_FindUser, 428, 20, 32, 32, T | R, 0, NoTabStop);
    // Stays hidden and disabled until NewReminder turns it on. The recipient is chosen only for a
    // new reminder, since the update in Save does not write it.
    pb_FindUser->setVisible(false);
    pb_FindUser->setEnabled(false);
    form.place(pb_Save, 381, 282, 80, 20, R | B, 10);
    // A fresh dialog may save; NewReminder disables it until a change.
    pb_Save->setEnabled(true);
    pb_Delete = DialogParts::button(area, "pb_Delete", Strings::kDelete(), Strings::kDeleteHelp());
    form.place(pb_Delete, 112, 282, 80, 20, L | B, 8);
    pb_Delete->setVisible(false);
    dc_Date = new DateControl(mServices, area);
    dc_Date->setObjectName(QStringLiteral("dc_Date"));
    dc_Date->setToolTip(Strings::kReminder_DateHelp());
    dc_Date->SetEmptyDates(false);
    dc_Date->SetInitialDate(-1, 0, 0);
    form.place(dc_Date, 112, 51, 115, 23, L | T, 2);
    tc_Time = new TimeControl(mServices, area);
    tc_Time->setObjectName(QStringLiteral("tc_Time"));
    tc_Time->setToolTip(Strings::kReminder_TimeHelp());
    tc_Time->SetShowSeconds(true);
    tc_Time->SetTime(10, 0, 0);
    // No handler watches the time: typed or stepped, it enables nothing.
    form.place(tc_Time, 239, 51, 100, 23, L | T, 3);
    lbl_Date = DialogParts::label(area, "lbl_Date", Strings::kReminder_Datetime());
    form.place(lbl_Date, 20, 52, 80, 20, None, 0, NoTabStop);
    form.place(pb_Cancel, 281, 282, 88, 20, R | B, 9);
    lbl_Interval = DialogParts::label(area, "lbl_Interval", Strings::kReminder_Interval());
    form.place(lbl_Interval, 20, 84, 80, 20, L | T, 0, NoTabStop);
    pm_Interval = RecordPageParts::popup(area, "pm_Interval", Strings::kReminder_IntervalHelp(),
                                         Strings::kList_Interval(), false);
    form.place(pm_Interval, 112, 84, 210, 20, L | T, 4);
    lbl_Priority = DialogParts::label(area, "lbl_Priority", Strings::kReminder_Priority());
    form.place(lbl_Priority, 20, 116, 80, 20, L | T, 0, NoTabStop);
    pm_Priority = RecordPageParts::popup(area, "pm_Priority", Strings::kReminder_PriorityHelp(),
                                         Strings::kList_Priority(), false);
    // Set before the Change signal is connected further down, so this choice runs no handler.
    pm_Priority->setListIndex(kNormalPriority);
    form.place(pm_Priority, 112, 116, 210, 20, L | T, 6);
    tf_Count = DialogParts::textField(area, "tf_Count", Strings::kReminder_CountHelp());
    tf_Count->setText(QStringLiteral("0"));
    tf_Count->setPlaceholderText(QStringLiteral("0"));
    tf_Count->setAlignment(Qt::AlignCenter);
    form.place(tf_Count, 334, 83, 32, 22, L | T, 5);
    // Appears only when a repetition is chosen for a new reminder (see pm_Interval_Change).
    tf_Count->setVisible(false);
    lbl_Ref = DialogParts::label(area, "lbl_Ref", QString(), Qt::AlignRight | Qt::AlignTop);
    lbl_Ref->setWordWrap(true);
    QFont small = lbl_Ref->font();
    // Scales the label's own font, so the text follows the platform's size: 10 points become 8.5.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    lbl_Ref->setFont(small);
    lbl_Ref->setStyleSheet(QStringLiteral("color: rgb(121, 121, 121);"));
    form.place(lbl_Ref, 20, 180, 80, 90, L | T, 0, NoTabStop);
    keepTextsWhole();

    // The connections come after the starting values are set, so building the dialog does not run
    // the change handlers.
    Guard::connect(ta_Description, &TextArea::TextChange, this,
                   &ReminderWindow::ta_Description_TextChange);
    Guard::connect(pb_FindUser, &PictureButton::Action, this, &ReminderWindow::pb_FindUser_Action);
    Guard::connect(pb_Delete, &QPushButton::clicked, this, &ReminderWindow::pb_Delete_Action);
    Guard::connect(dc_Date, &DateControl::ValueChanged, this,
                   &ReminderWindow::dc_Date_ValueChanged);
    // A date being typed enables Save; its mark goes only with a new date.
    typingEnablesSave({dc_Date});
    Guard::connect(pm_Interval, &SelectablePopupMenu::Change, this,
                   &ReminderWindow::pm_Interval_Change);
    Guard::connect(pm_Priority, &SelectablePopupMenu::Change, this,
                   &ReminderWindow::pm_Priority_Change);
}

// Qt sends a show event each time the dialog appears, and the shared dialog can appear many times.
// mOpened limits the centring and the focus to the first time, so a later showing does not undo
// where the user moved the window.
void ReminderWindow::showEvent(QShowEvent* event) {
    Guard::run([&] {
        RecordDialog::showEvent(event);
        if (mOpened)
            return;
        mOpened = true;
        // Event_Open: centred on the screen, the focus on the day.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            // The frame includes the title bar, and move() positions the frame, so both must be
            // measured with it. On an available area 1920 wide, a frame 480 wide starts 720 from
            // its left edge.
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
        dc_Date->setFocus();
    });
}

// ---------------------------------------------------------------- opening

void ReminderWindow::showRecipient() {
    // Stays without a value when there is no recipient, when the store finds no name, or when
    // reading fails (after the message). In each case the text falls back to userFullName(); only
    // the text does, mCurrentUserGUID is left alone.
    std::optional<QString> name;
    if (!mCurrentUserGUID.isEmpty()) {
        try {
            name = ReminderStore(mDatabase.database()).userName(mCurrentUserGUID);
        } catch (const DatabaseError& error) {
            mServices.message(error.message());
        }
    }
    tf_To->setText(name ? *name : mServices.userFullName());
}

// Sets only the recipient, the subject and the reference text. Day, time, interval, count and
// priority are those CreateControls gave, so this expects a freshly made dialog, not one that has
// shown a stored reminder.
void ReminderWindow::NewReminder(const QString& tablename, const QString& tableGUID,
                                 const QString& ref) {
    pb_FindUser->setVisible(true);
    pb_FindUser->setEnabled(true);
    mCurrentUserGUID = mCore.mUserGUID;
    mCurrentTablename = tablename;
    mCurrentTableGUID = tableGUID;
    mCurrentRef = ref;
    lbl_Ref->setText(ref);
    showRecipient();
    mNew = true;
    saveDisabledLast();
}

// The row is read before anything is touched: when it fails, the dialog still holds the reminder
// it had, with matching fields and identifiers.
bool ReminderWindow::EditReminder(const QString& reminderGUID) {
    const std::optional<ReminderStore::Reminder> row = DialogParts::storedRow(
        mServices, [&] { return ReminderStore(mDatabase.database()).get(reminderGUID); });
    if (!row)
        return false;
    // Marks of an earlier reminder do not belong to this one.
    ErrorProvider1->ClearAll();
    // Must be set before the interval is selected below, because pm_Interval_Change reads it to
    // decide whether the count field shows.
    mNew = false;
    mCurrentReminderGUID = row->guid;
    mCurrentUserGUID = row->userGuid;
    mCurrentRef = row->ref;
    ta_Description->SetText(row->description);
    const ReminderSeries::Moment moment = ReminderSeries::readDateTime(row->datetime);
    // A stored moment without a readable day shows today instead, and Save then writes the day
    // shown.
    dc_Date->SetDate(moment.day.isValid() ? moment.day : mServices.today());
    tc_Time->SetTime(moment.hours, moment.minutes, moment.seconds);
    // A stored reminder's repetition is not changed: shown, never written.
    pm_Interval->SelectValueOrKeep(row->interval);
    pm_Interval->setEnabled(false);
    // A stored priority the rows lack (another language's) stays as it is
    // unless the user picks another.
    pm_Priority->SelectValueOrKeep(row->priority);
    lbl_Ref->setText(row->ref);
    mCurrentTablename = row->tabname;
    mCurrentTableGUID = row->tabGuid;
    showRecipient();
    pb_Delete->setVisible(true);
    pb_FindUser->setVisible(false);
    tf_Count->setVisible(false);
    // Unlike a new reminder, a stored one can be saved at once. This also restores the button when
    // the shared dialog is loaded again.
    pb_Save->setEnabled(true);
    return true;
}

// ---------------------------------------------------------------- check and save

void ReminderWindow::Validate() {
    // Each check starts afresh: a field that passes now loses its old mark.
    ErrorProvider1->ClearAll();
    // A date still being typed is read (or refused) first.
    const bool refusedDates = FormChecks::datesRefused(*this);
    // Each row gives a field, the condition under which it fails, and its message. A recipient
    // "Al" fails with 2 characters, "Ann" passes with 3. The count matters only for a new reminder
    // with an interval, the same condition that makes its field visible, so a hidden field cannot
    // block Save. refusedDates is worked out beforehand because reading a typed date can change
    // what the date field answers here.
    mValidate = FormChecks::check(
        mServices, *ErrorProvider1,
        {
            {tf_To, FormRules::fewerCharacters(tf_To->text(), 3), Strings::kError_MessageTo()},
            {dc_Date, !dc_Date->Checked(), Strings::kError_ReminderDate()},
            {tf_Count,
             mNew && !pm_Interval->Text().isEmpty() && !ReminderSeries::readCount(tf_Count->text()),
             Strings::kError_ReminderCount()},
        },
        FormChecks::Skip::Nothing, refusedDates);
}

// Serves the update of a stored reminder; a new one hands the same day and time to
// ReminderSeries::dateTimes, which works out the moments of the whole series.
QString ReminderWindow::dateTimeText() const {
    return ReminderSeries::dateTimeText(dc_Date->DateValue(), tc_Time->Hours(), tc_Time->Minutes(),
                                        tc_Time->Seconds());
}

void ReminderWindow::pb_Save_Action() {
    // The method is public and can be called without a click, so the button's state is checked
    // here too.
    if (!pb_Save->isEnabled())
        return;
    Validate();
    if (mValidate != 0) {
        mServices.beep();
        return;
    }
    ReminderStore store(mDatabase.database());
    if (!mNew) {
        // Only the moment, the text and the priority are passed on; recipient, interval and
        // reference stay as stored.
        if (!write(false, QStringLiteral("reminder"), [&] {
                store.update(mCurrentReminderGUID, dateTimeText(), ta_Description->Text(),
                             pm_Priority->Text());
            }))
            return;
    } else {
        const QString interval = pm_Interval->Text();
        // Without an interval the count is 0 whatever the hidden field still holds, for example
        // after the user picked an interval, typed 5 and went back to the empty entry. With an
        // interval, Validate has already refused an unreadable count, so the fallback to 0 is not
        // reached from there.
        const int count =
            interval.isEmpty() ? 0 : ReminderSeries::readCount(tf_Count->text()).value_or(0);
        const QStringList moments =
            ReminderSeries::dateTimes(interval, count, dc_Date->DateValue(), tc_Time->Hours(),
                                      tc_Time->Minutes(), tc_Time->Seconds());
        // Holds what all reminders of the series share. The due moments travel separately in
        // `moments`, so the datetime is left unset here.
        ReminderStore::Reminder values;
        values.description = ta_Description->Text();
        values.interval = interval;
        values.priority = pm_Priority->Text();
        values.ref = mCurrentRef;
        values.tabname = mCurrentTablename;
        values.tabGuid = mCurrentTableGUID;
        values.userGuid = mCurrentUserGUID;
        // The whole series or nothing: a retry stores it once.
        if (!write(true, QStringLiteral("reminder"), [&] { store.insertSeries(values, moments); }))
            return;
    }
    // Reached only after a successful write. accept() does not pass through reject(), so
    // mayClose() is not asked.
    Q_EMIT reminderChanged();
    accept();
}

// ---------------------------------------------------------------- recipient, delete

void ReminderWindow::pb_FindUser_Action() {
    const QString guid = mDialogs.pickUser(this);
    if (guid.isEmpty())
        return; // cancelled
    mCurrentUserGUID = guid;
    std::optional<QString> name;
    try {
        name = ReminderStore(mDatabase.database()).userName(guid);
    } catch (const DatabaseError& error) {
        mServices.message(error.message());
    }
    if (name)
        tf_To->setText(*name);
    // A recipient is there now.
    ErrorProvider1->Clear(tf_To);
    // No change handler is connected to tf_To, so setting its text enables nothing and the pick
    // has to do it.
    enableSave();
}

void ReminderWindow::pb_Delete_Action() {
    // A new reminder has no stored row yet, so there is nothing to remove.
    if (mCurrentReminderGUID.isEmpty())
        return;
    mServices.beep();
    // Only the Delete button answers Action; with another answer the reminder and the dialog stay
    // as they are.
    if (mServices.alert(Services::Icon::Caution, Strings::kDelete_Warning(), QString(),
                        Strings::kDelete(), Strings::kCancel()) != Services::Action)
        return;
    try {
        ReminderStore(mDatabase.database()).remove(mCurrentReminderGUID);
    } catch (const DatabaseError& error) {
        // The base class's write() words its messages for inserts and updates only, so a refused
        // delete is reported here. The dialog stays open.
        mServices.writeFailed(
            WriteErrors::line(WriteErrors::DeletingFrom, QStringLiteral("reminder"), {}), error);
        return;
    }
    Q_EMIT reminderChanged();
    accept();
}

// ---------------------------------------------------------------- changes

void ReminderWindow::ta_Description_TextChange() {
    enableSave();
}

void ReminderWindow::dc_Date_ValueChanged() {
    // Only the date's mark goes; those of other fields wait for the next Validate.
    ErrorProvider1->Clear(dc_Date);
    enableSave();
}

void ReminderWindow::pm_Interval_Change() {
    // The same condition guards the count check in Validate. Change both together, or a hidden
    // field could fail the check or a visible one go unchecked.
    tf_Count->setVisible(mNew && !pm_Interval->Text().isEmpty());
    enableSave();
}

void ReminderWindow::pm_Priority_Change() {
    enableSave();
}
