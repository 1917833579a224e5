/*
 * Edits one diary entry in a form that is built once by the constructor and then filled by either
 * NewDiary or EditDiary. Both leave behind the entry's two keys, the kept time of day, the kept
 * date text and mNew, and pb_Save_Action builds the row from these and from the fields. Filling a
 * field can raise the same change handlers as typing, and those enable Save, so both fillers call
 * saveDisabledLast as their final step. One of them has to run before Save, since the keys are set
 * nowhere else.
 */
#include "dialogs/DiaryWindow.h"

#include "app/AppCore.h"
#include "base/Guard.h"
#include "base/Guid.h"
#include "base/Services.h"
#include "controls/DateControl.h"
#include "controls/FormChecks.h"
#include "controls/FormLayout.h"
#include "controls/TextArea.h"
#include "db/DiaryStore.h"
#include "dialogs/DialogParts.h"
#include "text/strings/DiaryStrings.h"
#include "text/strings/PagesStrings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace FormAnchors;

namespace {

// Used for both reading and writing, so a date written by dateText is read back by EditDiary with
// its time intact.
const QString kStoredForm = QStringLiteral("yyyy-MM-dd HH:mm:ss");

} // namespace

DiaryWindow::DiaryWindow(Hosted<DatabaseProvider> on, Services& services)
    : RecordDialog(on, services, "DiaryWindow", Strings::kDiary(), {kWidth, kHeight}, 32000,
                   FrameButtons::CloseMinimizeZoom) {
    CreateControls();
    // Event_Open: the dialog stands in the Windows menu while it is open.
    enterWindowsMenu();
}

DiaryWindow::~DiaryWindow() = default;

void DiaryWindow::CreateControls() {
    QWidget* area = content();
    FormLayout& form = this->form();

    lbl_Date = DialogParts::label(area, "lbl_Date", Strings::kDiary_Date());
    form.place(lbl_Date, 20, 20, 64, 20, L | T, 1, NoTabStop);
    lbl_Author = DialogParts::label(area, "lbl_Author", Strings::kDiary_Author());
    form.place(lbl_Author, 20, 53, 64, 20, L | T, 3, NoTabStop);
    tf_Author = DialogParts::textField(area, "tf_Author", Strings::kDiary_AuthorHelp());
    form.place(tf_Author, 96, 52, 240, 22, L | T, 4);
    lbl_Entry = DialogParts::label(area, "lbl_Entry", Strings::kDiary_Entry());
    form.place(lbl_Entry, 20, 85, 64, 20, L | T, 5, NoTabStop);
    ta_Entry = textArea("ta_Entry", Strings::kDiary_EntryHelp());
    // Anchored to all four edges, so the text takes the room when the dialog grows. At 600 x 400
    // it ends at 580 across and 348 down, 12 above the buttons, which keep to the bottom right
    // corner.
    form.place(ta_Entry, 96, 84, 484, 264, L | T | R | B, 6);
    form.place(pb_Cancel, 400, 360, 88, 20, R | B, 7);
    form.place(pb_Save, 500, 360, 80, 20, R | B, 8);
    // Created last, yet placed with order number 2, between the date label (1) and the author
    // label (3).
    dc_Date = new DateControl(mServices, area);
    dc_Date->setObjectName(QStringLiteral("dc_Date"));
    dc_Date->setToolTip(Strings::kDiary_DateHelp());
    dc_Date->SetEmptyDates(false);
    dc_Date->SetInitialDate(-1, 0, 0);
    form.place(dc_Date, 96, 20, 124, 23, L | T, 2);
    keepTextsWhole();

    Guard::connect(tf_Author, &QLineEdit::textChanged, this, &DiaryWindow::tf_Author_TextChange);
    Guard::connect(ta_Entry, &TextArea::TextChange, this, &DiaryWindow::ta_Entry_TextChange);
    Guard::connect(dc_Date, &DateControl::ValueChanged, this, &DiaryWindow::dc_Date_ValueChanged);
    typingEnablesSave({dc_Date});
}

void DiaryWindow::NewDiary(const QString& petGUID) {
    Services& services = mServices;
    mCurrentPetGUID = petGUID;
    // The clock is read once, so that day and time belong to the same moment even around midnight.
    const QDateTime now = services.now();
    dc_Date->SetDate(now.date());
    // Rebuilt without milliseconds, which the stored form cannot hold: 14:05:09.730 becomes
    // 14:05:09.
    mTime = QTime(now.time().hour(), now.time().minute(), now.time().second());
    tf_Author->setText(services.userFullName());
    ta_Entry->setFocus();
    mNew = true;
    mStoredDate = KeptDate();
    // The key is made here and not in Save, so a Save repeated after a failed write uses the same
    // key.
    mCurrentDiaryGUID = Guid::make();
    saveDisabledLast();
}

bool DiaryWindow::EditDiary(const QString& diaryGUID) {
    const std::optional<DiaryStore::Entry> entry = DiaryStore(mDatabase.database()).get(diaryGUID);
    // Returns before any field or key is touched.
    if (!entry) {
        mServices.message(Strings::kError_RowGone());
        return false;
    }
    QDateTime stored = QDateTime::fromString(entry->date, kStoredForm);
    // A text that does not fit the full form is tried by its first ten characters: "2021-03-04"
    // gives 4 March 2021 at 00:00:00.
    if (!stored.isValid())
        stored = QDateTime(QDate::fromString(entry->date.left(10), QStringLiteral("yyyy-MM-dd")),
                           QTime(0, 0));
    if (stored.isValid()) {
        dc_Date->SetDate(stored.date());
        mTime = stored.time();
    } else {
        // A date that cannot be read: today is shown, the stored text stays
        // until the user changes the day.
        const QDateTime now = mServices.now();
        dc_Date->SetDate(now.date());
        mTime = QTime(now.time().hour(), now.time().minute(), now.time().second());
    }
    // Taken after SetDate, because the kept text belongs to the day the control shows now.
    mStoredDate = KeptDate(*dc_Date, entry->date);
    tf_Author->setText(entry->author);
    ta_Entry->SetText(entry->entry);
    mCurrentDiaryGUID = entry->guid;
    mCurrentPetGUID = entry->petGuid;
    mNew = false;
    saveDisabledLast();
    return true;
}

void DiaryWindow::tf_Author_TextChange() {
    enableSave();
}

void DiaryWindow::ta_Entry_TextChange() {
    enableSave();
}

void DiaryWindow::dc_Date_ValueChanged() {
    enableSave();
}

QString DiaryWindow::dateText() const {
    // The stored text goes first. Otherwise the day shown is joined with the kept time: 5 March
    // 2021 and 14:05:09 give "2021-03-05 14:05:09".
    if (const std::optional<QString> stored = mStoredDate.text(*dc_Date))
        return *stored;
    return QDateTime(dc_Date->DateValue(), mTime).toString(kStoredForm);
}

void DiaryWindow::pb_Save_Action() {
    if (!pb_Save->isEnabled())
        return;
    // A refused date would store the day shown before the typing.
    if (FormRules::report(mServices, FormChecks::datesRefused(*this)))
        return;
    DiaryStore store(mDatabase.database());
    const DiaryStore::Entry entry{mCurrentDiaryGUID, mCurrentPetGUID, tf_Author->text(), dateText(),
                                  ta_Entry->Text()};
    // One copy of the flag goes to write and into the lambda, so both follow the same choice.
    const bool inserting = mNew;
    if (!write(inserting, QStringLiteral("diary"), [&] {
            if (inserting)
                store.insert(entry);
            else
                store.update(entry);
        }))
        return; // the dialog stays as it was; a second Save repeats it
    accept();
}
