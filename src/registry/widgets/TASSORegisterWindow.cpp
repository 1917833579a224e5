/*
 * Collects the data of an account holder and registers the account, while the main window stays
 * usable. Event_Open() starts the text fetch, joins a registration already running and fills the
 * form from the stored account or the shelter's contact. Edits set mEdited; together with the
 * state of the texts and a running exchange it decides in updateRegister() whether Register is
 * enabled. pb_Register_Action() checks settings, fields and consent, then hands a copy of the
 * values to an AccountRegistration whose parent is the application, so it can outlive this window.
 * Its finished signal closes the window or gives it back for another try.
 */
#include "registry/widgets/TASSORegisterWindow.h"

#include "app/AppCore.h"
#include "app/widgets/SelectablePopupMenu.h"
#include "base/Guard.h"
#include "base/Services.h"
#include "controls/ErrorProvider.h"
#include "controls/FormLayout.h"
#include "controls/TextArea.h"
#include "dialogs/DialogParts.h"
#include "menus/widgets/MainMenuBar.h"
#include "registry/AccountRegistration.h"
#include "registry/CountryDialCodes.h"
#include "registry/RegistryClient.h"
#include "registry/widgets/ConsentTexts.h"
#include "registry/widgets/HolderMarks.h"
#include "text/strings/CommunicationStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/PeopleStrings.h"
#include "text/strings/PrefsStrings.h"
#include "text/strings/RegistryStrings.h"
#include "text/strings/UsersStrings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace FormAnchors;

// Each step uses what the one before it made: the controls sit on the mContent of Layout(), and
// the texts take pointers to labels from CreateControls(). Handlers are bound last, so that the
// start values of the popups do not count as edits.
TASSORegisterWindow::TASSORegisterWindow(Hosted<AppCore> on, Services& services, QWidget* parent)
    : QDialog(parent), mCore(on.source), mServices(services), mHost(on.host) {
    Layout();
    CreateControls();
    mTexts = new Registry::ConsentTexts(
        mCore,
        {{lbl_Static1, &AppCore::tasso_Text_CreateKey},
         {lbl_Static2, &AppCore::tasso_Consent_UserDataProcessing}},
        &AppCore::tasso_Consent_UserDataProcessing,
        [this] {
            fitIntroduction();
            updateRegister();
        },
        this);
    BindHandlers();
}

TASSORegisterWindow::~TASSORegisterWindow() = default;

// ---------------------------------------------------------------- layout

void TASSORegisterWindow::Layout() {
    setObjectName(QStringLiteral("TASSORegisterWindow"));
    // Closing also deletes the window, so a caller must not use its pointer after close(), nor
    // after Event_Open() has returned false.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Strings::kTasso_Register());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint);
    // Shown without waiting: the main window stays usable beside it.
    setWindowModality(Qt::NonModal);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->setMenuBar(mHost.menuBar().createMenuBar(this));
    mContent = new QWidget(this);
    mContent->setObjectName(QStringLiteral("TASSORegisterWindowContent"));
    mContent->setFixedSize(kWidth, kHeight);
    box->addWidget(mContent);
    // The form keeps its designed size: not resizable.
    box->setSizeConstraint(QLayout::SetFixedSize);
}

void TASSORegisterWindow::CreateControls() {
    mForm = new FormLayout(mContent, kWidth, kHeight);
    FormLayout& form = *mForm;
    QWidget* c = mContent;
    auto label = [&](const char* name, const QString& text, int left, int top) {
        QLabel* l = DialogParts::label(c, name, text);
        // A longer translation takes room to the left, and what still does
        // not fit is set a little smaller (down to three quarters) rather
        // than cut.
        const int room = left + 80 - 4;
        // With left at 20 the room is 20 + 80 - 4 = 96. A designed size of 10 points shrinks in
        // half-point steps to 7.5 at the least; at 9 points the floor is 6.75, so it stops at 7.
        QFont font = l->font();
        const qreal designed = font.pointSizeF();
        while (QFontMetrics(font).horizontalAdvance(text) + 4 > room &&
               font.pointSizeF() - 0.5 >= designed * 0.75)
            font.setPointSizeF(font.pointSizeF() - 0.5);
        l->setFont(font);
        DialogParts::placeLabel(form, l, left, top, 80, 20, L | T, 4);
        return l;
    };
    auto popup = [&](const char* name, const QString& rows, const QString& help) {
        auto* p = new SelectablePopupMenu(c);
        p->setObjectName(QLatin1String(name));
        p->setToolTip(help);
        p->setInitialValue(rows);
        return p;
    };

    pb_Register = DialogParts::button(c, "pb_Register", Strings::kTasso_UserRegister(),
                                      Strings::kTasso_UserRegisterHelp());
    pb_Register->setDefault(true);
    pb_Register->setEnabled(false);
    form.place(pb_Register, 288, 656, 148, 20, L | T, 99);
    pb_Cancel = DialogParts::button(c, "pb_Cancel", Strings::kCancel(), Strings::kCancelHelp());
    form.place(pb_Cancel, 188, 656, 88, 20, L | T, 98);

    lbl_Name = label("lbl_Name", Strings::kTasso_Name(), 20, 144);
    tf_Name = DialogParts::textField(c, "tf_Name", Strings::kTasso_NameHelp());
    // The last argument is the place in the tab order, which follows the form from top to bottom
    // and not the order of creation: tf_Mail is made later, yet has 2 against the 4 here.
    form.place(tf_Name, 112, 143, 324, 22, L | T, 4);
    lbl_Lastname = label("lbl_Lastname", Strings::kTasso_LastName(), 20, 240);
    tf_Lastname = DialogParts::textField(c, "tf_Lastname", Strings::kTasso_LastNameHelp());
    form.place(tf_Lastname, 112, 239, 324, 22, L | T, 12);
    lbl_Street = label("lbl_Street", Strings::kTasso_Street(), 20, 272);
    tf_Street = DialogParts::textField(c, "tf_Street", Strings::kTasso_StreetHelp());
    form.place(tf_Street, 112, 271, 324, 22, L | T, 14);
    lbl_Country = label("lbl_Country", Strings::kTasso_Country(), 20, 304);
    pm_Country = popup("pm_Country", Strings::kList_Country(), Strings::kTasso_CountryHelp());
    pm_Country->setListIndex(0); // "DE", before any handler is bound
    form.place(pm_Country, 112, 304, 104, 20, L | T, 18);
    lbl_ZIP = label("lbl_ZIP", Strings::kTasso_ZIP(), 20, 336);
    tf_ZIP = DialogParts::textField(c, "tf_ZIP", Strings::kTasso_ZIPHelp());
    form.place(tf_ZIP, 112, 335, 104, 22, L | T, 20);
    lbl_City = label("lbl_City", Strings::kTasso_City(), 20, 368);
    tf_City = DialogParts::textField(c, "tf_City", Strings::kTasso_CityHelp());
    form.place(tf_City, 112, 367, 324, 22, L | T, 22);
    lbl_Phone = label("lbl_Phone", Strings::kTasso_Phone(), 20, 400);
    tf_Phone = DialogParts::textField(c, "tf_Phone", Strings::kTasso_PhoneHelp());
    // The phone row is split in three: country code from 112 to 168, prefix from 180 to 260 and
    // this number from 272 to 436, with gaps of 12. The first two are made further down; their tab
    // numbers 24 and 25 put them before this 26.
    form.place(tf_Phone, 272, 399, 164, 22, L | T, 26);
    lbl_Mail = label("lbl_Mail", Strings::kTasso_Mail(), 20, 112);
    tf_Mail = DialogParts::textField(c, "tf_Mail", Strings::kTasso_MailHelp());
    form.place(tf_Mail, 112, 111, 324, 22, L | T, 2);
    lbl_Salutation = label("lbl_Salutation", Strings::kTasso_Salutation(), 20, 176);
    pm_Salutation =
        popup("pm_Salutation", Strings::kList_Salutation(), Strings::kTasso_SalutationHelp());
    form.place(pm_Salutation, 112, 176, 104, 20, L | T, 6);
    lbl_Title = DialogParts::label(c, "lbl_Title", Strings::kTasso_Title());
    // This label stands in the middle of a row, so it gets 220 where the label helper passes 4:
    // the salutation popup to its left ends at 112 + 104 = 216.
    DialogParts::placeLabel(form, lbl_Title, 232, 176, 80, 20, L | T, 220);
    pm_Title = popup("pm_Title", Strings::kList_Title(), Strings::kTasso_TitleHelp());
    form.place(pm_Title, 324, 176, 112, 20, L | T, 8);
    lbl_FirstName = label("lbl_FirstName", Strings::kTasso_FirstName(), 20, 208);
    tf_FirstName = DialogParts::textField(c, "tf_FirstName", Strings::kTasso_FirstNameHelp());
    form.place(tf_FirstName, 112, 207, 324, 22, L | T, 10);

    lbl_Static1 = new QLabel(c);
    lbl_Static1->setObjectName(QStringLiteral("lbl_Static1"));
    lbl_Static1->setWordWrap(true);
    lbl_Static1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The registry's words, shown as they are: never read as markup.
    lbl_Static1->setTextFormat(Qt::PlainText);
    lbl_Static1->setFocusPolicy(Qt::NoFocus);
    // This rectangle of 416 by 80 is what fitIntroduction() measures the text against; it ends at
    // 100, above the e-mail row.
    form.place(lbl_Static1, 20, 20, 416, 80, L | T);

    // Ticking the box does not count as an edit and does not touch Register; its state is read
    // when the form is checked and again when the request is made.
    cb_Tasso = new QCheckBox(Strings::kTasso_Consent(), c);
    cb_Tasso->setObjectName(QStringLiteral("cb_Tasso"));
    cb_Tasso->setToolTip(Strings::kTasso_ConsentHelp());
    QFont bold = cb_Tasso->font();
    bold.setBold(true);
    cb_Tasso->setFont(bold);
    form.place(cb_Tasso, 20, 464, 416, 20, L | T, 31);

    lbl_Static2 = new QLabel(c);
    lbl_Static2->setObjectName(QStringLiteral("lbl_Static2"));
    lbl_Static2->setWordWrap(true);
    lbl_Static2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl_Static2->setTextFormat(Qt::PlainText);
    lbl_Static2->setFocusPolicy(Qt::NoFocus);
    QFont small = lbl_Static2->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    lbl_Static2->setFont(small);
    form.place(lbl_Static2, 40, 488, 396, 156, L | T);

    ErrorProvider1 = new ErrorProvider(this);
    ErrorProvider1->setObjectName(QStringLiteral("ErrorProvider1"));

    tf_PhoneInt =
        DialogParts::textField(c, "tf_PhoneInt", Strings::kTasso_PhoneInternationalHelp());
    form.place(tf_PhoneInt, 112, 399, 56, 22, L | T, 24);
    tf_PhonePrefix = DialogParts::textField(c, "tf_PhonePrefix", Strings::kTasso_PhonePrefixHelp());
    form.place(tf_PhonePrefix, 180, 399, 80, 22, L | T, 25);
    lbl_Mobile = label("lbl_Mobile", Strings::kTasso_Mobile(), 20, 432);
    tf_MobileInt =
        DialogParts::textField(c, "tf_MobileInt", Strings::kTasso_MobileInternationalHelp());
    form.place(tf_MobileInt, 112, 431, 56, 22, L | T, 28);
    tf_MobilePrefix =
        DialogParts::textField(c, "tf_MobilePrefix", Strings::kTasso_MobilePrefixHelp());
    form.place(tf_MobilePrefix, 180, 431, 80, 22, L | T, 29);
    tf_Mobile = DialogParts::textField(c, "tf_Mobile", Strings::kTasso_MobileHelp());
    form.place(tf_Mobile, 272, 431, 164, 22, L | T, 30);

    // Keeps the log of the exchange: the request first, then each answer as it comes in. From -233
    // with a width of 217, its right edge is at -16.
    ta_Response = new TextArea(mServices, mHost.spellChecker(), c);
    ta_Response->setObjectName(QStringLiteral("ta_Response"));
    ta_Response->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Wholly left of the content area: the user never sees it, nor reaches
    // it with the Tab key.
    form.place(ta_Response, -233, 20, 217, 100, L | T, 100, NoTabStop);
    ta_Response->setFocusPolicy(Qt::NoFocus);

    lbl_Waiting = Registry::waitingLine(c, Qt::AlignLeft);
    // Ends at 20 + 160 = 180, short of Cancel at 188, so the line and the buttons can share the
    // bottom of the form.
    form.place(lbl_Waiting, 20, 648, 160, 36, L | T);
}

void TASSORegisterWindow::BindHandlers() {
    Guard::connect(pb_Register, &QPushButton::clicked, this,
                   &TASSORegisterWindow::pb_Register_Action);
    Guard::connect(pb_Cancel, &QPushButton::clicked, this, &TASSORegisterWindow::pb_Cancel_Action);
    // textChanged also comes when the program sets a text, so filling the form in Event_Open()
    // counts as an edit and Register can be enabled without any typing.
    Guard::connect(tf_Name, &QLineEdit::textChanged, this,
                   &TASSORegisterWindow::tf_Name_TextChange);
    Guard::connect(tf_Lastname, &QLineEdit::textChanged, this,
                   &TASSORegisterWindow::tf_Lastname_TextChange);
    Guard::connect(tf_Street, &QLineEdit::textChanged, this,
                   &TASSORegisterWindow::tf_Street_TextChange);
    Guard::connect(pm_Country, &SelectablePopupMenu::Change, this,
                   &TASSORegisterWindow::pm_Country_Change);
    Guard::connect(tf_ZIP, &QLineEdit::textChanged, this, &TASSORegisterWindow::tf_ZIP_TextChange);
    Guard::connect(tf_City, &QLineEdit::textChanged, this,
                   &TASSORegisterWindow::tf_City_TextChange);
    Guard::connect(tf_Phone, &QLineEdit::textChanged, this,
                   &TASSORegisterWindow::tf_Phone_TextChange);
    Guard::connect(tf_Mail, &QLineEdit::textChanged, this,
                   &TASSORegisterWindow::tf_Mail_TextChange);
    Guard::connect(pm_Salutation, &SelectablePopupMenu::Change, this,
                   &TASSORegisterWindow::pm_Salutation_Change);
    Guard::connect(pm_Title, &SelectablePopupMenu::Change, this,
                   &TASSORegisterWindow::pm_Title_Change);
    Guard::connect(tf_FirstName, &QLineEdit::textChanged, this,
                   &TASSORegisterWindow::tf_FirstName_TextChange);
    Guard::connect(ErrorProvider1, &ErrorProvider::MouseDown, this,
                   &TASSORegisterWindow::ErrorProvider1_MouseDown);
    Guard::connect(tf_PhoneInt, &QLineEdit::textChanged, this,
                   &TASSORegisterWindow::tf_PhoneInt_TextChange);
    Guard::connect(tf_PhonePrefix, &QLineEdit::textChanged, this,
                   &TASSORegisterWindow::tf_PhonePrefix_TextChange);
    Guard::connect(tf_MobileInt, &QLineEdit::textChanged, this,
                   &TASSORegisterWindow::tf_MobileInt_TextChange);
    Guard::connect(tf_MobilePrefix, &QLineEdit::textChanged, this,
                   &TASSORegisterWindow::tf_MobilePrefix_TextChange);
    Guard::connect(tf_Mobile, &QLineEdit::textChanged, this,
                   &TASSORegisterWindow::tf_Mobile_TextChange);
}

// ---------------------------------------------------------------- opening

bool TASSORegisterWindow::Event_Open() {
    // The texts come while the form is filled and used: a registry that is
    // slow or silent keeps nobody waiting.
    mTexts->start(Registry::TextSet::Standard);
    // An exchange started from an earlier window may still be running. Following it brings its
    // waiting line and its end to this window, and Register stays disabled until it is over.
    if (AccountRegistration* exchange = AccountRegistration::running())
        follow(exchange);

    TassoStore store(mCore.DB());
    const QList<TassoStore::Account> accounts = store.accounts();
    // Only a single stored account can be taken over without asking which one is meant; with none
    // or several the form starts from the shelter's contact and counts as a new registration.
    if (accounts.size() == 1) {
        const TassoStore::Account& account = accounts.first();
        fillFromAccount(account);
        mCore.tasso_key = account.tassoKey;
        mCore.tasso_email = account.mail;
        mCurrentMail = account.mail;
        mNewTasso = false;
    } else {
        if (const std::optional<TassoStore::ShelterContact> shelter = store.shelterContact())
            fillFromShelter(*shelter);
        mNewTasso = true;
    }

    // The key may come from the account above or have been in the core already, so this question
    // can also follow the shelter branch.
    if (!mCore.tasso_key.isEmpty()) {
        mServices.beep();
        const int answer = mServices.alert(Services::Icon::Note, Strings::kTasso_KeyExists(), {},
                                           Strings::kOkay(), Strings::kCancel());
        // Any answer but the action button closes the window, and the false return tells the
        // caller not to go on with it.
        if (answer != Services::Action) {
            close();
            return false;
        }
    }
    return true;
}

bool TASSORegisterWindow::isLoadingTexts() const {
    return mTexts->isLoading();
}

bool TASSORegisterWindow::isSending() const {
    // Asks for the running exchange of the whole application, not for one of this window, so
    // another window's request blocks this one as well.
    return AccountRegistration::running() != nullptr;
}

void TASSORegisterWindow::updateRegister() {
    // A dialog that was never opened has nothing to wait for.
    const bool sending = isSending();
    // After a stored account has filled the form, mEdited is true but registerWaits() holds the
    // button until the consent text is shown. A failed fetch keeps it disabled, whatever is typed.
    pb_Register->setEnabled(mEdited && !mTexts->registerWaits() && !sending);
    lbl_Waiting->setVisible(sending);
}

void TASSORegisterWindow::fitIntroduction() {
    // The text above the e-mail row keeps its designed place: one it does not
    // hold at the standard size (a long translation, a larger system font) is
    // set a little smaller, down to three quarters, rather than cut.
    const QRect place = mForm->designedRect(lbl_Static1);
    QFont font = mContent->font();
    const qreal standard = font.pointSizeF();
    // Starts again from the content's font on each run, so reductions for an earlier text do not
    // add up and a shorter text gets its normal size back. At 10 points the loop goes down to 7.5
    // and stops there even if the text still needs more than the 80 of height.
    lbl_Static1->setFont(font);
    while (lbl_Static1->heightForWidth(place.width()) > place.height() &&
           font.pointSizeF() - 0.5 >= standard * 0.75) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        lbl_Static1->setFont(font);
    }
}

void TASSORegisterWindow::follow(AccountRegistration* exchange) {
    RESTConnection = exchange->connection();
    Guard::connect(exchange, &AccountRegistration::finished, this,
                   &TASSORegisterWindow::exchangeFinished);
    updateRegister();
}

void TASSORegisterWindow::closeEvent(QCloseEvent* event) {
    // Only the text fetch is stopped here. A registration under way is left to go on without the
    // window, and a window opened later can follow it.
    Guard::run([&] { mTexts->stop(); });
    QDialog::closeEvent(event);
}

void TASSORegisterWindow::fillFromAccount(const TassoStore::Account& account) {
    tf_Mail->setText(account.mail);
    tf_Name->setText(account.name);
    // A stored choice that the popup lacks is kept as an extra row, so that a
    // new registration does not lose it.
    pm_Salutation->SelectValueOrKeep(account.salutation);
    pm_Title->SelectValueOrKeep(account.title);
    tf_FirstName->setText(account.firstname);
    tf_Lastname->setText(account.lastname);
    tf_Street->setText(account.street);
    pm_Country->SelectValueOrKeep(account.country);
    tf_ZIP->setText(account.zip);
    tf_City->setText(account.city);
    // Must come after the country: a changed country runs pm_Country_Change(), which puts that
    // country's dialling code here, and the stored code has to win.
    tf_PhoneInt->setText(account.phoneInternational);
    tf_Phone->setText(account.phoneNumber);
    tf_PhonePrefix->setText(account.phonePrefix);
    tf_MobileInt->setText(account.mobileInternational);
    tf_Mobile->setText(account.mobileNumber);
    tf_MobilePrefix->setText(account.mobilePrefix);
}

void TASSORegisterWindow::fillFromShelter(const TassoStore::ShelterContact& shelter) {
    tf_Mail->setText(shelter.email);
    tf_Name->setText(shelter.name);
    tf_Street->setText(shelter.street);
    pm_Country->SelectValueOrKeep(shelter.country);
    // Choosing the row that is selected already ("DE") changes nothing, so
    // its dialling code is written here as well.
    pm_Country_Change();
    tf_ZIP->setText(shelter.zip);
    tf_City->setText(shelter.city);
    // The shelter's numbers go in undivided; the prefix fields stay as they are, and of the two
    // country codes only the phone's was set above.
    tf_Phone->setText(shelter.phone);
    tf_Mobile->setText(shelter.mobile);
}

// ---------------------------------------------------------------- check

void TASSORegisterWindow::Validate() {
    // Marks of an earlier check go: a corrected field no longer claims an
    // error.
    ErrorProvider1->ClearAll();
    // The name is checked as well and no field is skipped. The check tells the user itself, so a
    // failure returns before the consent test and no second message follows.
    mValidate = HolderMarks::check(mServices, *this, true, FormChecks::Skip::Nothing);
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

TassoStore::Account TASSORegisterWindow::formValues() const {
    // Takes the texts exactly as they stand, without trimming or joining the parts of the phone
    // numbers, so each value matches the field that fillFromAccount() fills from it.
    TassoStore::Account a;
    a.city = tf_City->text();
    a.country = pm_Country->Text();
    a.firstname = tf_FirstName->text();
    a.lastname = tf_Lastname->text();
    a.mail = tf_Mail->text();
    a.mobileInternational = tf_MobileInt->text();
    a.mobileNumber = tf_Mobile->text();
    a.mobilePrefix = tf_MobilePrefix->text();
    a.name = tf_Name->text();
    a.phoneInternational = tf_PhoneInt->text();
    a.phoneNumber = tf_Phone->text();
    a.phonePrefix = tf_PhonePrefix->text();
    a.salutation = pm_Salutation->Text();
    a.street = tf_Street->text();
    a.title = pm_Title->Text();
    a.zip = tf_ZIP->text();
    return a;
}

void TASSORegisterWindow::pb_Register_Action() {
    // Covers calls that do not come from a click, since a disabled button sends none.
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
        // One request at a time: a second would register the account twice.
        mServices.beep();
        return;
    }
    Validate();
    if (mValidate != 0) {
        mServices.beep();
        return;
    }
    // Letter case is ignored, so an address retyped in capitals is still the registered one. A
    // different address gets through even though a key exists.
    if (!mCore.tasso_key.isEmpty() &&
        tf_Mail->text().compare(mCurrentMail, Qt::CaseInsensitive) == 0) {
        mServices.beep();
        // Whatever the answer (Okay, Escape, closing the box): nothing goes
        // out for an address that is registered already.
        mServices.alert(Services::Icon::Note, Strings::kTasso_KeyExists(), {}, Strings::kOkay());
        return;
    }
    // The form counts as unedited from here on: if the exchange ends without success, Register
    // comes back only when a field has been changed, during the wait or after it.
    mEdited = false;
    // The values of this moment are what the registry receives and what is
    // stored with its key, whatever is typed while the answer is awaited.
    auto* exchange =
        new AccountRegistration(settings, formValues(), cb_Tasso->isChecked(), mNewTasso, mCore,
                                mCore, mServices, QCoreApplication::instance());
    // The log starts over with this request, replacing what an earlier try left. The handler for
    // answers is bound before start(), so that the first entry cannot be missed.
    ta_Response->SetText(exchange->loggedRequest());
    Guard::connect(exchange, &AccountRegistration::answerLogged, this,
                   &TASSORegisterWindow::RESTConnection_ContentReceived);
    exchange->start();
    follow(exchange);
}

void TASSORegisterWindow::RESTConnection_ContentReceived(const QString& entry) {
    ta_Response->SetText(ta_Response->Text() + entry);
}

void TASSORegisterWindow::exchangeFinished(bool stored) {
    // The exchange is over, so its connection is let go. Without a stored result the window stays
    // open with the values entered, ready for a correction and another try.
    RESTConnection = nullptr;
    if (stored) {
        close();
        return;
    }
    updateRegister();
}

void TASSORegisterWindow::pb_Cancel_Action() {
    close();
}

// ---------------------------------------------------------------- field handlers

void TASSORegisterWindow::enableRegister() {
    // Only notes the edit; updateRegister() decides, so typing while an exchange runs or the
    // consent text is missing does not enable the button.
    mEdited = true;
    updateRegister();
}

// As in the handlers that follow, any change of the text counts, even one that restores the
// earlier value.
void TASSORegisterWindow::tf_Name_TextChange() {
    enableRegister();
}
void TASSORegisterWindow::tf_Lastname_TextChange() {
    enableRegister();
}
void TASSORegisterWindow::tf_Street_TextChange() {
    enableRegister();
}
void TASSORegisterWindow::tf_ZIP_TextChange() {
    enableRegister();
}
void TASSORegisterWindow::tf_City_TextChange() {
    enableRegister();
}
void TASSORegisterWindow::tf_Phone_TextChange() {
    enableRegister();
}
void TASSORegisterWindow::tf_Mail_TextChange() {
    enableRegister();
}
void TASSORegisterWindow::tf_FirstName_TextChange() {
    enableRegister();
}
void TASSORegisterWindow::tf_PhoneInt_TextChange() {
    enableRegister();
}
void TASSORegisterWindow::tf_PhonePrefix_TextChange() {
    enableRegister();
}
void TASSORegisterWindow::tf_MobileInt_TextChange() {
    // The three mobile fields count an edit only while they are enabled, so a text set by the
    // program in a disabled one does not release Register.
    if (tf_MobileInt->isEnabled())
        enableRegister();
}
void TASSORegisterWindow::tf_MobilePrefix_TextChange() {
    if (tf_MobilePrefix->isEnabled())
        enableRegister();
}
void TASSORegisterWindow::tf_Mobile_TextChange() {
    if (tf_Mobile->isEnabled())
        enableRegister();
}
void TASSORegisterWindow::pm_Salutation_Change() {
    enableRegister();
}
void TASSORegisterWindow::pm_Title_Change() {
    enableRegister();
}

void TASSORegisterWindow::pm_Country_Change() {
    // A country without a known code leaves tf_PhoneInt as it was; one with a code overwrites what
    // was typed there. The mobile number's code is not touched.
    if (const std::optional<QString> prefix = CountryDialCodes::prefixFor(pm_Country->Text()))
        tf_PhoneInt->setText(*prefix);
    // Needed for a country without a code, and when the code equals the text already there, as
    // textChanged then stays silent.
    enableRegister();
}

bool TASSORegisterWindow::ErrorProvider1_MouseDown(QWidget* source, int, int) {
    mServices.message(ErrorProvider1->GetMessage(source));
    return false;
}

// ---------------------------------------------------------------- Windows menu

bool TASSORegisterWindow::_WindowMinimize_Action() {
    return DialogParts::minimize(*this);
}

bool TASSORegisterWindow::_WindowZoom_Action() {
    // Its largest size is its only size: zooming leaves it as it is.
    return DialogParts::zoom(*this);
}

bool TASSORegisterWindow::_WindowSize_Action() {
    // Brings the window back when it is minimised; no resize() is needed because the layout fixes
    // the size.
    showNormal();
    mHost.WindowCenter(this);
    return true;
}
