/*
 * Shows one person on a page with four tabs, takes the user's edits and writes them back through
 * PeopleStore. The table mFields ties each input control to a member of PersonRecord, and loading,
 * clearing, saving and change handling all run over it. The enabled state of a control tells the
 * page's own filling from an edit: edited() ignores a disabled control. fill() loads the person
 * whose GUID the main window holds, while People_New() makes a fresh GUID that gets its record at
 * the first successful People_Save(). Both call leaveUnsaved() first, which discards what was
 * stored for a new person never saved.
 */
#include "mainwindow/pages/PeoplePage.h"

#include "app/AppCore.h"
#include "app/widgets/SelectablePopupMenu.h"
#include "app/widgets/myListBox.h"
#include "base/Guard.h"
#include "base/Guid.h"
#include "base/Services.h"
#include "controls/DateControl.h"
#include "controls/ErrorProvider.h"
#include "controls/FieldFocus.h"
#include "controls/FormChecks.h"
#include "controls/FormLayout.h"
#include "controls/RecordPageParts.h"
#include "controls/SegmentedButton.h"
#include "controls/TextArea.h"
#include "db/ListRows.h"
#include "db/PeopleStore.h"
#include "db/ValueListStore.h"
#include "db/WriteErrors.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/pages/PeopleComList.h"
#include "mainwindow/pages/PeopleContactsTab.h"
#include "mainwindow/pages/PeopleListPage.h"
#include "mainwindow/pages/PeopleMapTab.h"
#include "mainwindow/pages/PeoplePetsTab.h"
#include "text/strings/CommunicationStrings.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/PagesStrings.h"
#include "text/strings/PeopleStrings.h"
#include "text/strings/PersonPageStrings.h"
#include "text/strings/PrefsStrings.h"
#include "text/strings/SuppliedStrings.h"
#include "text/strings/TabsStrings.h"
#include "text/strings/UsersStrings.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

using namespace FormAnchors;
using namespace RecordPageParts;

namespace {

// The text as it is bound: an empty field gives the empty text, never NULL.
QString text(const QString& value) {
    // Qt tells a null QString from an empty one, and its SQL drivers bind the null one as NULL.
    // The literal is empty but not null.
    return value.isNull() ? QStringLiteral("") : value;
}

} // namespace

PeoplePage::PeoplePage(MainWindow& window, DatabaseProvider& database,
                       const CurrentShelter& shelter, Services& services, SpellChecker& spelling,
                       DialogFactory& dialogs, FormLayout& form, QWidget* parent)
    : QWidget(parent), mWindow(window), mDatabase(database), mShelter(shelter), mServices(services),
      mDialogs(dialogs) {
    setObjectName(QStringLiteral("PeoplePage"));
    CreateControls(form, spelling);
    // Registered after CreateControls(), because pb_SavePeople is null before it. The callback
    // lets the window run this page's save and learn from the bool whether it succeeded.
    window.setPageSaver(MainWindow::PagePeople, pb_SavePeople, [this] { return People_Save(); });
}

PeoplePage::~PeoplePage() = default;

// ---------------------------------------------------------------- layout

void PeoplePage::CreateControls(FormLayout& form, SpellChecker& spelling) {
    tp_People = new QTabWidget(this);
    tp_People->setObjectName(QStringLiteral("tp_People"));
    QWidget* tabs[4];
    // The order of the tabs is fixed by their use elsewhere: Load_PeoplePanel() switches on the
    // index, with 0 for address and communication, 1 for contacts, 2 for pets and 3 for the map.
    const QString captions[4] = {Strings::kPeople_Tab0(), Strings::kPeople_Tab1(),
                                 Strings::kPeople_Tab2(), Strings::kPeople_Tab3()};
    for (int i = 0; i < 4; ++i) {
        // Made without a parent: addTab() takes the page into the tab widget, which owns it from
        // then on.
        tabs[i] = new QWidget;
        tabs[i]->setObjectName(QStringLiteral("tp_People_Tab%1").arg(i));
        tp_People->addTab(tabs[i], captions[i]);
    }
    tp_People->setCurrentIndex(0);
    form.place(tp_People, 209, 22, 815, 694, L | T | R | B, 0);

    createAddressBlock(tabs[0], form);
    createDetails(tabs[0], form, spelling);
    // The helper objects build the controls of their part themselves. The page copies the pointers
    // to their lists and buttons, because loadedControls() and People_New() enable, disable or
    // empty them together with the fields.
    mCommunication =
        new PeopleComList(mWindow, mDatabase, mServices, mDialogs, *this, form, tabs[0]);
    lb_Communication = mCommunication->lb_Communication;
    sg_Communication = mCommunication->sg_Communication;
    mContacts =
        new PeopleContactsTab(mWindow, mDatabase, mServices, mDialogs, *this, form, tabs[1]);
    lb_Contact = mContacts->lb_Contact;
    sg_Contact = mContacts->sg_Contact;
    mPets = new PeoplePetsTab(mWindow, mDatabase, mServices, mDialogs, *this, form, tabs[2]);
    lb_people_Pet = mPets->lb_people_Pet;
    mMap = new PeopleMapTab(mServices, *this, form, tabs[3]);

    // The bar along the bottom and the title line, outside the tab panel.
    pb_CancelPeople =
        pushButton(this, "pb_CancelPeople", Strings::kCancel(), Strings::kCancel_Help());
    form.place(pb_CancelPeople, 824, 728, 88, 20, R | B, 98);
    pb_SavePeople = pushButton(this, "pb_SavePeople", Strings::kSave(), Strings::kSave_Help());
    // Nothing to save before a person is on the page: an enabled Save would
    // make the first page switch ask about edits that do not exist.
    pb_SavePeople->setEnabled(false);
    form.place(pb_SavePeople, 924, 728, 80, 20, R | B, 99);
    lbl_ppl_StateText = new QLabel(this);
    lbl_ppl_StateText->setObjectName(QStringLiteral("lbl_ppl_StateText"));
    lbl_ppl_StateText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form.place(lbl_ppl_StateText, 292, 728, 520, 20, L | R | B, 100, NoTabStop);
    pb_PeopleForward =
        pushButton(this, "pb_PeopleForward", QStringLiteral(">"), Strings::kForwardHelp());
    form.place(pb_PeopleForward, 256, 728, 24, 20, L | B, 101);
    pb_PeopleBack = pushButton(this, "pb_PeopleBack", QStringLiteral("<"), Strings::kBackHelp());
    form.place(pb_PeopleBack, 228, 728, 24, 20, L | B, 102);
    lbl_TitlePeople = new QLabel(this);
    lbl_TitlePeople->setObjectName(QStringLiteral("lbl_TitlePeople"));
    lbl_TitlePeople->setAlignment(Qt::AlignCenter);
    {
        QFont font = lbl_TitlePeople->font();
        font.setBold(true);
        lbl_TitlePeople->setFont(font);
        QPalette palette = lbl_TitlePeople->palette();
        palette.setColor(QPalette::WindowText, QColor(121, 121, 121));
        lbl_TitlePeople->setPalette(palette);
    }
    form.place(lbl_TitlePeople, 209, 1, 814, 20, L | T, 103, NoTabStop);

    // Needs all the input controls, since the table stores their pointers as they are now. As the
    // change handlers are connected in there too, the initial values set above do not count as
    // edits.
    buildFields();
    // Connected last: adding the first tab already makes QTabWidget emit currentChanged, which
    // would load a tab before there is a person.
    Guard::connect(tp_People, &QTabWidget::currentChanged, this, &PeoplePage::tp_People_Change);
    Guard::connect(pb_PeopleForward, &QPushButton::clicked, this,
                   &PeoplePage::pb_PeopleForward_Action);
    Guard::connect(pb_PeopleBack, &QPushButton::clicked, this, &PeoplePage::pb_PeopleBack_Action);
    Guard::connect(pb_CancelPeople, &QPushButton::clicked, this,
                   &PeoplePage::pb_CancelPeople_Action);
    Guard::connect(pb_SavePeople, &QPushButton::clicked, this, &PeoplePage::pb_SavePeople_Action);
}

// The left half of the first tab. Its popups take their entries from fixed string lists, unlike
// the three state popups in createDetails(), which refillStatus() fills from the database. The
// text fields are anchored left and right and so follow the width of the page; the popups keep
// theirs.
void PeoplePage::createAddressBlock(QWidget* tab, FormLayout& form) {
    lbl_AddressTitle = title(tab, "lbl_AddressTitle", Strings::kPeople_Address());
    form.place(lbl_AddressTitle, 229, 60, 160, 20, L | T, 1, NoTabStop);

    lbl_ppl_Salutation = label(tab, "lbl_ppl_Salutation", Strings::kPeople_Salutation());
    form.place(lbl_ppl_Salutation, 229, 93, 100, 20, L | T, 2, NoTabStop);
    pm_ppl_Salutation = popup(tab, "pm_ppl_Salutation", Strings::kPeople_SalutationHelp(),
                              Strings::kList_Salutation(), false);
    form.place(pm_ppl_Salutation, 341, 92, 104, 20, L | T, 3);

    lbl_ppl_Title = label(tab, "lbl_ppl_Title", Strings::kPeople_Title());
    form.place(lbl_ppl_Title, 229, 126, 100, 20, L | T, 4, NoTabStop);
    pm_ppl_Title =
        popup(tab, "pm_ppl_Title", Strings::kPeople_TitleHelp(), Strings::kList_Title(), false);
    form.place(pm_ppl_Title, 341, 125, 104, 20, L | T, 5);

    lbl_ppl_FirstName = label(tab, "lbl_ppl_FirstName", Strings::kPeople_FirstName());
    form.place(lbl_ppl_FirstName, 229, 158, 100, 20, L | T, 6, NoTabStop);
    tf_ppl_FirstName = textField(tab, "tf_ppl_FirstName", Strings::kPeople_FirstNameHelp());
    form.place(tf_ppl_FirstName, 341, 158, 261, 22, L | T | R, 7);

    lbl_ppl_LastName = label(tab, "lbl_ppl_LastName", Strings::kPeople_LastName());
    form.place(lbl_ppl_LastName, 229, 190, 100, 20, L | T, 8, NoTabStop);
    tf_ppl_LastName = textField(tab, "tf_ppl_LastName", Strings::kPeople_LastNameHelp());
    form.place(tf_ppl_LastName, 341, 190, 261, 22, L | T | R, 9);

    lbl_ppl_BirthName = label(tab, "lbl_ppl_BirthName", Strings::kPeople_BirthName());
    form.place(lbl_ppl_BirthName, 229, 222, 100, 20, L | T, 10, NoTabStop);
    tf_ppl_BirthName = textField(tab, "tf_ppl_BirthName", Strings::kPeople_BirthNameHelp());
    form.place(tf_ppl_BirthName, 341, 222, 261, 22, L | T | R, 11);

    lbl_ppl_Street = label(tab, "lbl_ppl_Street", Strings::kPeople_Street());
    form.place(lbl_ppl_Street, 229, 254, 100, 20, L | T, 12, NoTabStop);
    tf_ppl_Street = textField(tab, "tf_ppl_Street", Strings::kPeople_StreetHelp());
    form.place(tf_ppl_Street, 341, 254, 261, 22, L | T | R, 13);

    lbl_ppl_Country = label(tab, "lbl_ppl_Country", Strings::kPeople_Country());
    form.place(lbl_ppl_Country, 229, 287, 100, 20, L | T, 14, NoTabStop);
    pm_ppl_Country = popup(tab, "pm_ppl_Country", Strings::kPeople_CountryHelp(),
                           Strings::kList_Country(), false);
    // Just a start value: loadField() selects the stored country, and clearField() the shelter's.
    pm_ppl_Country->setListIndex(0);
    form.place(pm_ppl_Country, 341, 286, 104, 20, L | T, 15);

    lbl_ppl_ZIP = label(tab, "lbl_ppl_ZIP", Strings::kPeople_ZIP());
    form.place(lbl_ppl_ZIP, 229, 319, 100, 20, L | T, 16, NoTabStop);
    tf_ppl_ZIP = textField(tab, "tf_ppl_ZIP", Strings::kPeople_ZIPHelp());
    form.place(tf_ppl_ZIP, 341, 319, 105, 22, L | T | R, 17);

    lbl_ppl_City = label(tab, "lbl_ppl_City", Strings::kPeople_City());
    form.place(lbl_ppl_City, 229, 350, 100, 20, L | T, 18, NoTabStop);
    tf_ppl_City = textField(tab, "tf_ppl_City", Strings::kPeople_CityHelp());
    form.place(tf_ppl_City, 341, 350, 261, 22, L | T | R, 19);
}

// The right half of the first tab and the note below it. The upper controls are anchored to the
// right edge, so the address fields beside them take up the change when the page gets wider.
void PeoplePage::createDetails(QWidget* tab, FormLayout& form, SpellChecker& spelling) {
    Separator7 = separator(tab, "Separator7", false);
    form.place(Separator7, 616, 59, 4, 311, T | R, 20, NoTabStop);
    lbl_PeopleInfos = title(tab, "lbl_PeopleInfos", Strings::kPeople_InfoTitle());
    form.place(lbl_PeopleInfos, 632, 60, 160, 20, T | R, 21, NoTabStop);

    lbl_ppl_Status = label(tab, "lbl_ppl_Status", Strings::kPeople_Status());
    form.place(lbl_ppl_Status, 632, 93, 100, 20, T | R, 22, NoTabStop);
    // Filled from the person-state list at every load; no rows before.
    pm_ppl_Status = popup(tab, "pm_ppl_Status", Strings::kPeople_StatusHelp(), QString(), false);
    form.place(pm_ppl_Status, 744, 92, 260, 20, T | R, 23);
    pm_ppl_Status2 = popup(tab, "pm_ppl_Status2", Strings::kPeople_StatusHelp(), QString(), false);
    form.place(pm_ppl_Status2, 744, 125, 128, 20, T | R, 24);
    pm_ppl_Status3 = popup(tab, "pm_ppl_Status3", Strings::kPeople_StatusHelp(), QString(), false);
    form.place(pm_ppl_Status3, 884, 125, 120, 20, T | R, 25);

    lbl_ppl_Education = label(tab, "lbl_ppl_Education", Strings::kPeople_Education());
    form.place(lbl_ppl_Education, 632, 157, 100, 20, T | R, 26, NoTabStop);
    tf_ppl_Education = textField(tab, "tf_ppl_Education", Strings::kPeople_EducationHelp());
    form.place(tf_ppl_Education, 744, 157, 260, 22, T | R, 27);

    lbl_ppl_Job = label(tab, "lbl_ppl_Job", Strings::kPeople_Job());
    form.place(lbl_ppl_Job, 632, 189, 100, 20, T | R, 28, NoTabStop);
    tf_ppl_Job = textField(tab, "tf_ppl_Job", Strings::kPeople_JobHelp());
    form.place(tf_ppl_Job, 744, 189, 260, 22, T | R, 29);

    lbl_ppl_IdentityCard = label(tab, "lbl_ppl_IdentityCard", Strings::kPeople_IdentityCard());
    form.place(lbl_ppl_IdentityCard, 632, 222, 100, 20, T | R, 30, NoTabStop);
    tf_ppl_IdentityCard =
        textField(tab, "tf_ppl_IdentityCard", Strings::kPeople_IdentityCardHelp());
    form.place(tf_ppl_IdentityCard, 744, 221, 260, 22, T | R, 31);

    lbl_ppl_MartialStatus =
        label(tab, "lbl_ppl_MartialStatus", Strings::kPeople_MaritalStatusCaption());
    form.place(lbl_ppl_MartialStatus, 632, 255, 100, 20, T | R, 32, NoTabStop);
    pm_ppl_MartialStatus = popup(tab, "pm_ppl_MartialStatus", Strings::kPeople_MartialStatusHelp(),
                                 Strings::kList_MartialStatus(), false);
    form.place(pm_ppl_MartialStatus, 744, 254, 124, 20, T | R, 33);

    lbl_ppl_DOB = label(tab, "lbl_ppl_DOB", Strings::kPeople_DOB());
    form.place(lbl_ppl_DOB, 632, 288, 100, 20, T | R, 34, NoTabStop);
    dc_ppl_DOB = new DateControl(mServices, tab);
    dc_ppl_DOB->setObjectName(QStringLiteral("dc_ppl_DOB"));
    dc_ppl_DOB->setToolTip(Strings::kPeople_DOBHelp());
    // The date of birth may be missing. Unchecked, the control stands for no date, which
    // fieldValue() gives back as a null text.
    dc_ppl_DOB->SetEmptyDates(true);
    dc_ppl_DOB->SetInitialDate(2000, 0, 0);
    dc_ppl_DOB->SetChecked(false);
    form.place(dc_ppl_DOB, 744, 287, 124, 23, T | R, 35);

    lbl_ppl_PlaceofBirth = label(tab, "lbl_ppl_PlaceofBirth", Strings::kPeople_PlaceofBirth());
    form.place(lbl_ppl_PlaceofBirth, 632, 321, 100, 20, T | R, 36, NoTabStop);
    tf_ppl_PlaceofBirth =
        textField(tab, "tf_ppl_PlaceofBirth", Strings::kPeople_PlaceofBirthHelp());
    form.place(tf_ppl_PlaceofBirth, 744, 320, 260, 22, T | R, 37);

    lbl_ppl_Infos = label(tab, "lbl_ppl_Infos", Strings::kPeople_Infos());
    form.place(lbl_ppl_Infos, 632, 350, 100, 20, T | R, 38, NoTabStop);
    cb_ppl_Infos = new QCheckBox(Strings::kPeople_InfosCaption(), tab);
    cb_ppl_Infos->setObjectName(QStringLiteral("cb_ppl_Infos"));
    cb_ppl_Infos->setToolTip(Strings::kPeople_InfosHelp());
    form.place(cb_ppl_Infos, 744, 351, 184, 20, T | R, 39);

    Separator8 = separator(tab, "Separator8", true);
    form.place(Separator8, 229, 383, 775, 4, L | T | R, 40, NoTabStop);
    lbl_PeopleCommunication =
        title(tab, "lbl_PeopleCommunication", Strings::kPeople_CommunicationTitle());
    form.place(lbl_PeopleCommunication, 229, 399, 160, 20, L | T, 41, NoTabStop);
    // The communication list and its buttons (42, 43): PeopleComList.
    Separator9 = separator(tab, "Separator9", false);
    form.place(Separator9, 613, 403, 4, 296, L | T | B, 44, NoTabStop);
    lbl_NoteTitle = title(tab, "lbl_NoteTitle", Strings::kPeople_NoteTitle());
    form.place(lbl_NoteTitle, 629, 399, 161, 20, L | T | R, 45, NoTabStop);
    // A plain text area until the program's spell-checking one is in.
    ta_ppl_Note = new TextArea(mServices, spelling, tab);
    ta_ppl_Note->setObjectName(QStringLiteral("ta_ppl_Note"));
    ta_ppl_Note->setToolTip(Strings::kPeople_NoteHelp());
    form.place(ta_ppl_Note, 629, 431, 375, 265, L | T | R | B, 46);
}

// Fills the table that the rest of the page works from. A further input field needs its control, a
// PersonRecord member, a change handler and a row here; loading, clearing, saving and the enabling
// around them then follow by themselves. The table must be built after the controls and before the
// first fill() or People_New().
void PeoplePage::buildFields() {
    using K = FieldKind;
    // Says whether an edit takes away the field's error mark. The fields that People_Validate()
    // can mark, which are last name, street, ZIP, city and first state, all have kClearsMark, so a
    // mark goes as soon as the user works on the field.
    constexpr bool kClearsMark = true;
    constexpr bool kKeepsMark = false;
    using P = PersonRecord;
    using Page = PeoplePage;
    // clang-format off
    mFields = {
        // control            value              kind          an edit...   handler
        {pm_ppl_Salutation,   &P::salutation,    K::Popup,     kKeepsMark,  &Page::pm_ppl_Salutation_Change},
        {pm_ppl_Title,        &P::title,         K::Popup,     kKeepsMark,  &Page::pm_ppl_Title_Change},
        {tf_ppl_FirstName,    &P::firstname,     K::TextField, kKeepsMark,  &Page::tf_ppl_FirstName_TextChange},
        {tf_ppl_LastName,     &P::lastname,      K::TextField, kClearsMark, &Page::tf_ppl_LastName_TextChange},
        {tf_ppl_BirthName,    &P::birthName,     K::TextField, kKeepsMark,  &Page::tf_ppl_BirthName_TextChange},
        {tf_ppl_Street,       &P::street,        K::TextField, kClearsMark, &Page::tf_ppl_Street_TextChange},
        {pm_ppl_Country,      &P::country,       K::Popup,     kClearsMark, &Page::pm_ppl_Country_Change},
        {tf_ppl_ZIP,          &P::zip,           K::TextField, kClearsMark, &Page::tf_ppl_ZIP_TextChange},
        {tf_ppl_City,         &P::city,          K::TextField, kClearsMark, &Page::tf_ppl_City_TextChange},
        {pm_ppl_Status,       &P::status,        K::Popup,     kClearsMark, &Page::pm_ppl_Status_Change},
        {pm_ppl_Status2,      &P::status2,       K::Popup,     kKeepsMark,  &Page::pm_ppl_Status2_Change},
        {pm_ppl_Status3,      &P::status3,       K::Popup,     kKeepsMark,  &Page::pm_ppl_Status3_Change},
        {tf_ppl_Education,    &P::education,     K::TextField, kKeepsMark,  &Page::tf_ppl_Education_TextChange},
        {tf_ppl_Job,          &P::job,           K::TextField, kKeepsMark,  &Page::tf_ppl_Job_TextChange},
        {tf_ppl_IdentityCard, &P::identityCard,  K::TextField, kKeepsMark,  &Page::tf_ppl_IdentityCard_TextChange},
        {pm_ppl_MartialStatus, &P::martialStatus, K::Popup,    kKeepsMark,  &Page::pm_ppl_MartialStatus_Change},
        {dc_ppl_DOB,          &P::dayOfBirth,    K::Date,      kKeepsMark,  &Page::dc_ppl_DOB_ValueChanged},
        {tf_ppl_PlaceofBirth, &P::placeOfBirth,  K::TextField, kKeepsMark,  &Page::tf_ppl_PlaceofBirth_TextChange},
        {cb_ppl_Infos,        &P::infos,         K::Check,     kKeepsMark,  &Page::cb_ppl_Infos_Action},
        {ta_ppl_Note,         &P::note,          K::TextArea,  kKeepsMark,  &Page::ta_ppl_Note_TextChange},
    };
    // clang-format on
    RecordFields::connectHandlers(this, mFields, &Page::edited);
}

// The result points into mFields, so it holds only as long as the table is not rebuilt. edited()
// tests it for null before using it.
const PeoplePage::Field* PeoplePage::field(const QWidget* control) const {
    return RecordFields::rowOf(mFields, control);
}

// Takes the member named by the table row out of the record and puts it into the control. A date
// needs more than the others, because the control cannot show each text that may be stored. A
// stored "unknown", for instance, is neither a day nor a day with a time: the control shows no
// date, the tooltip quotes "unknown", and mStoredDOB keeps it for the next save.
void PeoplePage::loadField(const Field& field, const PersonRecord& person) {
    const QString& stored = person.*field.value;
    if (field.kind != FieldKind::Date) {
        RecordFields::load(field.control, field.kind, stored);
        return;
    }
    // A day, or a day with a time of day (the date shown); anything else is
    // shown as no date and kept as stored until the user sets the field.
    QDate day = ListRows::storedDay(stored);
    // The time of day is dropped for display alone; the full stored text goes into mStoredDOB
    // below.
    if (!day.isValid())
        day = ListRows::storedDateTime(stored).date();
    dc_ppl_DOB->SetDate(day);
    dc_ppl_DOB->setToolTip(day.isValid() || stored.isEmpty()
                               ? Strings::kPeople_DOBHelp()
                               : Strings::kPeople_DOBUnreadable().arg(stored));
    // Made after SetDate(), so that the date just loaded counts as the untouched state. Made
    // before it, the load itself could pass for a change by the user.
    mStoredDOB = KeptDate(*dc_ppl_DOB, stored);
}

// Gives a field the value it has for a new person. People_New() calls it while the field is
// disabled, so the change handlers do not take it for an edit.
void PeoplePage::clearField(const Field& field) {
    switch (field.kind) {
    case FieldKind::TextField:
        static_cast<QLineEdit*>(field.control)->clear();
        break;
    case FieldKind::TextArea:
        static_cast<TextArea*>(field.control)->clear();
        break;
    // All popups but the country get the empty value, which leaves the first state to be chosen
    // before People_Validate() lets the record through.
    case FieldKind::Popup:
        // The shelter's country is the likely one.
        static_cast<SelectablePopupMenu*>(field.control)
            ->SelectValue(field.control == pm_ppl_Country ? mShelter.shelterCountry() : QString());
        break;
    case FieldKind::Date:
        // An invalid QDate stands for no date.
        dc_ppl_DOB->SetDate(QDate());
        dc_ppl_DOB->setToolTip(Strings::kPeople_DOBHelp());
        // Forgets the text kept for the person shown before; otherwise that person's date could be
        // saved with the new one.
        mStoredDOB = KeptDate();
        break;
    case FieldKind::Check:
        static_cast<QCheckBox*>(field.control)->setChecked(false);
        break;
    }
}

// The way back from loadField(): People_Save() puts the result into the same member of the record.
// For the kinds other than the date, text() rules out a null result.
QString PeoplePage::fieldValue(const Field& field) const {
    if (field.kind != FieldKind::Date)
        // An empty field is bound as the empty text, never NULL.
        return text(RecordFields::value(field.control, field.kind));
    // Untouched, the stored day stays as it was; set, it is "yyyy-MM-dd";
    // unchecked, NULL.
    if (const std::optional<QString> stored = mStoredDOB.text(*dc_ppl_DOB))
        return *stored;
    if (dc_ppl_DOB->Checked())
        return dc_ppl_DOB->SQLDate();
    // A null QString, not the empty text that the other kinds give for an empty field.
    return {};
}

// What fill() disables during a load: the input fields, the Save button, the three lists and the
// buttons of two of them. Save is among them so that it is off during the load, and fill() leaves
// it off afterwards.
QList<QWidget*> PeoplePage::loadedControls() const {
    QList<QWidget*> controls;
    for (const Field& field : mFields)
        controls << field.control;
    controls << pb_SavePeople << lb_Communication << lb_Contact << lb_people_Pet << sg_Communication
             << sg_Contact;
    return controls;
}

// ---------------------------------------------------------------- loading

bool PeoplePage::fill() {
    // Shows the person whose GUID the window holds; the answer is true once the record is on the
    // page. The GUID of a new person not saved yet has no record, so the function then returns
    // false and leaves that entry as it is.
    const QString guid = mWindow.mCurrentPeopleGUID;
    // Read first: a GUID without a person leaves the page as it was.
    const std::optional<PersonRecord> person = PeopleStore(mDatabase.database()).record(guid);
    if (!person)
        return false;
    // Here it is certain that another person will be shown, so a new one never saved can go. The
    // window's GUID names the next person by now, and leaveUnsaved() does not clear it in that
    // case.
    leaveUnsaved();
    // Has to stand before the fields are disabled, because it enables the three state popups at
    // its end. Called later, it would let the values loaded into them count as edits. The popups
    // also need their entries before loadField() selects one.
    refillStatus();

    // Filled while disabled: the change handlers ignore what the load sets.
    // After an error on the way the page stays disabled, so that a half
    // loaded person can be neither edited nor saved.
    const QList<QWidget*> controls = loadedControls();
    for (QWidget* control : controls)
        control->setEnabled(false);
    clearMarks();
    // Made from the stored record, not from the fields, which still hold the person before.
    lbl_TitlePeople->setText(
        titleOf(person->firstname, person->lastname, person->zip, person->city));

    // A stored choice that a popup lacks is kept as its extra row.
    for (const Field& field : mFields)
        loadField(field, *person);

    mNewPeople = false;
    // Runs while the list and its buttons are still disabled; they are enabled together with the
    // fields below.
    LoadCommunication();
    // Save stays off, as nothing has been edited yet; edited() turns it on.
    for (QWidget* control : controls) {
        if (control != pb_SavePeople)
            control->setEnabled(true);
    }
    // Also takes away the "unsaved" text of the person before, by which pb_CancelPeople_Action()
    // decides whether to ask.
    lbl_ppl_StateText->clear();
    // The communication list is filled already.
    if (tp_People->currentIndex() != 0)
        Load_PeoplePanel();
    return true;
}

void PeoplePage::Load_PeoplePanel() {
    // Loads the visible tab alone; the others follow when the user turns to them. This keeps
    // stepping through people from querying contacts and pets or calling up a map that nobody
    // looks at.
    switch (tp_People->currentIndex()) {
    case 0:
        LoadCommunication();
        break;
    case 1:
        Listbox_Contact();
        break;
    case 2:
        Listbox_PeoplePet();
        break;
    case 3:
        // The address as the fields hold it, saved or not.
        if (!mWindow.mCurrentPeopleGUID.isEmpty())
            UpdateMap(mapAddress());
        break;
    default:
        break;
    }
}

// Joins street, city, ZIP and country with commas: "Main St 5", "Ulm", "89073" and "D" give "Main
// St 5, Ulm, 89073, D". An empty field leaves its comma behind, so without the street the text
// begins with ", Ulm".
QString PeoplePage::mapAddress() const {
    return tf_ppl_Street->text() + QStringLiteral(", ") + tf_ppl_City->text() +
           QStringLiteral(", ") + tf_ppl_ZIP->text() + QStringLiteral(", ") +
           pm_ppl_Country->Text();
}

QString PeoplePage::titleLine() const {
    return lbl_TitlePeople->text().trimmed();
}

// Empties the three state popups and fills them again from the value list. No choice is made here:
// both callers set one afterwards, through loadField() or clearField().
void PeoplePage::refillStatus() {
    SelectablePopupMenu* const popups[] = {pm_ppl_Status, pm_ppl_Status2, pm_ppl_Status3};
    for (SelectablePopupMenu* popup : popups) {
        // Disabled first, so that dropping the selection and the rows does not reach edited() as a
        // change by the user.
        popup->setEnabled(false);
        popup->setListIndex(-1);
        popup->DeleteAllRows();
    }
    // In the order they were entered, the same in all three.
    const QStringList entries =
        ValueListStore(mDatabase.database()).entriesAsEntered(Strings::kVL_PeopleState());
    for (SelectablePopupMenu* popup : popups) {
        for (const QString& entry : entries)
            popup->AddRow(entry);
        // The popups are enabled when this returns, so a caller that goes on to set values must
        // disable them again.
        popup->setEnabled(true);
    }
}

// The error provider belongs to the main window, so the marks are cleared control by control and
// those on other pages are left alone.
void PeoplePage::clearMarks() {
    ErrorProvider* marks = mWindow.ErrorProvider1;
    for (const Field& field : mFields)
        marks->Clear(field.control);
}

// "Eva", "Muster", "89073" and "Ulm" give "Eva Muster (89073 Ulm)". With all parts empty the
// spaces and brackets would remain, which is why People_New() clears the label instead of calling
// this.
QString PeoplePage::titleOf(const QString& first, const QString& last, const QString& zip,
                            const QString& city) const {
    return first + QLatin1Char(' ') + last + QStringLiteral(" (") + zip + QLatin1Char(' ') + city +
           QLatin1Char(')');
}

// Runs at each switch of the tab, so the tab turned to is read afresh and shows what has been
// stored since its last visit.
void PeoplePage::tp_People_Change() {
    Load_PeoplePanel();
}

// This method and the next three pass on to the object that runs that part of the page, so that
// Load_PeoplePanel() and callers outside need to know the page alone.
void PeoplePage::LoadCommunication() {
    mCommunication->LoadCommunication();
}

void PeoplePage::Listbox_Contact() {
    mContacts->Listbox_Contact();
}

void PeoplePage::Listbox_PeoplePet() {
    mPets->Listbox_PeoplePet();
}

void PeoplePage::UpdateMap(const QString& address) {
    mMap->UpdateMap(address);
}

// ---------------------------------------------------------------- new person

void PeoplePage::People_New() {
    // Disabling the fields below takes the focus from the one being typed
    // into; it gets it back at the end.
    const QPointer<QWidget> before = QApplication::focusWidget();
    // Must run before mUnsavedGUID gets its new value below. Otherwise, with New chosen twice in a
    // row, the entries stored under the first GUID could no longer be found and discarded.
    leaveUnsaved();
    // Before the fields are disabled, as in fill(), because it ends by enabling the state popups.
    refillStatus();
    // Disabled fields keep clearField() from marking the empty record as edited.
    for (const Field& field : mFields)
        field.control->setEnabled(false);
    pb_SavePeople->setEnabled(false);
    clearMarks();
    for (const Field& field : mFields)
        clearField(field);

    // Nothing of the person shown before stays in sight.
    lb_Communication->DeleteAllRows();
    lb_Contact->DeleteAllRows();
    lb_people_Pet->DeleteAllRows();
    lbl_TitlePeople->clear();
    // The map is emptied here as well, since it would otherwise still show the address of the
    // person before.
    mMap->clear();

    for (const Field& field : mFields)
        field.control->setEnabled(true);
    for (QWidget* control :
         {static_cast<QWidget*>(lb_Communication), static_cast<QWidget*>(lb_Contact),
          static_cast<QWidget*>(lb_people_Pet)})
        control->setEnabled(true);
    // Makes People_Save() insert a record rather than update one.
    mNewPeople = true;
    // The GUID is made now and not at the save, so that communication entries and contacts can be
    // stored under it while the person has no record yet.
    mWindow.mCurrentPeopleGUID = Guid::make();
    // A copy of its own, because the window's GUID changes as soon as another person is chosen in
    // the list, and leaveUnsaved() must still know which one to discard.
    mUnsavedGUID = mWindow.mCurrentPeopleGUID;
    // Entries and contacts can be added at once; nothing is selected to
    // delete.
    sg_Communication->setEnabled(true);
    sg_Communication->SetSegmentEnabled(1, false);
    sg_Contact->setEnabled(true);
    sg_Contact->SetSegmentEnabled(1, false);
    // This text is not the "unsaved" one, so Cancel leaves an untouched new record without a
    // question. The first edit changes it.
    lbl_ppl_StateText->setText(Strings::kRecord_New());
    // The earlier focus is held in a QPointer, which turns null should that widget be deleted in
    // the meantime.
    FieldFocus::keepKeysOnTab(tp_People->currentWidget(), before, mFields, tp_People);
}

void PeoplePage::leaveUnsaved() {
    // Does nothing for a person that has a record, so callers need not check first.
    if (!mNewPeople)
        return;
    // Copied before the member is cleared, since both the comparison and the delete below need it.
    // The flag and the member are reset before the delete, so a failing delete is reported once
    // and not tried again at the next change of person.
    const QString guid = mUnsavedGUID;
    mNewPeople = false;
    mUnsavedGUID.clear();
    // Gone for good: "People details" leads to the list rather than to a
    // person that is not there.
    if (mWindow.mCurrentPeopleGUID == guid)
        mWindow.mCurrentPeopleGUID.clear();
    // A database error is reported and not passed on, so the caller can go on to show the next
    // person.
    try {
        PeopleStore(mDatabase.database()).discardUnsaved(guid);
    } catch (const DatabaseError& error) {
        mServices.writeFailed(
            WriteErrors::line(WriteErrors::DeletingFrom, QStringLiteral("com"), {}), error);
    }
}

// ---------------------------------------------------------------- checking and saving

void PeoplePage::People_Validate() {
    using FormRules::blank;
    using FormRules::shorterThan;
    // A date still being typed is read (or refused) first.
    const bool refusedDates = FormChecks::datesRefused(*this);
    // Nothing is trimmed for the last name; street, ZIP and city need a
    // character that is not blank (Ulm, Hof and three-digit postcodes are
    // real).
    mValidate = FormChecks::check(
        mServices, *mWindow.ErrorProvider1,
        {
            {tf_ppl_LastName, shorterThan(tf_ppl_LastName->text(), 2),
             Strings::kError_PeopleLastName()},
            {tf_ppl_Street, blank(tf_ppl_Street->text()), Strings::kError_PeopleStreet()},
            {tf_ppl_ZIP, blank(tf_ppl_ZIP->text()), Strings::kError_PeopleZIP()},
            {tf_ppl_City, blank(tf_ppl_City->text()), Strings::kError_PeopleCity()},
            {pm_ppl_Status, shorterThan(pm_ppl_Status->Text(), 2), Strings::kError_PeopleStatus()},
        },
        FormChecks::Skip::Nothing, refusedDates);
}

bool PeoplePage::People_Save() {
    // Leaves 0 in mValidate when nothing was refused. A last name of one character, a blank
    // street, ZIP or city, or a first state shorter than two characters is refused; the country is
    // not checked.
    People_Validate();
    if (mValidate != 0) {
        mServices.beep();
        return false;
    }
    PersonRecord person;
    // The window's GUID names the record. For a new person it is the one made in People_New(), so
    // entries stored under it before the save belong to the record afterwards.
    person.guid = mWindow.mCurrentPeopleGUID;
    for (const Field& field : mFields)
        person.*field.value = fieldValue(field);

    // Chooses between insert and update, and names the one that failed in the message below.
    const bool inserting = mNewPeople;
    try {
        PeopleStore store(mDatabase.database());
        if (inserting)
            store.insertRecord(person);
        else
            store.updateRecord(person);
    } catch (const DatabaseError& error) {
        mServices.writeFailed(
            WriteErrors::line(inserting ? WriteErrors::Inserting : WriteErrors::Updating,
                              QStringLiteral("people"), {}),
            error);
        // Nothing has been reset at this point: the edits, the Save button and mNewPeople are as
        // they were, so the user can save again and a new person is still inserted.
        return false;
    }
    // From here on the person has a record. The next save updates it, and leaveUnsaved() no longer
    // discards its entries.
    mNewPeople = false;
    mUnsavedGUID.clear();
    // The date just written becomes the stored one, so a later save that leaves the control alone
    // writes the same text again.
    mStoredDOB = KeptDate(*dc_ppl_DOB, person.dayOfBirth);
    mWindow.ErrorProvider1->ClearAll();
    mWindow.reload_LB_People = true;
    // mChanged, the state text and the Save button together say whether there are unsaved edits.
    // edited() sets all three and this block takes them all back; with one left over, the user
    // would be asked about edits that are already stored.
    mWindow.mChanged = false;
    lbl_ppl_StateText->setText(Strings::kRecord_Saved());
    pb_SavePeople->setEnabled(false);
    // The title follows the stored name and place.
    lbl_TitlePeople->setText(titleOf(person.firstname, person.lastname, person.zip, person.city));
    return true;
}

void PeoplePage::pb_SavePeople_Action() {
    // The result is not needed: a refused or failed save has told the user already, and the page
    // stays either way.
    People_Save();
}

// ---------------------------------------------------------------- leaving the page

void PeoplePage::pb_CancelPeople_Action() {
    // Goes by the text that edited() sets. An untouched, new or just saved record has another text
    // or none and leads straight to the list.
    if (lbl_ppl_StateText->text() == Strings::kRecord_Unsaved()) {
        mServices.beep();
        const int answer = mServices.alert(Services::Icon::Caution, Strings::kUnsaved_Warning(),
                                           Strings::kUnsaved_Explanation(), Strings::kSave(),
                                           QString(), Strings::kNoSave());
        // Action is the Save button and Alternate the one that gives up the edits.
        if (answer == Services::Action) {
            if (!People_Save())
                return; // the edits stay, and so does the page
        } else if (answer == Services::Alternate) {
            // Reset before the switch to the list below, so that the window does not take the
            // edits just given up for open ones.
            mWindow.mChanged = false;
            pb_SavePeople->setEnabled(false); // given up: nothing left to ask about
        } else {
            // Neither button was chosen: the page and its edits stay as they are.
            return;
        }
    }
    mWindow.DoPanel_PeopleList();
}

void PeoplePage::pb_PeopleForward_Action() {
    step(1);
}

void PeoplePage::pb_PeopleBack_Action() {
    step(-1);
}

// Moves by delta rows in the people list, 1 for the next person and -1 for the one before, and
// shows the person found there. It goes by the rows as the list shows them now, so a search or
// filter there limits the steps too.
void PeoplePage::step(int delta) {
    // From the shown person's own row: the list's selection, or the row last
    // chosen there, as a rule; otherwise looked up.
    myListBox& list = *mWindow.peopleList()->lb_People;
    // A reference, so it follows the window's value, which setListIndex() below can change through
    // the list's Change handler. It is used for the search alone, before that call.
    const QString& shown = mWindow.mCurrentPeopleGUID;
    const int rows = list.RowCount();
    // Takes whatever row number it is given: -1 for no selection, or a remembered row past the end
    // of a list that has become shorter, simply answers false.
    auto holds = [&](int row) { return row >= 0 && row < rows && list.RowTag(row) == shown; };
    int row = -1;
    // Without a shown person there is nothing to look for, and row stays -1. An empty GUID could
    // otherwise match a row with an empty tag.
    if (!shown.isEmpty()) {
        if (holds(list.ListIndex()))
            row = list.ListIndex();
        else if (holds(mWindow.mRowIndex))
            row = mWindow.mRowIndex;
        else
            for (int i = 0; i < rows && row < 0; ++i)
                if (holds(i))
                    row = i;
    }
    // With 10 rows and the person in row 9, forward gives 10 and beeps, while back gives 8. For a
    // person not in the list, row is -1 and forward would give 0, a valid row; the separate test
    // of row stops that.
    const int target = row + delta;
    if (row < 0 || target < 0 || target >= rows) {
        mServices.beep();
        return;
    }
    // Asked after the range check, so that the question about unsaved edits does not come up when
    // there is nowhere to go. On false the page stays with its person.
    if (!mWindow.SaveChanged())
        return;
    // Selection, row index and GUID are all moved before the page is shown, because fill() reads
    // the GUID from the window and the next step starts from the selected row.
    list.setListIndex(target);
    mWindow.mRowIndex = target;
    mWindow.mCurrentPeopleGUID = list.RowTag(target).toString();
    mWindow.DoPanel_People();
}

// ---------------------------------------------------------------- edits

void PeoplePage::edited(QWidget* control) {
    // The common end of all the change handlers below.
    if (!control->isEnabled())
        return; // the page itself is filling it
    // The mark goes with the first change, before the new value is checked; the next save checks
    // it again.
    if (const Field* row = field(control); row && row->clearsMark)
        mWindow.ErrorProvider1->Clear(control);
    pb_SavePeople->setEnabled(true);
    mWindow.mChanged = true;
    lbl_ppl_StateText->setText(Strings::kRecord_Unsaved());
    // Sent after the flag, the button and the text are set, so that a receiver finds the page in
    // its edited state.
    Q_EMIT recordEdited();
}

// From here on there is one handler for each row of mFields, named in that row. Each hands over
// its own control, which edited() needs for the enabled test and the error mark.
void PeoplePage::pm_ppl_Salutation_Change() {
    edited(pm_ppl_Salutation);
}
void PeoplePage::pm_ppl_Title_Change() {
    edited(pm_ppl_Title);
}
void PeoplePage::tf_ppl_FirstName_TextChange() {
    edited(tf_ppl_FirstName);
}
void PeoplePage::tf_ppl_LastName_TextChange() {
    edited(tf_ppl_LastName);
}
void PeoplePage::tf_ppl_BirthName_TextChange() {
    edited(tf_ppl_BirthName);
}
void PeoplePage::tf_ppl_Street_TextChange() {
    edited(tf_ppl_Street);
}
void PeoplePage::pm_ppl_Country_Change() {
    edited(pm_ppl_Country);
}
void PeoplePage::tf_ppl_ZIP_TextChange() {
    edited(tf_ppl_ZIP);
}
void PeoplePage::tf_ppl_City_TextChange() {
    edited(tf_ppl_City);
}
// The first state is the one that must be chosen before the record can be saved; the second and
// third may stay empty.
void PeoplePage::pm_ppl_Status_Change() {
    edited(pm_ppl_Status);
}
void PeoplePage::pm_ppl_Status2_Change() {
    edited(pm_ppl_Status2);
}
void PeoplePage::pm_ppl_Status3_Change() {
    edited(pm_ppl_Status3);
}
void PeoplePage::tf_ppl_Education_TextChange() {
    edited(tf_ppl_Education);
}
void PeoplePage::tf_ppl_Job_TextChange() {
    edited(tf_ppl_Job);
}
void PeoplePage::tf_ppl_IdentityCard_TextChange() {
    edited(tf_ppl_IdentityCard);
}
void PeoplePage::pm_ppl_MartialStatus_Change() {
    edited(pm_ppl_MartialStatus);
}
void PeoplePage::dc_ppl_DOB_ValueChanged() {
    // Tested here as well as in edited(), because the tooltip below must not be touched during a
    // load, when loadField() may quote an unreadable stored date in it.
    if (!dc_ppl_DOB->isEnabled())
        return;
    // Once the user has set the date, a note about the unreadable stored text no longer applies.
    dc_ppl_DOB->setToolTip(Strings::kPeople_DOBHelp());
    edited(dc_ppl_DOB);
}
void PeoplePage::tf_ppl_PlaceofBirth_TextChange() {
    edited(tf_ppl_PlaceofBirth);
}
void PeoplePage::cb_ppl_Infos_Action() {
    edited(cb_ppl_Infos);
}
void PeoplePage::ta_ppl_Note_TextChange() {
    edited(ta_ppl_Note);
}
