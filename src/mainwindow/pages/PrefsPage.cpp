/*
 * Shows the shelter's own data (address, organisation data, contact, bank account, animal
 * numbering and logo) for editing and stores it as one record. The constructor only builds and
 * wires the controls; fill() then loads the stored values, and Prefs_Save() gathers them back into
 * a record, writes it and passes the new values to the running program. Every edit, the logo's
 * included, goes through PrefsField_Change(), which enables Save and sets the window's mChanged;
 * fill() silences it through mFilling. The logo is kept twice: mLogo is the scaled picture that is
 * painted, mLogoText the text that is stored, and the two must change together.
 */
#include "mainwindow/pages/PrefsPage.h"

#include "app/AppCore.h"
#include "app/FileTypes.h"
#include "app/widgets/Pictures.h"
#include "app/widgets/SelectablePopupMenu.h"
#include "base/Guard.h"
#include "base/Guid.h"
#include "base/SafeFiles.h"
#include "base/Services.h"
#include "controls/Canvas.h"
#include "controls/FormLayout.h"
#include "controls/RecordPageParts.h"
#include "db/PrefsStore.h"
#include "db/ValueListStore.h"
#include "db/WriteErrors.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/pages/AdminPageParts.h"
#include "text/strings/AdministrationStrings.h"
#include "text/strings/CommunicationStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/PrefsStrings.h"
#include "text/strings/SuppliedStrings.h"

#include <QFileInfo>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

using namespace FormAnchors;
using AdminPageParts::label;
using AdminPageParts::separator;
using Style = AdminPageParts::LabelStyle;

namespace {

// The registries a shelter may prefer: the entries of the German and the
// English registry lists together, the two they share first. The names are
// stored as they stand, in every language.
const char* const kRegistries[] = {"TASSO",        "FindeFix", "-",    "IFTA",
                                   "Animal-Data",  "Petcard",  "Anis", "Amicus",
                                   "BackHomeClub", "PetBase",  "NDG",  "Databank Honden"};

// The page becomes the parent and so owns the menu. It comes back without rows: the caller adds
// them, and places the menu.
SelectablePopupMenu* popup(QWidget* page, const char* name, const QString& help) {
    auto* menu = new SelectablePopupMenu(page);
    menu->setObjectName(QString::fromLatin1(name));
    menu->setToolTip(help);
    return menu;
}

// While the page is filled, the fields' change handlers leave Save alone.
class Filling {
public:
    // Sets the flag for the lifetime of the object, so it is cleared on every way out of the
    // scope, an exception from the database included. The destructor sets false rather than the
    // former value, so two of these on one flag must not be nested: the inner one would end the
    // silence early.
    explicit Filling(bool& flag) : mFlag(flag) { mFlag = true; }
    ~Filling() { mFlag = false; }
    // A copy would clear the flag when it is destroyed, while the original is still meant to hold
    // it.
    Filling(const Filling&) = delete;
    Filling& operator=(const Filling&) = delete;

private:
    // A reference to the caller's flag, which has to outlive this object; fill() passes a member
    // of the page.
    bool& mFlag;
};

} // namespace

// The window, database, shelter and services are kept as references and must outlive the page.
// Nothing is read from the database here: until fill() runs, the fields are empty and the popups
// show their first row.
PrefsPage::PrefsPage(MainWindow& window, DatabaseProvider& database, CurrentShelter& shelter,
                     Services& services, FormLayout& form, QWidget* parent)
    : QWidget(parent), mWindow(window), mDatabase(database), mShelter(shelter),
      mServices(services) {
    setObjectName(QStringLiteral("PrefsPage"));
    CreateControls(form);
}

PrefsPage::~PrefsPage() = default;

// Each place() call gives the position, the size, the window edges the control is tied to, and an
// order number. The numbers run from 0 to 55, then 98 and 99 for the two buttons, each used once;
// the calls themselves are not in that order, so a new control needs a free number rather than a
// certain place in the code. Labels, separators and the logo are marked NoTabStop.
void PrefsPage::CreateControls(FormLayout& form) {
    // The address, heading the left column.
    lbl_PrefsAddress = label(this, "lbl_PrefsAddress", Strings::kPrefs_Address(), Style::Left);
    form.place(lbl_PrefsAddress, 228, 20, 120, 20, L | T, 0, NoTabStop);
    lbl_PrefsName = label(this, "lbl_PrefsName", Strings::kPrefs_Name());
    form.place(lbl_PrefsName, 228, 53, 112, 20, L | T, 1, NoTabStop);
    tf_PrefsName = RecordPageParts::textField(this, "tf_PrefsName", Strings::kPrefs_NameHelp());
    form.place(tf_PrefsName, 352, 52, 240, 22, L | T, 2);
    lbl_PrefsChairman = label(this, "lbl_PrefsChairman", Strings::kPrefs_Chairman());
    form.place(lbl_PrefsChairman, 228, 84, 112, 20, L | T, 3, NoTabStop);
    tf_PrefsChairman =
        RecordPageParts::textField(this, "tf_PrefsChairman", Strings::kPrefs_ChairmanHelp());
    form.place(tf_PrefsChairman, 352, 84, 240, 22, L | T, 4);
    lbl_PrefsStreet = label(this, "lbl_PrefsStreet", Strings::kPrefs_Street());
    form.place(lbl_PrefsStreet, 228, 117, 112, 20, L | T, 5, NoTabStop);
    tf_PrefsStreet =
        RecordPageParts::textField(this, "tf_PrefsStreet", Strings::kPrefs_StreetHelp());
    form.place(tf_PrefsStreet, 352, 116, 240, 22, L | T, 6);
    lbl_PrefsCountry = label(this, "lbl_PrefsCountry", Strings::kPrefs_Country());
    form.place(lbl_PrefsCountry, 228, 149, 112, 20, L | T, 7, NoTabStop);
    pm_PrefsCountry = popup(this, "pm_PrefsCountry", Strings::kPrefs_CountryHelp());
    pm_PrefsCountry->setInitialValue(Strings::kList_Country());
    // Selecting a row here does not count as an edit, because the handlers are connected only at
    // the end. fill() replaces the choice with the stored country.
    pm_PrefsCountry->setListIndex(0);
    form.place(pm_PrefsCountry, 352, 148, 104, 20, L | T, 8);
    lbl_PrefsZIP = label(this, "lbl_PrefsZIP", Strings::kPrefs_ZIP());
    form.place(lbl_PrefsZIP, 228, 181, 112, 20, L | T, 9, NoTabStop);
    tf_PrefsZIP = RecordPageParts::textField(this, "tf_PrefsZIP", Strings::kPrefs_ZIPHelp());
    form.place(tf_PrefsZIP, 352, 180, 104, 22, L | T, 10);
    lbl_PrefsCity = label(this, "lbl_PrefsCity", Strings::kPrefs_City());
    form.place(lbl_PrefsCity, 228, 213, 112, 20, L | T, 11, NoTabStop);
    tf_PrefsCity = RecordPageParts::textField(this, "tf_PrefsCity", Strings::kPrefs_CityHelp());
    form.place(tf_PrefsCity, 352, 212, 240, 22, L | T, 12);

    // The organisation data, heading the right column.
    lbl_PrefsInfos = label(this, "lbl_PrefsInfos", Strings::kPrefs_Infos(), Style::Left);
    form.place(lbl_PrefsInfos, 632, 20, 120, 20, L | T, 14, NoTabStop);
    lbl_PrefsRegister = label(this, "lbl_PrefsRegister", Strings::kPrefs_Register());
    form.place(lbl_PrefsRegister, 632, 54, 120, 20, L | T, 15, NoTabStop);
    tf_PrefsRegister =
        RecordPageParts::textField(this, "tf_PrefsRegister", Strings::kPrefs_RegisterHelp());
    // Tied to the left and the right edge, the fields of the right column widen with the window,
    // while those of the left column keep their 240. The left fields end at 352 + 240 = 592, clear
    // of the separator at 604.
    form.place(tf_PrefsRegister, 764, 52, 240, 22, L | T | R, 16);
    lbl_PrefsTaxNo = label(this, "lbl_PrefsTaxNo", Strings::kPrefs_TaxNo());
    form.place(lbl_PrefsTaxNo, 632, 85, 120, 20, L | T, 17, NoTabStop);
    tf_PrefsTaxNo = RecordPageParts::textField(this, "tf_PrefsTaxNo", Strings::kPrefs_TaxNoHelp());
    form.place(tf_PrefsTaxNo, 764, 84, 240, 22, L | T | R, 18);
    lbl_PrefsVatID = label(this, "lbl_PrefsVatID", Strings::kPrefs_VatID());
    form.place(lbl_PrefsVatID, 632, 117, 120, 20, L | T, 19, NoTabStop);
    tf_PrefsVatID = RecordPageParts::textField(this, "tf_PrefsVatID", Strings::kPrefs_VatIDHelp());
    form.place(tf_PrefsVatID, 764, 116, 240, 22, L | T | R, 20);
    lbl_PrefsOthers = label(this, "lbl_PrefsOthers", Strings::kPrefs_Others());
    form.place(lbl_PrefsOthers, 632, 150, 120, 20, L | T, 21, NoTabStop);
    ta_PrefsOthers = new QPlainTextEdit(this);
    ta_PrefsOthers->setObjectName(QStringLiteral("ta_PrefsOthers"));
    ta_PrefsOthers->setToolTip(Strings::kPrefs_OthersHelp());
    // Otherwise Tab would type a tab character into the text and the keyboard could not leave the
    // field with it.
    ta_PrefsOthers->setTabChangesFocus(true);
    // The one field tied to all four edges, so it takes up the change in height: what stands
    // beside or above it is tied to the top, what stands below to the bottom. In a page 100 higher
    // it is 225 high instead of 125, and the registry row below moves from 285 to 385, keeping the
    // gap of 12.
    form.place(ta_PrefsOthers, 764, 148, 240, 125, L | T | R | B, 22);
    // The preferred registry, at the foot of the organisation data, under the
    // text area that grows with the window: the label goes down with its
    // popup rather than staying at the top, apart from it.
    lbl_PrefsPetRegister =
        label(this, "lbl_PrefsPetRegister", Strings::kPrefs_PetRegister(), Style::Right);
    form.place(lbl_PrefsPetRegister, 632, 285, 120, 20, L | B, 23, NoTabStop);
    pm_PetRegister = popup(this, "pm_PetRegister", Strings::kPrefs_PetRegisterHelp());
    for (const char* registry : kRegistries)
        pm_PetRegister->AddRow(QString::fromUtf8(registry));
    // The first entry of kRegistries shows until fill() selects the stored one. The rows stand in
    // the order of the array.
    pm_PetRegister->setListIndex(0);
    form.place(pm_PetRegister, 764, 285, 138, 20, L | B, 24);

    Separator3 = separator(this, "Separator3", true);
    // Tied to top and bottom, the line grows along with the text area. It ends at 24 + 281 = 305,
    // level with the foot of the registry popup (285 + 20).
    form.place(Separator3, 604, 24, 2, 281, L | T | B, 13, NoTabStop);
    Separator1 = separator(this, "Separator1", false);
    form.place(Separator1, 220, 317, 784, 4, L | R | B, 25, NoTabStop);

    // Communication and bank account.
    lbl_PrefsCommunication =
        label(this, "lbl_PrefsCommunication", Strings::kPrefs_Communication(), Style::Left);
    form.place(lbl_PrefsCommunication, 228, 333, 120, 20, L | B, 26, NoTabStop);
    lbl_PrefsAccount = label(this, "lbl_PrefsAccount", Strings::kPrefs_Account(), Style::Left);
    // Number 38 although it is placed before 27: the numbers go down the communication column
    // first (26 to 36), then the separator (37), then the bank column (38 to 48).
    form.place(lbl_PrefsAccount, 632, 333, 120, 20, L | B, 38, NoTabStop);
    lbl_PrefsPhone = label(this, "lbl_PrefsPhone", Strings::kPrefs_Phone());
    form.place(lbl_PrefsPhone, 228, 365, 112, 20, L | B, 27, NoTabStop);
    tf_PrefsPhone = RecordPageParts::textField(this, "tf_PrefsPhone", Strings::kPrefs_PhoneHelp());
    form.place(tf_PrefsPhone, 352, 365, 240, 22, L | B, 28);
    lbl_PrefsFax = label(this, "lbl_PrefsFax", Strings::kPrefs_Fax());
    form.place(lbl_PrefsFax, 228, 397, 112, 20, L | B, 29, NoTabStop);
    tf_PrefsFax = RecordPageParts::textField(this, "tf_PrefsFax", Strings::kPrefs_FaxHelp());
    form.place(tf_PrefsFax, 352, 396, 240, 22, L | B, 30);
    lbl_PrefsMobile = label(this, "lbl_PrefsMobile", Strings::kPrefs_Mobile());
    form.place(lbl_PrefsMobile, 228, 429, 112, 20, L | B, 31, NoTabStop);
    tf_PrefsMobile =
        RecordPageParts::textField(this, "tf_PrefsMobile", Strings::kPrefs_MobileHelp());
    form.place(tf_PrefsMobile, 352, 429, 240, 22, L | B, 32);
    lbl_PrefsMail = label(this, "lbl_PrefsMail", Strings::kPrefs_Mail());
    form.place(lbl_PrefsMail, 228, 461, 112, 20, L | B, 33, NoTabStop);
    tf_PrefsMail = RecordPageParts::textField(this, "tf_PrefsMail", Strings::kPrefs_MailHelp());
    form.place(tf_PrefsMail, 352, 461, 240, 22, L | B, 34);
    lbl_PrefsHomepage = label(this, "lbl_PrefsHomepage", Strings::kPrefs_Homepage());
    form.place(lbl_PrefsHomepage, 228, 493, 112, 20, L | B, 35, NoTabStop);
    tf_PrefsHomepage =
        RecordPageParts::textField(this, "tf_PrefsHomepage", Strings::kPrefs_HomepageHelp());
    form.place(tf_PrefsHomepage, 352, 493, 240, 22, L | B, 36);
    lbl_PrefsBank = label(this, "lbl_PrefsBank", Strings::kPrefs_Bank());
    form.place(lbl_PrefsBank, 632, 366, 120, 20, L | B, 39, NoTabStop);
    tf_PrefsBank = RecordPageParts::textField(this, "tf_PrefsBank", Strings::kPrefs_BankHelp());
    form.place(tf_PrefsBank, 764, 365, 240, 22, L | R | B, 40);
    lbl_PrefsIBAN = label(this, "lbl_PrefsIBAN", Strings::kPrefs_IBAN());
    form.place(lbl_PrefsIBAN, 632, 397, 120, 20, L | B, 41, NoTabStop);
    tf_PrefsIBAN = RecordPageParts::textField(this, "tf_PrefsIBAN", Strings::kPrefs_IBANHelp());
    form.place(tf_PrefsIBAN, 764, 396, 240, 22, L | R | B, 42);
    lbl_PrefsBIC = label(this, "lbl_PrefsBIC", Strings::kPrefs_BIC());
    form.place(lbl_PrefsBIC, 632, 430, 120, 20, L | B, 43, NoTabStop);
    tf_PrefsBIC = RecordPageParts::textField(this, "tf_PrefsBIC", Strings::kPrefs_BICHelp());
    form.place(tf_PrefsBIC, 764, 429, 240, 22, L | R | B, 44);
    lbl_PrefsSEPA = label(this, "lbl_PrefsSEPA", Strings::kPrefs_SEPA());
    form.place(lbl_PrefsSEPA, 632, 461, 120, 20, L | B, 45, NoTabStop);
    tf_PrefsSEPA = RecordPageParts::textField(this, "tf_PrefsSEPA", Strings::kPrefs_SEPAHelp());
    form.place(tf_PrefsSEPA, 764, 460, 240, 22, L | R | B, 46);
    lbl_PrefsPaypal = label(this, "lbl_PrefsPaypal", Strings::kPrefs_Paypal());
    form.place(lbl_PrefsPaypal, 632, 493, 120, 20, L | B, 47, NoTabStop);
    tf_PrefsPaypal =
        RecordPageParts::textField(this, "tf_PrefsPaypal", Strings::kPrefs_PaypalHelp());
    form.place(tf_PrefsPaypal, 764, 493, 240, 22, L | R | B, 48);
    Separator4 = separator(this, "Separator4", true);
    // Unlike Separator3 this one is not tied to the top, so it keeps its height and moves down
    // with the rows beside it. It ends at 337 + 178 = 515, where the last fields end (493 + 22).
    form.place(Separator4, 604, 337, 2, 178, L | B, 37, NoTabStop);
    Separator2 = separator(this, "Separator2", false);
    form.place(Separator2, 220, 527, 784, 4, L | R | B, 49, NoTabStop);

    // Numbering and logo.
    lbl_PrefsNumbering =
        label(this, "lbl_PrefsNumbering", Strings::kPrefs_Numbering(), Style::Left);
    form.place(lbl_PrefsNumbering, 228, 543, 120, 20, L | B, 50, NoTabStop);
    lbl_PrefsLogo = label(this, "lbl_PrefsLogo", Strings::kPrefs_Logo(), Style::Left);
    form.place(lbl_PrefsLogo, 632, 543, 120, 20, L | B, 54, NoTabStop);
    pm_PrefsNumber = popup(this, "pm_PrefsNumber", Strings::kPrefs_NumberHelp());
    // Until the page is first shown, the popup holds the list's name.
    pm_PrefsNumber->AddRow(Strings::kVL_PrefsNumber());
    // Only a stand-by row: fill() deletes it before it adds the numbering schemes.
    pm_PrefsNumber->setListIndex(0);
    form.place(pm_PrefsNumber, 352, 575, 240, 20, L | B, 51);
    lbl_PrefsNumberInfo = label(this, "lbl_PrefsNumberInfo", Strings::kPrefs_NumberInfo(),
                                Style::Left | Style::Wrapped);
    form.place(lbl_PrefsNumberInfo, 228, 607, 364, 109, L | B, 52, NoTabStop);
    cv_Logo = new Canvas(this);
    cv_Logo->setObjectName(QStringLiteral("cv_Logo"));
    cv_Logo->setToolTip(Strings::kPrefs_LogoHelp());
    // It may hold the focus (a click gives it), but Tab passes it by.
    cv_Logo->setFocusPolicy(Qt::ClickFocus);
    // The canvas has exactly the size that fill() and setLogo() give to scalePicture(), which lets
    // cv_Logo_Paint() draw the logo without scaling it. Change the size only through the two
    // constants.
    form.place(cv_Logo, 764, 543, kLogoWidth, kLogoHeight, L | B, 55, NoTabStop);
    Separator5 = separator(this, "Separator5", true);
    form.place(Separator5, 604, 543, 2, 173, L | B, 53, NoTabStop);

    pb_CancelPrefs = new QPushButton(Strings::kCancel(), this);
    pb_CancelPrefs->setObjectName(QStringLiteral("pb_CancelPrefs"));
    pb_CancelPrefs->setToolTip(Strings::kCancelHelp());
    pb_CancelPrefs->setAutoDefault(false);
    form.place(pb_CancelPrefs, 824, 728, 88, 20, R | B, 98);
    pb_SavePrefs = new QPushButton(Strings::kSave(), this);
    pb_SavePrefs->setObjectName(QStringLiteral("pb_SavePrefs"));
    pb_SavePrefs->setToolTip(Strings::kSaveHelp());
    pb_SavePrefs->setAutoDefault(false);
    // Nothing to save yet; PrefsField_Change() enables the button at the first edit.
    pb_SavePrefs->setEnabled(false);
    form.place(pb_SavePrefs, 924, 728, 80, 20, R | B, 99);

    // The handlers last: building the page runs none of them.
    for (QLineEdit* edit :
         {tf_PrefsName, tf_PrefsChairman, tf_PrefsStreet, tf_PrefsZIP, tf_PrefsCity,
          tf_PrefsRegister, tf_PrefsTaxNo, tf_PrefsVatID, tf_PrefsPhone, tf_PrefsFax,
          tf_PrefsMobile, tf_PrefsMail, tf_PrefsHomepage, tf_PrefsBank, tf_PrefsIBAN, tf_PrefsBIC,
          tf_PrefsSEPA, tf_PrefsPaypal})
        Guard::connect(edit, &QLineEdit::textChanged, this, &PrefsPage::PrefsField_Change);
    // textChanged is emitted for text set by the program too, not just for typing, which is why
    // fill() needs mFilling. A field left out of these connections could be edited without Save
    // ever being enabled.
    Guard::connect(ta_PrefsOthers, &QPlainTextEdit::textChanged, this,
                   &PrefsPage::PrefsField_Change);
    for (SelectablePopupMenu* menu : {pm_PrefsCountry, pm_PetRegister, pm_PrefsNumber})
        Guard::connect(menu, &SelectablePopupMenu::Change, this, &PrefsPage::PrefsField_Change);
    Guard::connect(pb_SavePrefs, &QPushButton::clicked, this, &PrefsPage::pb_SavePrefs_Action);
    Guard::connect(pb_CancelPrefs, &QPushButton::clicked, this, &PrefsPage::pb_CancelPrefs_Action);

    cv_Logo->AcceptPictureDrop();
    // These types decide which files the canvas accepts. The drop handler does not look at the
    // type again; takeLogoFile() finds out whether the file really holds a picture.
    cv_Logo->AcceptFileDrop(FileTypes::Png());
    cv_Logo->AcceptFileDrop(FileTypes::Jpeg());
    Guard::connect(cv_Logo, &Canvas::Paint, this, &PrefsPage::cv_Logo_Paint);
    Guard::connect(cv_Logo, &Canvas::DropObject, this, &PrefsPage::cv_Logo_DropObject);
    Guard::connect(cv_Logo, &Canvas::DoubleClick, this, &PrefsPage::cv_Logo_DoubleClick);
    // Both menu handlers answer with a bool, which a hook hands back to the canvas.
    cv_Logo->setConstructContextualMenuHook(
        [this](QMenu* menu, int x, int y) { return cv_Logo_ConstructContextualMenu(menu, x, y); });
    cv_Logo->setContextualMenuActionHook(
        [this](QAction* item) { return cv_Logo_ContextualMenuAction(item); });

    // Save and Cancel and the Save command act through the window.
    mWindow.setPageSaver(MainWindow::PagePrefs, pb_SavePrefs, [this] { return Prefs_Save(); });
}

// ---------------------------------------------------------------- filling

void PrefsPage::fill() {
    // Declared first and so destroyed last: the handlers stay silent until all fields are set and
    // the unchanged state at the end is in place. Whatever was typed and not saved is overwritten.
    const Filling filling(mFilling);
    Database& db = mDatabase.database();

    // The numbering schemes of the interface language, as they were entered.
    pm_PrefsNumber->setEnabled(false);
    // The rows of the last showing, or the stand-by row of the first, have to go, or the schemes
    // would be listed twice.
    pm_PrefsNumber->DeleteAllRows();
    const QStringList schemes = ValueListStore(db).entriesAsEntered(Strings::kVL_PrefsNumber());
    for (const QString& scheme : schemes)
        pm_PrefsNumber->AddRow(scheme);
    // No scheme is chosen at this point; the stored one is selected further down, once the record
    // has been read.
    pm_PrefsNumber->setListIndex(-1);
    pm_PrefsNumber->setEnabled(true);

    const PrefsStore::Prefs prefs = PrefsStore(db).read();
    tf_PrefsName->setText(prefs.name);
    tf_PrefsChairman->setText(prefs.chairman);
    tf_PrefsStreet->setText(prefs.street);
    // A stored country without a row of its own is kept rather than dropped, so that a later save
    // writes back the same text. The registry and the numbering are treated alike.
    pm_PrefsCountry->SelectValueOrKeep(prefs.country);
    tf_PrefsZIP->setText(prefs.zip);
    tf_PrefsCity->setText(prefs.city);
    tf_PrefsRegister->setText(prefs.registerNumber);
    tf_PrefsTaxNo->setText(prefs.taxNumber);
    tf_PrefsVatID->setText(prefs.vatNumber);
    ta_PrefsOthers->setPlainText(prefs.other);
    pm_PetRegister->SelectValueOrKeep(prefs.petRegister);
    tf_PrefsPhone->setText(prefs.phone);
    tf_PrefsFax->setText(prefs.fax);
    tf_PrefsMobile->setText(prefs.mobile);
    tf_PrefsMail->setText(prefs.email);
    tf_PrefsHomepage->setText(prefs.homepage);
    tf_PrefsBank->setText(prefs.bank);
    tf_PrefsIBAN->setText(prefs.iban);
    tf_PrefsBIC->setText(prefs.bic);
    tf_PrefsSEPA->setText(prefs.sepaNumber);
    tf_PrefsPaypal->setText(prefs.paypal);
    // This has to come after the schemes were added above, so that the stored numbering can find
    // its row.
    pm_PrefsNumber->SelectValueOrKeep(prefs.numbering);

    // The stored logo as it is; one that does not decode shows the
    // placeholder and stays stored until another is chosen.
    mLogoText = prefs.logo;
    const QImage stored = PrefsStore::logoPicture(prefs.logo);
    // Only the picture for the screen is scaled; mLogoText stays as it was read, so saving other
    // fields does not encode the logo anew. A null mLogo is the sign for cv_Logo_Paint() to draw
    // the placeholder.
    mLogo = stored.isNull() ? QImage() : AppCore::scalePicture(stored, kLogoWidth, kLogoHeight);
    cv_Logo->update();

    // The page now shows what is stored, so it counts as unchanged. The button and mChanged are
    // always switched as a pair.
    pb_SavePrefs->setEnabled(false);
    mWindow.mChanged = false;
}

// Called by the fields' signals, and directly by the logo code, which has no such signal. The text
// is not compared with the stored one: typing a letter and deleting it again still leaves the page
// changed.
void PrefsPage::PrefsField_Change() {
    if (mFilling)
        return;
    pb_SavePrefs->setEnabled(true);
    mWindow.mChanged = true;
}

// ---------------------------------------------------------------- saving

bool PrefsPage::Prefs_Save() {
    // The mirror of fill(): the whole record is written, not just the edited fields. A field added
    // to the page must be added in both places; left out here, it would be saved with the default
    // value of the struct and the stored one lost.
    PrefsStore::Prefs prefs;
    prefs.name = tf_PrefsName->text();
    prefs.chairman = tf_PrefsChairman->text();
    prefs.street = tf_PrefsStreet->text();
    prefs.country = pm_PrefsCountry->Text();
    prefs.zip = tf_PrefsZIP->text();
    prefs.city = tf_PrefsCity->text();
    prefs.registerNumber = tf_PrefsRegister->text();
    prefs.taxNumber = tf_PrefsTaxNo->text();
    prefs.vatNumber = tf_PrefsVatID->text();
    prefs.other = ta_PrefsOthers->toPlainText();
    prefs.petRegister = pm_PetRegister->Text();
    prefs.phone = tf_PrefsPhone->text();
    prefs.fax = tf_PrefsFax->text();
    prefs.mobile = tf_PrefsMobile->text();
    prefs.email = tf_PrefsMail->text();
    prefs.homepage = tf_PrefsHomepage->text();
    prefs.bank = tf_PrefsBank->text();
    prefs.iban = tf_PrefsIBAN->text();
    prefs.bic = tf_PrefsBIC->text();
    prefs.sepaNumber = tf_PrefsSEPA->text();
    prefs.paypal = tf_PrefsPaypal->text();
    prefs.numbering = pm_PrefsNumber->Text();
    // Taken from the text, not encoded from mLogo, so an untouched logo goes back exactly as it
    // was read, even one that cannot be decoded.
    prefs.logo = mLogoText;
    try {
        PrefsStore(mDatabase.database()).save(prefs, Guid::make());
    } catch (const DatabaseError& error) {
        // After a failed write the page stays changed and Save stays enabled, so the user can try
        // again with the input intact. The shelter values of the running program are not touched
        // either.
        mServices.writeFailed(WriteErrors::line(WriteErrors::Updating, QStringLiteral("prefs"), {}),
                              error);
        return false;
    }
    // The running program follows: the address of the control centre and the
    // reports, a new person's country, new animals' numbering and registry.
    mShelter.setShelterValues(prefs.shelterValues());
    // Reached only after the write and the hand-over to mShelter, so the page never counts as
    // saved while its values are not in the database.
    mWindow.mChanged = false;
    pb_SavePrefs->setEnabled(false);
    return true;
}

// The result can be dropped here: Prefs_Save() has already reported a failure. The window's saver,
// set in CreateControls(), passes it on.
void PrefsPage::pb_SavePrefs_Action() {
    Prefs_Save();
}

void PrefsPage::pb_CancelPrefs_Action() {
    // The edits are given up: the next showing fills the page anew.
    mWindow.mChanged = false;
    // Button and mChanged are reset before the page is left, so that the window no longer sees
    // unsaved edits when it switches. The fields keep the abandoned text until fill() runs.
    pb_SavePrefs->setEnabled(false);
    mWindow.DoPanel_Central();
}

// ---------------------------------------------------------------- the logo

void PrefsPage::cv_Logo_Paint(QPainter& g) {
    if (!mLogo.isNull()) {
        // Already scaled, so it is drawn pixel for pixel from the top left corner; a picture
        // smaller than the canvas is not stretched.
        g.drawImage(QPoint(0, 0), mLogo);
        return;
    }
    // The placeholder, in contrast, is stretched to the whole canvas. If it cannot be had, the
    // canvas is left without a picture.
    const QPixmap placeholder = Pictures::DropImage();
    if (!placeholder.isNull())
        g.drawPixmap(cv_Logo->rect(), placeholder);
}

// The text to store is made from the scaled picture, so the original size is not kept. Both
// callers have ruled out a null picture before. The database is not touched until Prefs_Save(),
// and Cancel still gives the old logo back at the next fill().
void PrefsPage::setLogo(const QImage& picture) {
    mLogo = AppCore::scalePicture(picture, kLogoWidth, kLogoHeight);
    mLogoText = PrefsStore::logoText(mLogo);
    cv_Logo->update();
    PrefsField_Change();
}

// The common way in for a dropped file and one chosen in the dialog.
void PrefsPage::takeLogoFile(const QString& path) {
    QImageReader reader(path);
    // The file's content decides, not its extension: a JPEG named logo.png is read as well.
    reader.setDecideFormatFromContent(true);
    const QImage picture = reader.read();
    // Null stands for a file that is missing, unreadable or no picture. The user is told, and
    // since neither mLogo nor mLogoText has been touched, the page does not become changed.
    if (picture.isNull()) {
        mServices.beep();
        mServices.message(Strings::kPrefs_LogoNoPicture().arg(QFileInfo(path).fileName()),
                          Strings::kPrefs_LogoKept(), Services::Icon::Caution);
        return;
    }
    setLogo(picture);
}

void PrefsPage::cv_Logo_DropObject(const QMimeData* item) {
    if (!item)
        return;
    // Picture data first; else the first file of the drag.
    if (item->hasImage()) {
        // The drag can announce an image that does not convert to a QImage; the picture is then
        // null and the files of the same drag are tried below.
        const QImage picture = qvariant_cast<QImage>(item->imageData());
        if (!picture.isNull()) {
            setLogo(picture);
            return;
        }
    }
    // Of several files only the first is looked at, and if that is a web address rather than a
    // local file, the drop is ignored without a message.
    const QList<QUrl> urls = item->urls();
    if (!urls.isEmpty() && urls.constFirst().isLocalFile())
        takeLogoFile(urls.constFirst().toLocalFile());
}

void PrefsPage::cv_Logo_DoubleClick(int, int) {
    // Two semicolons separate the entries of a Qt file filter: the picture types first, then any
    // file. As any file can be picked, takeLogoFile() has to cope with files that are no pictures.
    const QString filter = FileTypes::nameFilter({FileTypes::Png().Name, FileTypes::Jpeg().Name}) +
                           QStringLiteral(";;") + FileTypes::Any().nameFilter();
    const QString path =
        mServices.openFileName(Strings::kPrefs_LogoChoose(), SafeFiles::documentsFolder(), filter);
    // An empty path means that no file was chosen; the logo stays.
    if (!path.isEmpty())
        takeLogoFile(path);
}

bool PrefsPage::cv_Logo_ConstructContextualMenu(QMenu* menu, int, int) {
    // Offered whether or not there is a logo to delete.
    menu->addAction(Strings::kDelete());
    return true;
}

bool PrefsPage::cv_Logo_ContextualMenuAction(QAction* item) {
    if (!item)
        return false;
    // The entry is recognised by its text, so the string must be the one that
    // cv_Logo_ConstructContextualMenu() gave it.
    if (item->text() == Strings::kDelete()) {
        // No logo: the column is stored empty, the placeholder shown.
        mLogo = QImage();
        // Clearing the picture alone would not be enough: Prefs_Save() stores this text, and the
        // old logo would be back at the next fill().
        mLogoText.clear();
        cv_Logo->update();
        // As with a new logo, the deletion takes effect in the database only with Save.
        PrefsField_Change();
    }
    return true;
}
