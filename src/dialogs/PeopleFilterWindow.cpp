/*
 * Collects search criteria for people and turns them into a database statement for the caller. The
 * constructor builds the controls and fills the status popups. Search reads the controls through
 * criteria(), has PeopleFilterQuery build the statement and keeps its text and values before
 * accepting, while Cancel only rejects. The caller picks up sql() and sqlValues() once the dialog
 * has closed; if they are empty, there is nothing to filter by.
 */
#include "dialogs/PeopleFilterWindow.h"

#include "app/AppCore.h"
#include "app/widgets/SelectablePopupMenu.h"
#include "base/Guard.h"
#include "base/Services.h"
#include "controls/DateControl.h"
#include "controls/FormChecks.h"
#include "controls/FormLayout.h"
#include "db/ValueListStore.h"
#include "dialogs/DialogParts.h"
#include "dialogs/Sheet.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/PeopleStrings.h"
#include "text/strings/PrefsStrings.h"
#include "text/strings/SuppliedStrings.h"

#include <QCheckBox>
#include <QPlainTextEdit>

using namespace FormAnchors;
using DialogParts::label;
using DialogParts::placeLabel;
using DialogParts::popup;
using DialogParts::textField;

namespace {

// Used for both the sheet and the FormLayout, which must agree because the coordinates in
// CreateControls are measured within this size.
constexpr int kWidth = 600;
constexpr int kHeight = 368;
// The right column's captions may take room up to the text fields' edge.
constexpr int kRightColumn = 296;

} // namespace

PeopleFilterWindow::PeopleFilterWindow(DatabaseProvider& database, Services& services,
                                       QWidget* parent)
    : QDialog(parent), mDatabase(database), mServices(services) {
    Layout();
    CreateControls();
    // Comes after CreateControls, since it fills popups that are created there.
    Event_Open();
}

PeopleFilterWindow::~PeopleFilterWindow() = default;

void PeopleFilterWindow::Layout() {
    setObjectName(QStringLiteral("PeopleFilterWindow"));
    setWindowTitle(Strings::kFilter_People());
    DialogParts::resizableSheet(*this, kWidth, kHeight);
}

// The left column's text fields are anchored left and right and take up extra width, while the
// right column keeps its size and moves with the right edge. Tab positions mostly go up in twos,
// which leaves numbers free for controls added between them.
void PeopleFilterWindow::CreateControls() {
    mForm = new FormLayout(this, kWidth, kHeight);
    FormLayout& form = *mForm;

    lbl_FirstName = label(this, "lbl_FirstName", Strings::kPeople_FirstName());
    form.place(lbl_FirstName, 20, 20, 80, 20, L | T);
    tf_FirstName = textField(this, "tf_FirstName", Strings::kPeople_FirstNameHelp());
    form.place(tf_FirstName, 112, 20, 180, 22, L | T | R, 2);

    lbl_LastName = label(this, "lbl_LastName", Strings::kPeople_LastName());
    form.place(lbl_LastName, 20, 52, 80, 20, L | T);
    tf_LastName = textField(this, "tf_LastName", Strings::kPeople_LastNameHelp());
    form.place(tf_LastName, 112, 52, 180, 22, L | T | R, 4);

    lbl_Street = label(this, "lbl_Street", Strings::kPeople_Street());
    form.place(lbl_Street, 20, 84, 80, 20, L | T);
    tf_Street = textField(this, "tf_Street", Strings::kPeople_StreetHelp());
    form.place(tf_Street, 112, 84, 180, 22, L | T | R, 6);

    lbl_Country = label(this, "lbl_Country", Strings::kPeople_Country());
    form.place(lbl_Country, 20, 117, 80, 20, L | T);
    pm_Country = popup(this, "pm_Country", Strings::kPeople_CountryHelp());
    // The country and marital status popups get their entries from the interface texts here; the
    // three status popups get theirs from the database in LoadValuelist.
    pm_Country->setInitialValue(Strings::kList_Country());
    form.place(pm_Country, 112, 116, 104, 20, L | T, 8);

    lbl_ZIP = label(this, "lbl_ZIP", Strings::kPeople_ZIP());
    form.place(lbl_ZIP, 20, 149, 80, 20, L | T);
    tf_ZIP = textField(this, "tf_ZIP", Strings::kPeople_ZIPHelp());
    form.place(tf_ZIP, 112, 149, 104, 22, L | T | R, 10);

    lbl_City = label(this, "lbl_City", Strings::kPeople_City());
    form.place(lbl_City, 20, 181, 80, 20, L | T);
    tf_City = textField(this, "tf_City", Strings::kPeople_CityHelp());
    form.place(tf_City, 112, 180, 180, 22, L | T | R, 12);

    lbl_Note = label(this, "lbl_Note", Strings::kPeople_Note(), Qt::AlignRight | Qt::AlignTop);
    form.place(lbl_Note, 20, 213, 80, 20, L | T);
    ta_Note = new QPlainTextEdit(this);
    ta_Note->setObjectName(QStringLiteral("ta_Note"));
    ta_Note->setToolTip(Strings::kPeople_NoteHelp());
    // Without this, Tab would type a tab character into the note and the keyboard could not move
    // on to the status popups.
    ta_Note->setTabChangesFocus(true);
    ta_Note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ta_Note->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Anchored on all four sides, the note is the only field that also grows in height.
    form.place(ta_Note, 112, 212, 180, 89, L | T | R | B, 14);

    lbl_Status = label(this, "lbl_Status", Strings::kPeople_Status());
    // The caption is designed to span 320 to 400. A longer text may start as far left as 296,
    // which is 4 beyond the text fields' right edge at 112 + 180 = 292.
    placeLabel(form, lbl_Status, 320, 21, 80, 20, T | R, kRightColumn);
    pm_Status = popup(this, "pm_Status", Strings::kPeople_StatusHelp());
    form.place(pm_Status, 412, 20, 168, 20, T | R, 16);
    pm_Status2 = popup(this, "pm_Status2", Strings::kPeople_StatusHelp());
    // The second and third popup share a row: 80 + 8 + 80 makes the 168 of the first one above.
    form.place(pm_Status2, 412, 53, 80, 20, T | R, 17);
    pm_Status3 = popup(this, "pm_Status3", Strings::kPeople_StatusHelp());
    form.place(pm_Status3, 500, 53, 80, 20, T | R, 18);

    lbl_MartialStatus = label(this, "lbl_MartialStatus", Strings::kPeople_MaritalStatusCaption());
    placeLabel(form, lbl_MartialStatus, 320, 85, 80, 20, T | R, kRightColumn);
    pm_MartialStatus = popup(this, "pm_MartialStatus", Strings::kPeople_MartialStatusHelp());
    pm_MartialStatus->setInitialValue(Strings::kList_MartialStatus());
    form.place(pm_MartialStatus, 412, 84, 168, 20, T | R, 20);

    lbl_DOB = label(this, "lbl_DOB", Strings::kPeople_DOB());
    placeLabel(form, lbl_DOB, 320, 118, 80, 20, T | R, kRightColumn);
    dc_DOB = new DateControl(mServices, this);
    dc_DOB->setObjectName(QStringLiteral("dc_DOB"));
    dc_DOB->setToolTip(Strings::kPeople_DOBHelp());
    dc_DOB->SetEmptyDates(true);
    dc_DOB->SetInitialDate(2000, 0, 0);
    // Starts unchecked, so the initial date does not become a criterion unless the user sets a day
    // of birth.
    dc_DOB->SetChecked(false);
    form.place(dc_DOB, 412, 117, 124, 23, T | R, 22);

    lbl_Infos = label(this, "lbl_Infos", Strings::kPeople_Infos());
    placeLabel(form, lbl_Infos, 320, 150, 80, 20, T | R, kRightColumn);
    cb_Infos = new QCheckBox(Strings::kPeople_InfosCaption(), this);
    cb_Infos->setObjectName(QStringLiteral("cb_Infos"));
    cb_Infos->setToolTip(Strings::kPeople_InfosHelp());
    form.place(cb_Infos, 412, 151, 168, 20, T | R, 24);

    pb_Cancel = DialogParts::cancelButton(this);
    // The numbers 98 and 99 keep the buttons last in the tab order; the fields above end at 24.
    form.place(pb_Cancel, 400, 328, 88, 20, B | R, 98);
    pb_Search = DialogParts::searchButton(this);
    form.place(pb_Search, 500, 328, 80, 20, B | R, 99);

    Guard::connect(pb_Search, &QPushButton::clicked, this, &PeopleFilterWindow::pb_Search_Action);
    Guard::connect(pb_Cancel, &QPushButton::clicked, this, &PeopleFilterWindow::pb_Cancel_Action);
    tf_FirstName->setFocus();
}

void PeopleFilterWindow::Event_Open() {
    LoadValuelist();
}

// The argument is ignored: whatever is passed, the person-state list is loaded.
void PeopleFilterWindow::LoadValuelist(const QString&) {
    // Read once for all three popups, so they offer the same entries in the same order.
    const QStringList entries =
        ValueListStore(mDatabase.database()).entriesAsEntered(Strings::kVL_PeopleState());
    // Inside the loop `popup` means the menu and hides the helper function of that name.
    for (SelectablePopupMenu* popup : {pm_Status, pm_Status2, pm_Status3})
        DialogParts::refill(*popup, entries);
}

// Copies the controls as they stand, without trimming or checking. Which values count as criteria
// is left to PeopleFilterQuery::build, so a new field has to be added both here and there.
PeopleFilterCriteria PeopleFilterWindow::criteria() const {
    PeopleFilterCriteria c;
    c.firstname = tf_FirstName->text();
    c.lastname = tf_LastName->text();
    c.street = tf_Street->text();
    c.country = pm_Country->Text();
    c.zip = tf_ZIP->text();
    c.city = tf_City->text();
    c.note = ta_Note->toPlainText();
    c.status = pm_Status->Text();
    c.status2 = pm_Status2->Text();
    c.status3 = pm_Status3->Text();
    c.martialStatus = pm_MartialStatus->Text();
    c.infos = cb_Infos->isChecked();
    c.born = dc_DOB->Date(); // only while checked
    return c;
}

void PeopleFilterWindow::pb_Search_Action() {
    // The field shows the date from before the refused typing; its mark
    // says how to type one.
    if (FormChecks::datesRefused(*this)) {
        // Returns before the criteria are read, so a search never runs with a date other than the
        // one the user tried to type.
        mServices.beep();
        return;
    }
    const ListQuery query = PeopleFilterQuery::build(criteria());
    // An empty query leaves both members empty but still accepts the dialog, so the caller has to
    // look at sql() and not just at the dialog's result.
    if (!query.isEmpty()) {
        m_sql = query.sql;
        m_sqlValues = query.values;
    }
    accept();
}

// Nothing needs clearing: the statement is written only in pb_Search_Action, just before the
// dialog closes.
void PeopleFilterWindow::pb_Cancel_Action() {
    reject();
}

// This and the zoom command are Q_INVOKABLE and can be called by name at run time, so renaming one
// can break a caller without a compile error.
bool PeopleFilterWindow::_WindowMinimize_Action() {
    return DialogParts::minimize(*this);
}

bool PeopleFilterWindow::_WindowZoom_Action() {
    return DialogParts::zoom(*this);
}
