/*
 * Collects search criteria for animals and turns them into a statement with bound values for the
 * caller to run. The constructor sets up the window, creates and connects the controls, and then
 * loads the genre and state lists; a later choice of genre reloads the breeds. Search runs through
 * three gates: refused dates, then PetFilterQuery::build() on what criteria() gathers, then a
 * check for a bound it couldn't read. A failure at the first or the last beeps and leaves the
 * dialog open. Otherwise m_sql and m_sqlValues are stored if there is a query, and the dialog is
 * accepted either way.
 */
#include "dialogs/PetFilterWindow.h"

#include "app/AppCore.h"
#include "app/widgets/SelectablePopupMenu.h"
#include "base/Guard.h"
#include "base/Services.h"
#include "controls/DateControl.h"
#include "controls/ErrorProvider.h"
#include "controls/FormChecks.h"
#include "controls/FormLayout.h"
#include "db/BreedStore.h"
#include "db/ValueListStore.h"
#include "dialogs/DialogParts.h"
#include "dialogs/Sheet.h"
#include "text/Strings.h"
#include "text/strings/AnimalIdentityStrings.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/IntakeStrings.h"
#include "text/strings/ListsStrings.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/PagesStrings.h"
#include "text/strings/SuppliedStrings.h"
#include "text/strings/TransportStrings.h"

#include <QCheckBox>
#include <QRegularExpressionValidator>

using namespace FormAnchors;
using DialogParts::label;
using DialogParts::popup;
using DialogParts::textField;

namespace {

// The size the sheet is given and also the one FormLayout is built with; the coordinates in
// CreateControls() are written for it, so a change here means moving controls too.
constexpr int kWidth = 480;
constexpr int kHeight = 480;

// Only the alignment differs from a plain text field. No validator is set, so letters can be
// typed; they are found when Search calls PetFilterQuery::build().
QLineEdit* numberField(QWidget* parent, const char* name, const QString& help) {
    QLineEdit* field = textField(parent, name, help);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return field;
}

// The field starts unchecked, so a date range nobody touches sets no bound in criteria().
DateControl* dateField(Services& services, QWidget* parent, const char* name, const QString& help) {
    auto* date = new DateControl(services, parent);
    date->setObjectName(QLatin1String(name));
    date->setToolTip(help);
    date->SetEmptyDates(true);
    date->SetInitialDate(-1, 0, 0);
    date->SetChecked(false);
    return date;
}

} // namespace

PetFilterWindow::PetFilterWindow(DatabaseProvider& database, Services& services, QWidget* parent)
    : QDialog(parent), mDatabase(database), mServices(services) {
    // The order counts: Event_Open() fills popups that exist only once CreateControls() has run.
    Layout();
    CreateControls();
    Event_Open();
}

PetFilterWindow::~PetFilterWindow() = default;

void PetFilterWindow::Layout() {
    setObjectName(QStringLiteral("PetFilterWindow"));
    setWindowTitle(Strings::kFilter_Pet());
    DialogParts::resizableSheet(*this, kWidth, kHeight);
}

void PetFilterWindow::CreateControls() {
    mForm = new FormLayout(this, kWidth, kHeight);
    FormLayout& form = *mForm;
    // The labels and inputs share these anchors to the left and top edges; the two buttons at the
    // end use right and bottom instead.
    const unsigned kept = L | T;

    lbl_State = label(this, "lbl_State", Strings::kPet_State());
    // Rows are 32 apart: the first label is at 20, the second at 52 and the thirteenth at 20 + 12
    // * 32 = 404. Labels pass no tab index, while inputs take the odd numbers from 1 to 35 in
    // reading order.
    form.place(lbl_State, 20, 20, 100, 20, kept);
    pm_State = popup(this, "pm_State", Strings::kPet_StateHelp());
    form.place(pm_State, 132, 20, 208, 20, kept, 1);

    lbl_Genre = label(this, "lbl_Genre", Strings::kPet_Genre());
    form.place(lbl_Genre, 20, 52, 100, 20, kept);
    pm_Genre = popup(this, "pm_Genre", Strings::kPet_GenreHelp());
    form.place(pm_Genre, 132, 52, 124, 20, kept, 3);

    lbl_Breed = label(this, "lbl_Breed", Strings::kPet_Breed());
    form.place(lbl_Breed, 20, 84, 100, 20, kept);
    pm_Breed = popup(this, "pm_Breed", Strings::kPet_GenreHelp());
    // A starting list only: the first choice of a genre replaces it through LoadBreeds().
    pm_Breed->setInitialValue(Strings::kList_Dogs());
    form.place(pm_Breed, 132, 84, 328, 20, kept, 5);

    Clbl_Cross = label(this, "Clbl_Cross", Strings::kPet_Cross());
    form.place(Clbl_Cross, 20, 116, 100, 20, kept);
    cb_Cross = new QCheckBox(Strings::kPet_Cross(), this);
    cb_Cross->setObjectName(QStringLiteral("cb_Cross"));
    cb_Cross->setToolTip(Strings::kPet_CrossHelp());
    form.place(cb_Cross, 132, 116, 100, 20, kept, 7);

    lbl_Sex = label(this, "lbl_Sex", Strings::kPet_Sex());
    form.place(lbl_Sex, 20, 148, 100, 20, kept);
    pm_Sex = popup(this, "pm_Sex", Strings::kPet_SexHelp());
    // Sex and neutered keep the fixed lists given here; LoadValuelist() refills just genre and
    // state.
    pm_Sex->setInitialValue(Strings::kList_Sex());
    form.place(pm_Sex, 132, 148, 124, 20, kept, 9);

    lbl_Neutered = label(this, "lbl_Neutered", Strings::kPet_Neutered());
    form.place(lbl_Neutered, 20, 180, 100, 20, kept);
    pm_Neutered = popup(this, "pm_Neutered", Strings::kPet_NeuteredHelp());
    pm_Neutered->setInitialValue(Strings::kList_Neutered());
    form.place(pm_Neutered, 132, 180, 124, 20, kept, 11);

    lbl_Name = label(this, "lbl_Name", Strings::kPet_Name());
    form.place(lbl_Name, 20, 212, 100, 20, kept);
    tf_Name = textField(this, "tf_Name", Strings::kPet_NameHelp());
    form.place(tf_Name, 132, 211, 208, 22, kept, 13);

    lbl_Transponder = label(this, "lbl_Transponder", Strings::kPet_Transponder());
    form.place(lbl_Transponder, 20, 244, 100, 20, kept);
    tf_Transponder = textField(this, "tf_Transponder", Strings::kPet_TransponderHelp());
    // A chip number: digits only, at most 15.
    tf_Transponder->setMaxLength(15);
    // The validator matches the whole text, and {0,15} lets the field be emptied again. It belongs
    // to the line edit and is deleted with it. It checks what the user enters; a setText() call
    // from code would pass it by.
    tf_Transponder->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,15}")), tf_Transponder));
    form.place(tf_Transponder, 132, 243, 208, 22, kept, 15);

    lbl_SizeFrom = label(this, "lbl_SizeFrom", Strings::kPet_Size());
    form.place(lbl_SizeFrom, 20, 276, 100, 20, kept);
    tf_SizeFrom = numberField(this, "tf_SizeFrom", Strings::kPet_SizeHelp());
    form.place(tf_SizeFrom, 132, 275, 56, 22, kept, 17);
    lbl_SizeTo = label(this, "lbl_SizeTo", Strings::kTo(), Qt::AlignCenter);
    form.place(lbl_SizeTo, 200, 276, 32, 20, kept);
    tf_SizeTo = numberField(this, "tf_SizeTo", Strings::kPet_SizeHelp());
    form.place(tf_SizeTo, 244, 276, 56, 22, kept, 19);

    lbl_WeightFrom = label(this, "lbl_WeightFrom", Strings::kPet_Weight());
    form.place(lbl_WeightFrom, 20, 308, 100, 20, kept);
    tf_WeightFrom = numberField(this, "tf_WeightFrom", Strings::kPet_WeightHelp());
    form.place(tf_WeightFrom, 132, 307, 56, 22, kept, 21);
    lbl_WeightTo = label(this, "lbl_WeightTo", Strings::kTo(), Qt::AlignCenter);
    form.place(lbl_WeightTo, 200, 308, 32, 20, kept);
    tf_WeightTo = numberField(this, "tf_WeightTo", Strings::kPet_WeightHelp());
    form.place(tf_WeightTo, 244, 308, 56, 22, kept, 23);

    lbl_AgeFrom = label(this, "lbl_AgeFrom", Strings::kPet_Age());
    form.place(lbl_AgeFrom, 20, 340, 100, 20, kept);
    // The row labelled as age holds days of birth: these two fields become bornFrom and bornTo in
    // criteria().
    dc_AgeFrom = dateField(mServices, this, "dc_AgeFrom", Strings::kPet_DOBHelp());
    form.place(dc_AgeFrom, 132, 339, 124, 23, kept, 25);
    lbl_AgeTo = label(this, "lbl_AgeTo", Strings::kTo(), Qt::AlignCenter);
    form.place(lbl_AgeTo, 268, 340, 56, 20, kept);
    dc_AgeTo = dateField(mServices, this, "dc_AgeTo", Strings::kPet_DOBHelp());
    form.place(dc_AgeTo, 336, 339, 124, 23, kept, 27);

    lbl_IntakeFrom = label(this, "lbl_IntakeFrom", Strings::kPet_IntakeFrom());
    form.place(lbl_IntakeFrom, 20, 372, 100, 20, kept);
    dc_IntakeFrom = dateField(mServices, this, "dc_IntakeFrom", Strings::kPet_IntakeDayHelp());
    form.place(dc_IntakeFrom, 132, 371, 124, 23, kept, 29);
    lbl_IntakeTo = label(this, "lbl_IntakeTo", Strings::kTo(), Qt::AlignCenter);
    form.place(lbl_IntakeTo, 268, 372, 56, 20, kept);
    dc_IntakeTo = dateField(mServices, this, "dc_IntakeTo", Strings::kPet_IntakeDayHelp());
    form.place(dc_IntakeTo, 336, 371, 124, 23, kept, 31);

    lbl_RehomeFrom = label(this, "lbl_RehomeFrom", Strings::kPet_RehomeFrom());
    form.place(lbl_RehomeFrom, 20, 404, 100, 20, kept);
    dc_RehomeFrom = dateField(mServices, this, "dc_RehomeFrom", Strings::kPet_IntakeDayHelp());
    form.place(dc_RehomeFrom, 132, 403, 124, 23, kept, 33);
    lbl_RehomeTo = label(this, "lbl_RehomeTo", Strings::kTo(), Qt::AlignCenter);
    form.place(lbl_RehomeTo, 268, 404, 56, 20, kept);
    dc_RehomeTo = dateField(mServices, this, "dc_RehomeTo", Strings::kPet_IntakeDayHelp());
    form.place(dc_RehomeTo, 336, 403, 124, 23, kept, 35);

    pb_Cancel = DialogParts::cancelButton(this);
    // Cancel ends at 280 + 88 = 368, 12 before Search, which ends at 380 + 80 = 460 and leaves a
    // margin of 20. Indexes 98 and 99 keep both behind the last field, 35, with room for more
    // fields between.
    form.place(pb_Cancel, 280, 440, 88, 20, R | B, 98);
    pb_Search = DialogParts::searchButton(this);
    form.place(pb_Search, 380, 440, 80, 20, R | B, 99);

    ErrorProvider1 = new ErrorProvider(this);

    // Connected before Event_Open() fills the popups, which is why pm_Genre_Change() has to tell a
    // fill from a choice.
    Guard::connect(pm_Genre, &SelectablePopupMenu::Change, this, &PetFilterWindow::pm_Genre_Change);
    Guard::connect(pb_Search, &QPushButton::clicked, this, &PetFilterWindow::pb_Search_Action);
    Guard::connect(pb_Cancel, &QPushButton::clicked, this, &PetFilterWindow::pb_Cancel_Action);
    pm_State->setFocus();
}

void PetFilterWindow::Event_Open() {
    LoadValuelist();
}

void PetFilterWindow::LoadValuelist() {
    // One store serves both lists. The breed popup is left alone here and keeps its starting list.
    ValueListStore lists(mDatabase.database());
    DialogParts::refill(*pm_Genre, lists.entriesAsEntered(Strings::kVL_PetGenre()));
    DialogParts::refill(*pm_State, lists.entriesAsEntered(Strings::kVL_PetState()));
}

void PetFilterWindow::LoadBreeds() {
    // The lookup goes by the genre's displayed text, so that text must match the genre the breeds
    // are stored under.
    const QStringList breeds =
        BreedStore(mDatabase.database()).breedsInEntryOrder(pm_Genre->Text());
    DialogParts::refill(*pm_Breed, breeds);
}

void PetFilterWindow::pm_Genre_Change() {
    // A disabled popup marks a change made by code while it is being filled; reacting to it would
    // query breeds for a genre nobody chose.
    if (pm_Genre->isEnabled())
        LoadBreeds();
}

// Copies the controls without judging them: numbers go over as typed text, so "12x" in the first
// size field arrives as sizeFrom = "12x" and is left for PetFilterQuery::build() to refuse.
PetFilterCriteria PetFilterWindow::criteria() const {
    PetFilterCriteria c;
    c.state = pm_State->Text();
    c.genre = pm_Genre->Text();
    c.breed = pm_Breed->Text();
    c.cross = cb_Cross->isChecked();
    c.sex = pm_Sex->Text();
    c.neutered = pm_Neutered->Text();
    c.name = tf_Name->text();
    c.transponder = tf_Transponder->text();
    c.sizeFrom = tf_SizeFrom->text();
    c.sizeTo = tf_SizeTo->text();
    c.weightFrom = tf_WeightFrom->text();
    c.weightTo = tf_WeightTo->text();
    // An unchecked date field is no bound, whatever it shows.
    c.bornFrom = dc_AgeFrom->Date();
    c.bornTo = dc_AgeTo->Date();
    c.intakeFrom = dc_IntakeFrom->Date();
    c.intakeTo = dc_IntakeTo->Date();
    c.rehomeFrom = dc_RehomeFrom->Date();
    c.rehomeTo = dc_RehomeTo->Date();
    return c;
}

// Maps the bound that build() couldn't read to the input to be marked. The switch has no default,
// so compilers that check enum switches can warn when a new bound lacks its case.
QWidget* PetFilterWindow::field(PetFilterQuery::Field field) const {
    switch (field) {
    case PetFilterQuery::Field::SizeFrom:
        return tf_SizeFrom;
    case PetFilterQuery::Field::SizeTo:
        return tf_SizeTo;
    case PetFilterQuery::Field::WeightFrom:
        return tf_WeightFrom;
    case PetFilterQuery::Field::WeightTo:
        return tf_WeightTo;
    case PetFilterQuery::Field::None:
        break;
    }
    // Null stands for "nothing unreadable", which is how pb_Search_Action() knows it can go on.
    return nullptr;
}

void PetFilterWindow::pb_Search_Action() {
    // Marks from an earlier press go first; otherwise a field corrected since then would still
    // look wrong.
    ErrorProvider1->ClearAll();
    // A refused date: the field shows the date from before the typing, and
    // its mark says how to type one.
    if (FormChecks::datesRefused(*this)) {
        // Stops before the query is built, since the date now shown isn't the one the person tried
        // to type and would filter by the wrong day.
        mServices.beep();
        return;
    }
    const PetFilterQuery::Result built = PetFilterQuery::build(criteria());
    if (QWidget* unreadable = field(built.unreadable)) {
        // The dialog stays open with the person's input; the mark says why.
        mServices.beep();
        // One field is marked for each press: build() reports a single unreadable bound, so a
        // second bad one shows up at the next Search.
        ErrorProvider1->ShowError(unreadable, Strings::kError_FilterNumber());
        unreadable->setFocus();
        return;
    }
    // Without a criterion nothing is stored, yet the dialog is still accepted. A caller must
    // therefore look at sql() being empty, not only at the dialog's result.
    if (!built.query.isEmpty()) {
        m_sql = built.query.sql;
        m_sqlValues = built.query.values;
    }
    accept();
}

void PetFilterWindow::pb_Cancel_Action() {
    reject();
}

bool PetFilterWindow::_WindowMinimize_Action() {
    return DialogParts::minimize(*this);
}

bool PetFilterWindow::_WindowZoom_Action() {
    return DialogParts::zoom(*this);
}
