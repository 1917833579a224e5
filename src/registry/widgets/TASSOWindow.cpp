/*
 * Shows the form that registers one animal with the TASSO registry or changes an existing
 * registration, and hands its values to an AnimalRegistration that sends them. LoadData must run
 * before a request can go out: it cleans the form, starts fetching the consent texts, fills holder
 * and animal from the database and settles the task. An edit clears the field's mark and lets
 * updateRegister decide about the button. pb_Register_Action checks, sends and then follows the
 * exchange, whose finished signal closes the window or frees it for another attempt. Loading
 * disables a field while writing it, which is how fieldChanged tells loading from typing.
 */
#include "registry/widgets/TASSOWindow.h"

#include "app/AppCore.h"
#include "app/widgets/SelectablePopupMenu.h"
#include "base/Guard.h"
#include "base/Services.h"
#include "controls/DateControl.h"
#include "controls/ErrorProvider.h"
#include "controls/FormLayout.h"
#include "controls/TextArea.h"
#include "db/BreedStore.h"
#include "db/ComStore.h"
#include "db/PeopleStore.h"
#include "db/PetStore.h"
#include "db/TassoStore.h"
#include "db/ValueListStore.h"
#include "dialogs/DialogParts.h"
#include "menus/widgets/MainMenuBar.h"
#include "registry/AnimalRegistration.h"
#include "registry/CountryDialCodes.h"
#include "registry/RegistryClient.h"
#include "registry/widgets/ConsentTexts.h"
#include "registry/widgets/HolderMarks.h"
#include "text/Strings.h"
#include "text/strings/AnimalIdentityStrings.h"
#include "text/strings/CommunicationStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/IntakeStrings.h"
#include "text/strings/ListsStrings.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/PeopleStrings.h"
#include "text/strings/PrefsStrings.h"
#include "text/strings/RegistryStrings.h"
#include "text/strings/UsersStrings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QValidator>

using namespace FormAnchors;

namespace {

// Typing gives at most 15 digits. A stored number of another form (set
// while the user is not typing in the field) is shown and sent as it is and
// may still be shortened; it is never rewritten or cut.
class TransponderValidator final : public QValidator {
public:
    // The validator is a child of the field and goes with it. mBefore starts empty, so it has to
    // be attached while the field is still empty, as CreateControls does.
    explicit TransponderValidator(QLineEdit* field) : QValidator(field), mField(field) {
        // The text before each change: a change is validated before it is
        // reported.
        Guard::connect(field, &QLineEdit::textChanged, this,
                       [this](const QString& text) { mBefore = text; });
    }

    State validate(QString& input, int&) const override {
        return Guard::answer(Invalid, [&] {
            // An empty text matches too, so the field can be cleared. The end is \z rather than $,
            // because $ would also accept a line break after the digits.
            static const QRegularExpression digits(QStringLiteral("\\A[0-9]{0,15}\\z"));
            if (digits.match(input).hasMatch())
                return Acceptable;
            // Intermediate lets the text stand without calling it complete. With focus in the
            // field, typing a letter behind "123" makes four characters out of three and is turned
            // down, while deleting one character from a stored "AB 1234" leaves six out of seven
            // and passes. A replacement of the same length does not count as shortening.
            if (!mField->hasFocus() || input.size() < mBefore.size())
                return Intermediate;
            return Invalid;
        });
    }

private:
    // Not owned: the field is the validator's parent and outlives it.
    QLineEdit* mField;
    QString mBefore;
};

// Writes a field as loading does: disabled meanwhile, so that its handler
// neither clears a mark nor enables Register.
template <typename Write> void writeField(QWidget* field, Write write) {
    // The field ends up enabled whatever it was before. Filling therefore has to be finished
    // before LoadData disables one half of the form for a change; a later write would open that
    // field again.
    field->setEnabled(false);
    write();
    field->setEnabled(true);
}

void writeText(QLineEdit* field, const QString& text) {
    writeField(field, [&] { field->setText(text); });
}

// The popup's Change handler still runs during this write. pm_Genre_Change and pm_Country_Change
// do not look at the enabled state and do their work here as well, which the filling relies on.
void writePopup(SelectablePopupMenu* popup, const QString& text) {
    writeField(popup, [&] { popup->SelectValue(text); });
}

} // namespace

// The order is fixed: Layout makes mContent, CreateControls puts the controls on it, ConsentTexts
// needs the three labels, and the handlers are bound last so that setting the initial rows sets
// off none of them.
TASSOWindow::TASSOWindow(Hosted<AppCore> on, Services& services, QWidget* parent)
    : QDialog(parent), mCore(on.source), mServices(services), mHost(on.host) {
    Layout();
    CreateControls();
    // updateRegister reads mTexts, so the callback may only come once this assignment is done.
    mTexts = new Registry::ConsentTexts(
        mCore,
        {{lbl_Static1, &AppCore::tasso_Consent_UserAuthentication},
         {lbl_Static2, &AppCore::tasso_Consent_PetHolderDataProcessing},
         {lbl_Static3, &AppCore::tasso_Consent_PetHolderOption1}},
        &AppCore::tasso_Consent_PetHolderDataProcessing, [this] { updateRegister(); }, this);
    BindHandlers();
}

TASSOWindow::~TASSOWindow() = default;

// pb_Register_Action copies the handler into the exchange it starts. A handler set afterwards
// applies to the next request, not to the one under way.
void TASSOWindow::setStoredHandler(std::function<void(const QString&)> stored) {
    mStored = std::move(stored);
}

// ---------------------------------------------------------------- layout

void TASSOWindow::Layout() {
    setObjectName(QStringLiteral("TASSOWindow"));
    // Closing destroys the window, so whatever must survive it, such as a request waiting for its
    // answer, cannot be owned by the window.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Strings::kTasso_Register());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint);
    // Shown without waiting: the main window stays usable beside it.
    setWindowModality(Qt::NonModal);
    setSizeGripEnabled(true);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    // The menu bar belongs to the layout and not to mContent, so the form's coordinates start
    // below it.
    box->setMenuBar(mHost.menuBar().createMenuBar(this));
    mContent = new QWidget(this);
    mContent->setObjectName(QStringLiteral("TASSOWindowContent"));
    mContent->setMinimumSize(kWidth, kHeight);
    box->addWidget(mContent);
    // The hint contains the menu bar's height besides the content's minimum, so the form opens at
    // its full designed size. _WindowSize_Action comes back to the same size.
    resize(minimumSizeHint());
}

void TASSOWindow::CreateControls() {
    mForm = new FormLayout(mContent, kWidth, kHeight);
    FormLayout& form = *mForm;
    QWidget* c = mContent;
    QFont bold = font();
    bold.setBold(true);

    // `leftmost` is how far left the label may grow. For lbl_Mail (left 40, width 100, leftmost
    // 24) room is 40 + 100 - 24 - 4 = 112, and with the 4 pixels added in the loop a text of up to
    // 108 pixels keeps its size.
    auto label = [&](const char* name, const QString& text, int left, int top, int width,
                     int leftmost) {
        QLabel* l = DialogParts::label(c, name, text);
        // A longer translation takes room to the left, and what still does
        // not fit is set a little smaller (down to three quarters) rather
        // than cut.
        const int room = left + width - leftmost - 4;
        QFont small = l->font();
        const qreal designed = small.pointSizeF();
        // The size falls in half points and is tested before each step: 12 points can go down to
        // 9.0 but not to 8.5. A font set in pixels reports a point size of -1 and is left alone,
        // because -1.5 is not at least -0.75.
        while (QFontMetrics(small).horizontalAdvance(text) + 4 > room &&
               small.pointSizeF() - 0.5 >= designed * 0.75)
            small.setPointSizeF(small.pointSizeF() - 0.5);
        l->setFont(small);
        DialogParts::placeLabel(form, l, left, top, width, 20, L | T, leftmost);
        return l;
    };
    // The last number of a place call is the tab position. The positions run from 1 to 31 without
    // a gap through the consent boxes, the holder, the animal and the buttons, so a control put in
    // between moves those behind it.
    auto field = [&](const char* name, const QString& help, int left, int top, int width,
                     unsigned anchors, int tab) {
        QLineEdit* f = DialogParts::textField(c, name, help);
        form.place(f, left, top, width, 22, anchors, tab);
        return f;
    };
    auto popup = [&](const char* name, const QString& rows, const QString& help, int left, int top,
                     int width, int tab) {
        SelectablePopupMenu* p = DialogParts::popup(c, name, help);
        // These rows are only a start for the genre and the breed: LoadValuelist and LoadBreeds
        // replace them with the database's own entries.
        p->setInitialValue(rows);
        form.place(p, left, top, width, 20, L | T, tab);
        return p;
    };
    auto box = [&](const char* name, const QString& text, const QString& help) {
        auto* b = new QCheckBox(text, c);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(help);
        b->setFont(bold);
        return b;
    };
    auto staticText = [&](const char* name) {
        auto* l = new QLabel(c);
        l->setObjectName(QLatin1String(name));
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The registry's words, shown as they are: never read as markup.
        l->setTextFormat(Qt::PlainText);
        l->setFocusPolicy(Qt::NoFocus);
        // Until the registry's text is in: a notice in the interface's
        // language rather than a German sentence.
        l->setText(Strings::kTasso_TextsMissing());
        return l;
    };

    // The group boxes first: they lie under their fields.
    gb_Owner = new QGroupBox(Strings::kTasso_DataOwner(), c);
    gb_Owner->setObjectName(QStringLiteral("gb_Owner"));
    form.place(gb_Owner, 20, 101, 472, 396, L | T | B);
    gb_Pet = new QGroupBox(Strings::kTasso_DataPet(), c);
    gb_Pet->setObjectName(QStringLiteral("gb_Pet"));
    // Additional width goes to the animal's side, since this box and its text fields are anchored
    // left and right while the holder's half keeps its width. Additional height goes to ta_Marks;
    // the bands below stay at the bottom edge.
    form.place(gb_Pet, 504, 101, 436, 396, L | T | R | B);

    // Band 1
    cb_TassoUser =
        box("cb_TassoUser", Strings::kTasso_UserConsent(), Strings::kTasso_UserConsentHelp());
    form.place(cb_TassoUser, 20, 20, 920, 20, L | T | R, 1);
    lbl_Static1 = staticText("lbl_Static1");
    form.place(lbl_Static1, 40, 41, 900, 56, L | T | R);

    // The holder
    lbl_Mail = label("lbl_Mail", Strings::kTasso_Mail(), 40, 138, 100, 24);
    tf_Mail = field("tf_Mail", Strings::kTasso_MailHelp(), 152, 138, 324, L | T, 2);
    lbl_Name = label("lbl_Name", Strings::kTasso_Name(), 40, 170, 100, 24);
    tf_Name = field("tf_Name", Strings::kTasso_NameHelp(), 152, 169, 324, L | T, 3);
    lbl_Salutation = label("lbl_Salutation", Strings::kTasso_Salutation(), 40, 202, 100, 24);
    pm_Salutation = popup("pm_Salutation", Strings::kList_Salutation(),
                          Strings::kTasso_SalutationHelp(), 152, 202, 104, 4);
    lbl_Title = label("lbl_Title", Strings::kTasso_Title(), 268, 202, 84, 260);
    pm_Title =
        popup("pm_Title", Strings::kList_Title(), Strings::kTasso_TitleHelp(), 364, 202, 112, 5);
    lbl_FirstName = label("lbl_FirstName", Strings::kTasso_FirstName(), 40, 234, 100, 24);
    tf_FirstName = field("tf_FirstName", Strings::kTasso_FirstNameHelp(), 152, 233, 324, L | T, 6);
    lbl_Lastname = label("lbl_Lastname", Strings::kTasso_LastName(), 40, 266, 100, 24);
    tf_Lastname = field("tf_Lastname", Strings::kTasso_LastNameHelp(), 152, 265, 324, L | T, 7);
    lbl_Street = label("lbl_Street", Strings::kTasso_Street(), 40, 298, 100, 24);
    tf_Street = field("tf_Street", Strings::kTasso_StreetHelp(), 152, 297, 324, L | T, 8);
    lbl_Country = label("lbl_Country", Strings::kTasso_Country(), 40, 330, 100, 24);
    pm_Country = popup("pm_Country", Strings::kList_Country(), Strings::kTasso_CountryHelp(), 152,
                       330, 104, 9);
    lbl_ZIP = label("lbl_ZIP", Strings::kTasso_ZIP(), 40, 362, 100, 24);
    tf_ZIP = field("tf_ZIP", Strings::kTasso_ZIPHelp(), 152, 361, 104, L | T, 10);
    lbl_City = label("lbl_City", Strings::kTasso_City(), 40, 394, 100, 24);
    tf_City = field("tf_City", Strings::kTasso_CityHelp(), 152, 393, 324, L | T, 11);
    lbl_Phone = label("lbl_Phone", Strings::kTasso_Phone(), 40, 426, 100, 24);
    tf_PhoneInt =
        field("tf_PhoneInt", Strings::kTasso_PhoneInternationalHelp(), 152, 425, 56, L | T, 12);
    tf_PhonePrefix =
        field("tf_PhonePrefix", Strings::kTasso_PhonePrefixHelp(), 220, 425, 80, L | T, 13);
    tf_Phone = field("tf_Phone", Strings::kTasso_PhoneHelp(), 312, 425, 164, L | T, 14);
    lbl_Mobile = label("lbl_Mobile", Strings::kTasso_Mobile(), 40, 458, 100, 24);
    tf_MobileInt =
        field("tf_MobileInt", Strings::kTasso_MobileInternationalHelp(), 152, 457, 56, L | T, 15);
    tf_MobilePrefix =
        field("tf_MobilePrefix", Strings::kTasso_MobilePrefixHelp(), 220, 457, 80, L | T, 16);
    tf_Mobile = field("tf_Mobile", Strings::kTasso_MobileHelp(), 312, 457, 164, L | T, 17);

    // The animal
    lbl_PetName = label("lbl_PetName", Strings::kPet_Name(), 524, 138, 100, 508);
    tf_PetName = field("tf_PetName", Strings::kPet_NameHelp(), 636, 137, 284, L | T | R, 18);
    tf_PetName->setPlaceholderText(Strings::kTasso_Hint());
    lbl_Transponder = label("lbl_Transponder", Strings::kPet_Transponder(), 524, 170, 100, 508);
    tf_Transponder =
        field("tf_Transponder", Strings::kPet_TransponderHelp(), 636, 169, 182, L | T | R, 19);
    tf_Transponder->setPlaceholderText(Strings::kTasso_Hint());
    tf_Transponder->setValidator(new TransponderValidator(tf_Transponder));
    lbl_Genre = label("lbl_Genre", Strings::kPet_Genre(), 524, 202, 100, 508);
    pm_Genre =
        popup("pm_Genre", Strings::kList_Genre(), Strings::kPet_GenreHelp(), 636, 202, 124, 20);
    lbl_Breed = label("lbl_Breed", Strings::kPet_Breed(), 524, 234, 100, 508);
    pm_Breed =
        popup("pm_Breed", Strings::kList_Dogs(), Strings::kPet_GenreHelp(), 636, 234, 228, 21);
    lbl_Colour = label("lbl_Colour", Strings::kPet_Colour(), 524, 266, 100, 508);
    tf_Colour = field("tf_Colour", Strings::kPet_ColourHelp(), 636, 265, 284, L | T | R, 22);
    tf_Colour->setPlaceholderText(Strings::kTasso_Hint());
    lbl_Sex = label("lbl_Sex", Strings::kPet_Sex(), 524, 298, 100, 508);
    pm_Sex = popup("pm_Sex", Strings::kList_Sex(), Strings::kPet_SexHelp(), 636, 298, 124, 23);
    lbl_Neutered = label("lbl_Neutered", Strings::kPet_Neutered(), 524, 330, 100, 508);
    pm_Neutered = popup("pm_Neutered", Strings::kList_Neutered(), Strings::kPet_NeuteredHelp(), 636,
                        330, 124, 24);
    lbl_DOB = label("lbl_DOB", Strings::kPet_DOB(), 524, 362, 100, 508);
    dc_DOB = new DateControl(mServices, c);
    dc_DOB->setObjectName(QStringLiteral("dc_DOB"));
    dc_DOB->setToolTip(Strings::kPet_DOBHelp());
    dc_DOB->SetEmptyDates(true);
    dc_DOB->SetDateFormat(QStringLiteral("dd.MM.yyyy"));
    dc_DOB->SetNoDate();
    form.place(dc_DOB, 636, 361, 124, 23, L | T, 25);
    lbl_Marks = label("lbl_Marks", Strings::kPet_Marks(), 524, 394, 100, 508);
    ta_Marks = new TextArea(mServices, mHost.spellChecker(), c);
    ta_Marks->setObjectName(QStringLiteral("ta_Marks"));
    ta_Marks->setToolTip(Strings::kPet_MarksHelp());
    ta_Marks->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    form.place(ta_Marks, 636, 393, 284, 84, L | T | R | B, 26);

    // Band 3
    cb_Tasso = box("cb_Tasso", Strings::kTasso_Consent(), Strings::kTasso_ConsentHelp());
    form.place(cb_Tasso, 20, 509, 920, 20, L | R | B, 27);
    lbl_Static2 = staticText("lbl_Static2");
    form.place(lbl_Static2, 40, 530, 900, 40, L | R | B);
    cb_TassoInfo = box("cb_TassoInfo", Strings::kTasso_Info(), Strings::kTasso_InfoHelp());
    form.place(cb_TassoInfo, 20, 574, 920, 20, L | R | B, 28);
    lbl_Static3 = staticText("lbl_Static3");
    form.place(lbl_Static3, 40, 595, 900, 40, L | R | B);
    cb_TassoHolder = box("cb_TassoHolder", Strings::kTasso_Holder(), Strings::kTasso_HolderHelp());
    // Hidden until fillHolderFromPerson offers it. request() reads the box even while it is
    // hidden, so hiding it has to go together with unticking it, as in startClean.
    cb_TassoHolder->hide();
    form.place(cb_TassoHolder, 20, 640, 456, 20, L | R | B, 29);
    pb_Cancel = DialogParts::button(c, "pb_Cancel", Strings::kCancel(), Strings::kCancelHelp());
    form.place(pb_Cancel, 692, 640, 88, 20, R | B, 30);
    pb_Register = DialogParts::button(c, "pb_Register", Strings::kTasso_PetRegister(),
                                      Strings::kTasso_PetRegisterHelp());
    // The Enter key presses Register. While the button is disabled the key does nothing, so it
    // cannot get round the conditions in updateRegister.
    pb_Register->setDefault(true);
    pb_Register->setEnabled(false);
    form.place(pb_Register, 792, 640, 148, 20, R | B, 31);
    // In the free space left of the buttons, beside which it stays.
    lbl_Waiting = Registry::waitingLine(c, Qt::AlignRight);
    // cb_TassoHolder ends at 20 + 456 = 476 and pb_Cancel begins at 692; from 484 to 684 the line
    // keeps 8 pixels to either. Being anchored to the right like the buttons, it moves along with
    // them.
    form.place(lbl_Waiting, 484, 632, 200, 36, R | B);

    // The first rows before any handler is bound: no dialling code yet.
    for (SelectablePopupMenu* first : {pm_Genre, pm_Breed, pm_Sex, pm_Neutered, pm_Country})
        first->setListIndex(0);

    ErrorProvider1 = new ErrorProvider(this);
    ErrorProvider1->setObjectName(QStringLiteral("ErrorProvider1"));
}

void TASSOWindow::BindHandlers() {
    // textChanged comes for setText as well as for typing. That is why the handlers have to look
    // at the field's enabled state, and why a dialling code written by pm_Country_Change counts as
    // an edit.
    auto text = [this](QLineEdit* field, void (TASSOWindow::*handler)()) {
        Guard::connect(field, &QLineEdit::textChanged, this, handler);
    };
    auto popup = [this](SelectablePopupMenu* popup, void (TASSOWindow::*handler)()) {
        Guard::connect(popup, &SelectablePopupMenu::Change, this, handler);
    };
    Guard::connect(ta_Marks, &TextArea::TextChange, this, &TASSOWindow::ta_Marks_TextChange);
    text(tf_Transponder, &TASSOWindow::tf_Transponder_TextChange);
    text(tf_Colour, &TASSOWindow::tf_Colour_TextChange);
    text(tf_PetName, &TASSOWindow::tf_PetName_TextChange);
    text(tf_PhonePrefix, &TASSOWindow::tf_PhonePrefix_TextChange);
    text(tf_PhoneInt, &TASSOWindow::tf_PhoneInt_TextChange);
    text(tf_FirstName, &TASSOWindow::tf_FirstName_TextChange);
    text(tf_Mail, &TASSOWindow::tf_Mail_TextChange);
    text(tf_Phone, &TASSOWindow::tf_Phone_TextChange);
    text(tf_City, &TASSOWindow::tf_City_TextChange);
    text(tf_ZIP, &TASSOWindow::tf_ZIP_TextChange);
    text(tf_Street, &TASSOWindow::tf_Street_TextChange);
    text(tf_Lastname, &TASSOWindow::tf_Lastname_TextChange);
    text(tf_Name, &TASSOWindow::tf_Name_TextChange);
    text(tf_MobileInt, &TASSOWindow::tf_MobileInt_TextChange);
    text(tf_MobilePrefix, &TASSOWindow::tf_MobilePrefix_TextChange);
    text(tf_Mobile, &TASSOWindow::tf_Mobile_TextChange);
    Guard::connect(dc_DOB, &DateControl::ValueChanged, this, &TASSOWindow::dc_DOB_ValueChanged);
    popup(pm_Neutered, &TASSOWindow::pm_Neutered_Change);
    popup(pm_Sex, &TASSOWindow::pm_Sex_Change);
    popup(pm_Breed, &TASSOWindow::pm_Breed_Change);
    popup(pm_Genre, &TASSOWindow::pm_Genre_Change);
    popup(pm_Title, &TASSOWindow::pm_Title_Change);
    popup(pm_Salutation, &TASSOWindow::pm_Salutation_Change);
    popup(pm_Country, &TASSOWindow::pm_Country_Change);
    // These two handlers only clear a mark, so it does no harm that startClean's unticking sets
    // them off too. cb_TassoInfo and cb_TassoHolder have no handler; request() simply reads their
    // state.
    Guard::connect(cb_Tasso, &QCheckBox::toggled, this, &TASSOWindow::cb_Tasso_Action);
    Guard::connect(cb_TassoUser, &QCheckBox::toggled, this, &TASSOWindow::cb_TassoUser_Action);
    Guard::connect(pb_Register, &QPushButton::clicked, this, &TASSOWindow::pb_Register_Action);
    Guard::connect(pb_Cancel, &QPushButton::clicked, this, &TASSOWindow::pb_Cancel_Action);
    Guard::connect(ErrorProvider1, &ErrorProvider::MouseDown, this,
                   &TASSOWindow::ErrorProvider1_MouseDown);
}

// The holder's half of the form. startClean enables what is listed here and LoadData disables it
// for a change of the animal, so a holder field missing from the list would stay editable in such
// a change.
QList<QWidget*> TASSOWindow::holderFields() const {
    return {tf_Mail,        tf_Name,      pm_Salutation, pm_Title,       tf_FirstName, tf_Lastname,
            tf_Street,      pm_Country,   tf_ZIP,        tf_City,        tf_PhoneInt,  tf_Phone,
            tf_PhonePrefix, tf_MobileInt, tf_Mobile,     tf_MobilePrefix};
}

// The animal's half, the counterpart of holderFields: the two lists share no control, and a change
// of the registration leaves exactly one of them enabled.
QList<QWidget*> TASSOWindow::petFields() const {
    return {tf_PetName,  pm_Genre, pm_Breed, tf_Colour,     pm_Sex,
            pm_Neutered, ta_Marks, dc_DOB,   tf_Transponder};
}

// ---------------------------------------------------------------- loading

void TASSOWindow::LoadData(const QString& people, const QString& pet, const QString& refID) {
    if (mExchange && mSent) {
        // The request under way belongs to the animal it was sent for; its
        // answer is stored for that one. The dialog only comes to the front.
        raise();
        activateWindow();
        return;
    }
    // A registration that an earlier dialog sent is still waiting for its
    // answer: this one waits with it.
    if (AnimalRegistration* running = AnimalRegistration::running();
        running && running != mExchange)
        follow(running);
    startClean();
    mCurrentPeopleGUID = people;
    mCurrentPetGUID = pet;
    mCurrentRefID = refID;

    // Only this fetch's texts are shown: a text of an earlier fetch (the
    // other set) is not what the registry asks consent to now.
    mCore.tasso_Consent_UserAuthentication.clear();
    mCore.tasso_Consent_PetHolderDataProcessing.clear();
    mCore.tasso_Consent_PetHolderOption1.clear();
    // The texts come while the dialog is filled and used: a registry that is
    // slow or silent keeps nobody waiting.
    mTexts->start(refID.isEmpty() ? Registry::TextSet::Standard : Registry::TextSet::Change);

    // Before fillPet, which can only choose the animal's genre if the list already holds it.
    LoadValuelist();
    if (people.isEmpty())
        fillHolderFromAccount();
    else
        fillHolderFromPerson(people);
    if (!pet.isEmpty())
        fillPet(pet);

    if (refID.isEmpty()) {
        mCurrentTask = Registry::NewRegistration;
        mCurrentChangeTask = Registry::NoChange;
        return;
    }
    // Asked after the filling, so the user sees both halves before deciding which one to change.
    // The fetch of the texts has already been started by then.
    const int answer = mServices.alert(Services::Icon::Note, Strings::kTasso_RegChange(), {},
                                       Strings::kTasso_Owner(), Strings::kTasso_Pet());
    // Any answer but the Action button counts as a change of the animal.
    const bool holder = answer == Services::Action;
    // The half that is not being changed is locked but keeps its loaded values, and request()
    // sends them along. Its disabled state also makes Validate pass over it and fieldChanged
    // ignore it.
    for (QWidget* field : holder ? petFields() : holderFields())
        field->setEnabled(false);
    mCurrentTask = Registry::ChangeRegistration;
    mCurrentChangeTask = holder ? Registry::HolderChange : Registry::PetChange;
}

bool TASSOWindow::isLoadingTexts() const {
    return mTexts->isLoading();
}

void TASSOWindow::enableRegister() {
    // Remembered even if the button cannot be enabled yet. Someone who types while the consent
    // text is still loading finds Register enabled when the text arrives, without having to edit
    // again.
    mEdited = true;
    updateRegister();
}

void TASSOWindow::updateRegister() {
    // A dialog that was never loaded has nothing to wait for.
    const bool sending = isSending();
    // Three conditions have to hold together: something was edited since the last request, the
    // texts no longer hold Register back, and no registration is running. Whatever alters one of
    // them has to call this method, as the texts' callback, follow and the finished handler do.
    pb_Register->setEnabled(mEdited && !mTexts->registerWaits() && !sending);
    lbl_Waiting->setVisible(sending);
}

bool TASSOWindow::isSending() const {
    // Asks for the whole program and not just this dialog, so a request sent from an earlier
    // window blocks this one as well.
    return AnimalRegistration::running() != nullptr;
}

// Used for the dialog's own request and for one found running by LoadData. The difference is kept
// in mSent, which is not touched here.
void TASSOWindow::follow(AnimalRegistration* exchange) {
    mExchange = exchange;
    RESTConnection = exchange->connection();
    // Kept apart from mCurrentPetGUID, since a followed request may belong to another animal than
    // the one shown.
    mExchangePet = exchange->snapshot().petGUID;
    // Every call adds a connection. LoadData therefore leaves out an exchange that is already
    // followed; otherwise its end would be handled twice.
    Guard::connect(exchange, &AnimalRegistration::finished, this,
                   &TASSOWindow::RESTConnection_ContentReceived);
    updateRegister();
}

// Only the fetch of the texts stops here. A registration under way belongs to the application
// object and goes on.
void TASSOWindow::closeEvent(QCloseEvent* event) {
    Guard::run([&] { mTexts->stop(); });
    QDialog::closeEvent(event);
}

void TASSOWindow::startClean() {
    // A dialog used for another animal before: nothing of that one's
    // question, marks or choices stays.
    for (QWidget* field : holderFields() + petFields())
        field->setEnabled(true);
    ErrorProvider1->ClearAll();
    // Consent is given anew for each animal; a tick left from the previous one would be sent as
    // consent for this one.
    for (QCheckBox* box : {cb_TassoUser, cb_Tasso, cb_TassoInfo, cb_TassoHolder})
        box->setChecked(false);
    cb_TassoHolder->hide();
    // No task is set until LoadData has decided on one at its end.
    mCurrentTask = 0;
    mCurrentChangeTask = 0;
    mRegistrationForOrg = false;
}

void TASSOWindow::fillHolderFromAccount() {
    const QList<TassoStore::Account> accounts = TassoStore(mCore.DB()).accounts();
    // Only a single stored account can serve as the holder; with none or with several nothing is
    // written. The registration counts as the organisation's in each of these cases.
    if (accounts.size() == 1) {
        const TassoStore::Account& a = accounts.first();
        writeText(tf_Mail, a.mail);
        writeText(tf_Name, a.name);
        writePopup(pm_Salutation, a.salutation);
        writePopup(pm_Title, a.title);
        writeText(tf_FirstName, a.firstname);
        writeText(tf_Lastname, a.lastname);
        writeText(tf_Street, a.street);
        // Through pm_Country_Change this also writes the country's dialling code into both
        // international fields, which the stored codes further down then replace. Moved below
        // them, it would overwrite the stored codes.
        writePopup(pm_Country, a.country);
        writeText(tf_ZIP, a.zip);
        writeText(tf_City, a.city);
        // After the country: the stored codes stand.
        writeText(tf_PhoneInt, a.phoneInternational);
        writeText(tf_Phone, a.phoneNumber);
        writeText(tf_PhonePrefix, a.phonePrefix);
        writeText(tf_MobileInt, a.mobileInternational);
        writeText(tf_Mobile, a.mobileNumber);
        writeText(tf_MobilePrefix, a.mobilePrefix);
    }
    mRegistrationForOrg = true;
}

void TASSOWindow::fillHolderFromPerson(const QString& people) {
    Database& db = mCore.DB();
    if (const std::optional<PeopleStore::RegistryHolder> h =
            PeopleStore(db).registryHolder(people)) {
        writePopup(pm_Salutation, h->salutation);
        writePopup(pm_Title, h->title);
        writeText(tf_FirstName, h->firstname);
        writeText(tf_Lastname, h->lastname);
        writeText(tf_Street, h->street);
        // Here the dialling codes that come with the country stay, because nothing after this
        // writes the international fields.
        writePopup(pm_Country, h->country);
        writeText(tf_ZIP, h->zip);
        writeText(tf_City, h->city);
    }
    ComStore com(db);
    // A person without an entry of a kind gets an empty field, not the
    // number of whoever the dialog showed before.
    for (const auto& [kind, field] :
         {std::pair<QString, QLineEdit*>{Strings::kCom_Phone(), tf_Phone},
          {Strings::kCom_Mobil(), tf_Mobile},
          {Strings::kCom_eMail(), tf_Mail}})
        writeText(field, com.firstNumber(people, kind).value_or(QString()));
    // A person is the holder, so the postal confirmation is offered and ticked beforehand;
    // request() passes the tick on as postalConfirmation. For the shelter's own account the box
    // stays hidden and unticked.
    mRegistrationForOrg = false;
    cb_TassoHolder->show();
    cb_TassoHolder->setChecked(true);
}

void TASSOWindow::fillPet(const QString& pet) {
    const std::optional<PetStore::RegistryPet> p = PetStore(mCore.DB()).registryPet(pet);
    // An animal without a row shows empty fields rather than another's.
    const PetStore::RegistryPet row = p.value_or(PetStore::RegistryPet{});
    writeText(tf_PetName, row.name);
    // The genre's handler loads its breeds, among which the breed is chosen.
    writePopup(pm_Genre, row.genre);
    writePopup(pm_Breed, row.breed);
    writeText(tf_Colour, row.colour);
    writePopup(pm_Sex, row.sex);
    writePopup(pm_Neutered, row.neutered);
    writeField(ta_Marks, [&] { ta_Marks->SetText(row.marks); });
    writeField(dc_DOB, [&] { dc_DOB->SetSQLDate(row.dayOfBirth); });
    // The field is disabled during the write and so has no focus, which makes the validator let a
    // number of an unusual form through unchanged.
    writeText(tf_Transponder, row.transponder);
}

void TASSOWindow::LoadValuelist(const QString&) {
    pm_Genre->setEnabled(false);
    // The choice is dropped before the rows are, so the index does not point at a row that is
    // gone.
    pm_Genre->setListIndex(-1);
    pm_Genre->DeleteAllRows();
    for (const QString& genre :
         ValueListStore(mCore.DB()).entriesAsEntered(Strings::kVL_PetGenre()))
        pm_Genre->AddRow(genre);
    pm_Genre->setEnabled(true);
}

// Reads the genre from its popup, so the genre has to be chosen first. The chosen breed is lost
// with every call; fillPet therefore sets the breed after the genre.
void TASSOWindow::LoadBreeds() {
    pm_Breed->setListIndex(-1);
    pm_Breed->DeleteAllRows();
    for (const QString& breed : BreedStore(mCore.DB()).breedsInEntryOrder(pm_Genre->Text()))
        pm_Breed->AddRow(breed);
}

// ---------------------------------------------------------------- check

void TASSOWindow::Validate() {
    // A date still being typed is read (or refused) first: a refused one
    // would send the date shown before the typing.
    const bool refusedDates = FormChecks::datesRefused(*this);
    // A field the user cannot edit in this change is sent as loaded; the
    // registry judges it. The holder's name is not asked for here.
    mValidate = HolderMarks::check(mServices, *this, false, FormChecks::Skip::DisabledControls,
                                   refusedDates);
    // 1 means refused and 0 means that the request may go out. An input already refused ends the
    // check, so a missing consent text is not announced on top of it.
    if (mValidate == 1)
        return;
    if (!mTexts->consentShown()) {
        // A consent to a text that could not be shown is no consent; the box
        // itself is ticked and is not what is missing.
        mValidate = 1;
        mServices.beep();
        mServices.message(Strings::kTasso_TextsMissing());
    }
}

// ---------------------------------------------------------------- register

Registry::AnimalRequest TASSOWindow::request() const {
    // Collects the values as they stand at this moment; edits made while the request is under way
    // do not reach it.
    Registry::AnimalRequest r;
    r.task = mCurrentTask;
    r.changeTask = mCurrentChangeTask;
    // The account's address and key come from the program's state and not from the form. What is
    // typed into tf_Mail is the holder's address and is used twice: for the confirmation and as
    // the last of the holder's values.
    r.accountEmail = mCore.tasso_email;
    r.registrationKey = mCore.tasso_key;
    r.confirmationEmail = tf_Mail->text();
    r.consentUser = cb_TassoUser->isChecked();
    r.consentHolder = cb_Tasso->isChecked();
    r.consentInfo = cb_TassoInfo->isChecked();
    // The values are matched to the members by position alone. Nearly all of them are strings, so
    // two swapped entries would still compile and put a value under the wrong heading; the same
    // goes for the holder below.
    r.animal = {pm_Genre->Text(),  pm_Sex->Text(),   pm_Neutered->Text(),
                pm_Breed->Text(),  dc_DOB->Date(),   tf_PetName->text(),
                tf_Colour->text(), ta_Marks->Text(), tf_Transponder->text()};
    r.holder = {
        tf_Name->text(),      pm_Salutation->Text(),   pm_Title->Text(),       tf_Lastname->text(),
        tf_FirstName->text(), tf_Street->text(),       pm_Country->Text(),     tf_ZIP->text(),
        tf_City->text(),      tf_PhoneInt->text(),     tf_PhonePrefix->text(), tf_Phone->text(),
        tf_MobileInt->text(), tf_MobilePrefix->text(), tf_Mobile->text(),      tf_Mail->text()};
    r.registrationForOrg = mRegistrationForOrg;
    r.postalConfirmation = cb_TassoHolder->isChecked();
    return r;
}

// The checks run from the general to the particular: settings, a request already running, the
// input, then the reference. Each failure returns before mEdited is cleared, so the button stays
// available for another try.
void TASSOWindow::pb_Register_Action() {
    // A click cannot come from a disabled button, but a direct call of this method can.
    if (!pb_Register->isEnabled())
        return;
    // Before anything else: without these nothing can be sent, whatever the
    // form holds.
    const Registry::Settings settings = Registry::Settings::fromInstallation();
    if (const QString missing = settings.missingKey(); !missing.isEmpty()) {
        mServices.beep();
        mServices.message(Strings::kTasso_SettingMissing().arg(missing), {},
                          Services::Icon::Caution);
        return;
    }
    if (isSending()) {
        // One request at a time in the whole program: a second one could
        // register an animal twice.
        mServices.beep();
        return;
    }
    Validate();
    if (mValidate != 0) {
        mServices.beep();
        return;
    }
    // Checked for changes only; a new registration has an empty reference and would fail here.
    if (mCurrentTask == Registry::ChangeRegistration && !Registry::validReference(mCurrentRefID)) {
        // The reference goes into the request's address: only a number may.
        mServices.beep();
        mServices.message(Strings::kTasso_ReferenceInvalid(), {}, Services::Icon::Caution);
        return;
    }
    // After this press Register stays disabled until the next edit, even when the answer is a
    // refusal. This keeps the same unchanged form from being sent again by a second press.
    mEdited = false;
    updateRegister();
    // The application object is the parent, so the exchange survives the closing of the window.
    // The animal's ID, reference and name are handed over as a snapshot, because the dialog may be
    // gone when the answer comes.
    auto* exchange = new AnimalRegistration(settings, request(),
                                            {mCurrentPetGUID, mCurrentRefID, tf_PetName->text()},
                                            mCore, mServices, QCoreApplication::instance());
    // Connected before the start, and with the exchange as the context instead of the dialog, so
    // the handler is still called after the window was closed. An empty handler is not connected
    // at all.
    if (std::function<void(const QString&)> stored = mStored)
        Guard::connect(exchange, &AnimalRegistration::stored, exchange, stored);
    // Without this deletion the unused exchange would stay with its parent, the application, until
    // the program ends.
    if (!exchange->start()) {
        // A task that asks for nothing (the dialog was never loaded).
        exchange->deleteLater();
        return;
    }
    // Marks the request as this dialog's own. From here until the answer LoadData refuses to load
    // another animal and only brings the window to the front.
    mSent = true;
    follow(exchange);
}

void TASSOWindow::RESTConnection_ContentReceived(bool stored) {
    // Copied before the fields are reset, as the comparison below still needs it.
    const QString pet = mExchangePet;
    mExchange = nullptr;
    RESTConnection = nullptr;
    mSent = false;
    mExchangePet.clear();
    // The animal shown holds its registration now, whichever dialog sent
    // it: what this dialog loaded for it is out of date.
    if (stored && pet == mCurrentPetGUID) {
        // Closing also destroys the window, so nothing of it is used after this.
        close();
        return;
    }
    // Reached when nothing was stored or when the request was for another animal: the form stays
    // as it is, and Register returns only if something was edited in the meantime. The waiting
    // line goes only if AnimalRegistration::running() no longer reports the exchange at this
    // point.
    updateRegister();
}

// Does not take back a request already sent; its answer is still handled by the exchange.
void TASSOWindow::pb_Cancel_Action() {
    close();
}

// ---------------------------------------------------------------- field handlers

void TASSOWindow::fieldChanged(QWidget* control) {
    // Writes of the loading, and of a field disabled by the change question,
    // change nothing here.
    if (!control->isEnabled())
        return;
    // The mark goes with the first edit, whether or not the new value is right; the next press of
    // Register checks it again.
    ErrorProvider1->Clear(control);
    enableRegister();
}

// This handler and those below differ only in the control they pass on, which decides whose mark
// is cleared and whose enabled state is asked.
void TASSOWindow::ta_Marks_TextChange() {
    fieldChanged(ta_Marks);
}
void TASSOWindow::tf_Transponder_TextChange() {
    fieldChanged(tf_Transponder);
}
// Typing that has not yet become a date is not covered by this handler; Validate asks for that
// separately through FormChecks::datesRefused.
void TASSOWindow::dc_DOB_ValueChanged() {
    fieldChanged(dc_DOB);
}
void TASSOWindow::pm_Neutered_Change() {
    fieldChanged(pm_Neutered);
}
void TASSOWindow::pm_Sex_Change() {
    fieldChanged(pm_Sex);
}
void TASSOWindow::tf_Colour_TextChange() {
    fieldChanged(tf_Colour);
}
void TASSOWindow::pm_Breed_Change() {
    fieldChanged(pm_Breed);
}
void TASSOWindow::tf_PetName_TextChange() {
    fieldChanged(tf_PetName);
}
void TASSOWindow::tf_PhonePrefix_TextChange() {
    fieldChanged(tf_PhonePrefix);
}
void TASSOWindow::tf_PhoneInt_TextChange() {
    fieldChanged(tf_PhoneInt);
}
void TASSOWindow::tf_FirstName_TextChange() {
    fieldChanged(tf_FirstName);
}
void TASSOWindow::pm_Title_Change() {
    fieldChanged(pm_Title);
}
void TASSOWindow::pm_Salutation_Change() {
    fieldChanged(pm_Salutation);
}
void TASSOWindow::tf_Mail_TextChange() {
    fieldChanged(tf_Mail);
}
void TASSOWindow::tf_Phone_TextChange() {
    fieldChanged(tf_Phone);
}
void TASSOWindow::tf_City_TextChange() {
    fieldChanged(tf_City);
}
void TASSOWindow::tf_ZIP_TextChange() {
    fieldChanged(tf_ZIP);
}
void TASSOWindow::tf_Street_TextChange() {
    fieldChanged(tf_Street);
}
void TASSOWindow::tf_Lastname_TextChange() {
    fieldChanged(tf_Lastname);
}
void TASSOWindow::tf_Name_TextChange() {
    fieldChanged(tf_Name);
}
void TASSOWindow::tf_MobileInt_TextChange() {
    fieldChanged(tf_MobileInt);
}
void TASSOWindow::tf_MobilePrefix_TextChange() {
    fieldChanged(tf_MobilePrefix);
}
void TASSOWindow::tf_Mobile_TextChange() {
    fieldChanged(tf_Mobile);
}

void TASSOWindow::pm_Genre_Change() {
    // Also while the popup is disabled: loading the animal's genre loads its
    // breeds.
    ErrorProvider1->Clear(pm_Genre);
    // Not tied to the enabled state either, so loading an animal's genre already counts as an
    // edit.
    enableRegister();
    LoadBreeds();
}

void TASSOWindow::pm_Country_Change() {
    // A country without a known dialling code leaves both fields as they are. For any other, the
    // codes are replaced, including ones typed by hand, and their own handlers clear the marks on
    // them.
    if (const std::optional<QString> prefix = CountryDialCodes::prefixFor(pm_Country->Text())) {
        tf_PhoneInt->setText(*prefix);
        tf_MobileInt->setText(*prefix);
    }
    ErrorProvider1->Clear(pm_Country);
    enableRegister();
}

// Ticking the box does not enable Register; the tick takes effect when request() reads it at the
// next press.
void TASSOWindow::cb_Tasso_Action() {
    ErrorProvider1->Clear(cb_Tasso);
}

void TASSOWindow::cb_TassoUser_Action() {
    ErrorProvider1->Clear(cb_TassoUser);
}

// The control with the mark is enough to find its message; the position of the click is not used.
bool TASSOWindow::ErrorProvider1_MouseDown(QWidget* source, int, int) {
    mServices.message(ErrorProvider1->GetMessage(source));
    return false;
}

// ---------------------------------------------------------------- Windows menu

bool TASSOWindow::_WindowMinimize_Action() {
    return DialogParts::minimize(*this);
}

bool TASSOWindow::_WindowZoom_Action() {
    return DialogParts::zoom(*this);
}

bool TASSOWindow::_WindowSize_Action() {
    // Leaves the maximised or minimised state first, so that the new size applies to the normal
    // window. Centring comes last because it depends on that size.
    showNormal();
    resize(minimumSizeHint());
    mHost.WindowCenter(this);
    return true;
}
