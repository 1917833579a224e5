/*
 * Fills a form for one test record and gathers it back into a TestStore row. The constructor
 * builds the controls and the file panel; the opener then calls NewTest or EditTest, which set the
 * GUIDs, mNew and the stored day before the dialog is used. Edits reach enableSave() through the
 * change handlers, and pb_Save_Action closes the dialog only after a successful write. mNew steers
 * both ends: which store call Save makes and whether closing clears away the files.
 */
#include "dialogs/TestWindow.h"

#include "app/AppCore.h"
#include "base/Guard.h"
#include "base/Guid.h"
#include "base/Services.h"
#include "controls/DateControl.h"
#include "controls/FormChecks.h"
#include "controls/FormLayout.h"
#include "controls/TextArea.h"
#include "db/TestStore.h"
#include "dialogs/AttachmentPanel.h"
#include "dialogs/DialogParts.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/DiaryStrings.h"
#include "text/strings/PagesStrings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace FormAnchors;

TestWindow::TestWindow(Hosted<DatabaseProvider> on, Services& services)
    : RecordDialog(on, services, "TestWindow", Strings::kTest(), {kWidth, kHeight},
                   kWidth + AttachmentPanel::kWidth, FrameButtons::Close) {
    CreateControls();
    mPanel->Event_Open();
}

TestWindow::~TestWindow() = default;

// The last number given to place() is the position in the tab order. The panel's controls fill the
// gaps left here: its check box takes 6, between the result (5) and Cancel (7), its list and
// button 9 and 10.
void TestWindow::CreateControls() {
    QWidget* area = content();
    FormLayout& form = this->form();

    lbl_TestDate = DialogParts::label(area, "lbl_TestDate", Strings::kDate());
    form.place(lbl_TestDate, 20, 20, 100, 20, L | T, 0, NoTabStop);
    lbl_Kind = DialogParts::label(area, "lbl_Kind", Strings::kTest_Kind());
    form.place(lbl_Kind, 20, 53, 100, 20, L | T, 2, NoTabStop);
    tf_Kind = DialogParts::textField(area, "tf_Kind", Strings::kTest_KindHelp());
    form.place(tf_Kind, 132, 52, 448, 22, L | T, 3);
    lbl_Result = DialogParts::label(area, "lbl_Result", Strings::kTest_Result());
    form.place(lbl_Result, 20, 85, 100, 20, L | T, 4, NoTabStop);
    ta_Result = textArea("ta_Result", Strings::kTest_ResultHelp());
    form.place(ta_Result, 132, 84, 448, 264, L | T | B, 5);
    // Cancel and Save are inherited. Save ends at 500 + 80 = 580, flush with the fields, which end
    // at 132 + 448 = 580.
    form.place(pb_Cancel, 400, 360, 88, 20, L | B, 7);
    form.place(pb_Save, 500, 360, 80, 20, L | B, 8);
    dc_TestDate = new DateControl(mServices, area);
    dc_TestDate->setObjectName(QStringLiteral("dc_TestDate"));
    dc_TestDate->setToolTip(Strings::kTest_DateHelp());
    dc_TestDate->SetEmptyDates(false);
    dc_TestDate->SetInitialDate(-1, 0, 0);
    form.place(dc_TestDate, 132, 20, 112, 23, L | T, 1);

    AttachmentPanel::Host host;
    host.window = this;
    // Asked for when needed, not copied: the GUID is still empty while the controls are built, and
    // NewTest or EditTest sets it later.
    host.recordGuid = [this] { return mCurrentTestGUID; };
    host.section = QStringLiteral("test");
    host.caption = Strings::kTest_Attachment();
    host.help = Strings::kTest_AttachmentHelp();
    host.checkBoxTab = 6;
    host.listTab = 9;
    host.buttonTab = 10;
    mPanel = new AttachmentPanel(host, mDatabase, mServices);
    keepTextsWhole();

    Guard::connect(tf_Kind, &QLineEdit::textChanged, this, &TestWindow::tf_Kind_TextChange);
    Guard::connect(ta_Result, &TextArea::TextChange, this, &TestWindow::ta_Result_TextChange);
    Guard::connect(dc_TestDate, &DateControl::ValueChanged, this,
                   &TestWindow::dc_TestDate_ValueChanged);
    typingEnablesSave({dc_TestDate});
}

void TestWindow::NewTest(const QString& petGUID) {
    mCurrentPetGUID = petGUID;
    dc_TestDate->SetDate(mServices.today());
    tf_Kind->setFocus();
    mNew = true;
    mStoredDate = KeptDate();
    // Before anything is stored: files attached now already carry it.
    mCurrentTestGUID = Guid::make();
    saveDisabledLast();
}

// The row is looked up before any field is touched, so a missing row leaves the form as it was
// built.
bool TestWindow::EditTest(const QString& testGUID) {
    const std::optional<TestStore::Test> test = TestStore(mDatabase.database()).get(testGUID);
    if (!test) {
        mServices.message(Strings::kError_RowGone());
        return false;
    }
    // Only the first ten characters are read, so "2024-03-05 14:30:00" gives 5 March 2024.
    const QDate day = QDate::fromString(test->date.left(10), QStringLiteral("yyyy-MM-dd"));
    dc_TestDate->SetDate(day.isValid() ? day : mServices.today());
    // Must follow SetDate: it pairs the day the control now shows with the text as stored.
    mStoredDate = KeptDate(*dc_TestDate, test->date);
    tf_Kind->setText(test->kind);
    ta_Result->SetText(test->result);
    mCurrentTestGUID = test->guid;
    mCurrentPetGUID = test->petGuid;
    mNew = false;
    // Needs mCurrentTestGUID, which the panel fetches through host.recordGuid.
    mPanel->LoadFiles();
    // Stays behind the setters: filling in the kind emits textChanged, whose handler enables Save.
    saveDisabledLast();
    return true;
}

// Call it after EditTest, as filling the fields later would enable Save again through their
// handlers.
void TestWindow::ReadOnly() {
    dc_TestDate->setEnabled(false);
    tf_Kind->setReadOnly(true);
    ta_Result->setReadOnly(true);
    mPanel->ReadOnly();
    pb_Save->setEnabled(false);
}

void TestWindow::tf_Kind_TextChange() {
    enableSave();
}

void TestWindow::ta_Result_TextChange() {
    enableSave();
}

void TestWindow::dc_TestDate_ValueChanged() {
    enableSave();
}

QString TestWindow::dateText() const {
    if (const std::optional<QString> stored = mStoredDate.text(*dc_TestDate))
        return *stored;
    return dc_TestDate->DateValue().toString(QStringLiteral("yyyy-MM-dd"));
}

void TestWindow::pb_Save_Action() {
    if (!pb_Save->isEnabled())
        return;
    // A refused date would store the day shown before the typing.
    if (FormRules::report(mServices, FormChecks::datesRefused(*this)))
        return;
    TestStore store(mDatabase.database());
    const TestStore::Test test{mCurrentTestGUID, mCurrentPetGUID, dateText(), tf_Kind->text(),
                               ta_Result->Text()};
    // Tells both write() and the lambda which kind of write this is. If write() answers false, the
    // dialog stays open with its edits.
    const bool inserting = mNew;
    if (!write(inserting, QStringLiteral("test"), [&] {
            if (inserting)
                store.insert(test);
            else
                store.update(test);
        }))
        return;
    accept();
}

bool TestWindow::mayClose() {
    // A test never saved takes its files along, whichever way it is closed.
    return !mNew || mPanel->DeleteRecordFiles();
}
