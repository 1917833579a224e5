/*
 * Puts a registry's web page beside a column with one animal's stored data, for copying values
 * across by hand. The constructor builds the frame first and then the controls on it; LoadPet()
 * fills the fields, and the first show event loads the page of mRegistry through Event_Open(). The
 * page runs in a profile without a storage name, which has to outlive it. Edit commands go to the
 * page while the viewer holds the focus and otherwise answer false.
 */
#include "registry/widgets/RegisterWindow.h"

#include "base/Guard.h"
#include "base/Services.h"
#include "controls/FormLayout.h"
#include "db/DatabaseProvider.h"
#include "db/PetStore.h"
#include "dialogs/DialogParts.h"
#include "menus/widgets/MainMenuBar.h"
#include "registry/RegistryPages.h"
#include "text/strings/AnimalIdentityStrings.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/IntakeStrings.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/SuppliedStrings.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

using namespace FormAnchors;

namespace {

// A registry's page: no new windows for its scripts, and a certificate
// that fails its check is never accepted.
class RegistryWebPage final : public QWebEnginePage {
public:
    RegistryWebPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {
        settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        Guard::connect(this, &QWebEnginePage::certificateError, this,
                       [](QWebEngineCertificateError error) { error.rejectCertificate(); });
    }

protected:
    // A page's console is nobody's business here.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override {}
};

} // namespace

RegisterWindow::RegisterWindow(Hosted<DatabaseProvider> on, Services& services, QWidget* parent)
    : QDialog(parent), mDatabase(on.source), mServices(services), mHost(on.host) {
    Layout();
    CreateControls();
}

// The profile is a child of this window and would go in the order of the children, but a
// QWebEngineProfile has to outlive its pages. Deleting the view here takes the page along, as the
// view is its parent.
RegisterWindow::~RegisterWindow() {
    // The view and its page go before their profile.
    delete wv_Register;
}

void RegisterWindow::Layout() {
    setObjectName(QStringLiteral("RegisterWindow"));
    setWindowTitle(Strings::kRegister());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->setMenuBar(mHost.menuBar().createMenuBar(this));
    mContent = new QWidget(this);
    mContent->setObjectName(QStringLiteral("RegisterWindowContent"));
    mContent->setMinimumSize(kWidth, kHeight);
    box->addWidget(mContent);
    // The menu bar belongs to the layout, so this size holds its height on top of the content's
    // 1000 by 704.
    resize(minimumSizeHint());
}

void RegisterWindow::CreateControls() {
    mForm = new FormLayout(mContent, kWidth, kHeight);
    FormLayout& form = *mForm;
    QWidget* c = mContent;

    // No storage name: a profile that keeps no cookies, cache or history.
    mProfile = new QWebEngineProfile(this);
    wv_Register = new QWebEngineView(c);
    wv_Register->setObjectName(QStringLiteral("wv_Register"));
    wv_Register->setPage(new RegistryWebPage(mProfile, wv_Register));
    form.place(wv_Register, 0, 0, 784, 704, L | T | R | B, 1);

    // Tab number 1 is the viewer's. The nine rows take 2 to 10 through tab++, which leaves 11 for
    // the Close button; a new row must be added before the button to keep that order.
    int tab = 2;
    // Places a label at `top` and its field 24 below. The calls step by 58 (20, 78, 136 up to
    // 484), so a field ends at top + 46 and leaves 12 before the next label.
    auto row = [&](const char* labelName, const QString& text, const char* fieldName, int top,
                   QLabel*& label, QLineEdit*& field) {
        label = DialogParts::label(c, labelName, text, Qt::AlignLeft | Qt::AlignVCenter);
        form.place(label, 796, top, 184, 20, T | R);
        field = DialogParts::textField(c, fieldName);
        form.place(field, 796, top + 24, 184, 22, T | R, tab++);
    };
    row("lbl_Transponder", Strings::kPet_Transponder(), "tf_Transponder", 20, lbl_Transponder,
        tf_Transponder);
    row("lbl_Genre", Strings::kPet_Genre(), "tf_Genre", 78, lbl_Genre, tf_Genre);
    row("lbl_Sex", Strings::kPet_Sex(), "tf_Sex", 136, lbl_Sex, tf_Sex);
    row("lbl_Neutered", Strings::kPet_Neutered(), "tf_Neutered", 194, lbl_Neutered, tf_Neutered);
    row("lbl_Name", Strings::kPet_Name(), "tf_Name", 252, lbl_Name, tf_Name);
    row("lbl_DOB", Strings::kPet_DOB(), "tf_DOB", 310, lbl_DOB, tf_DOB);
    row("lbl_Colour", Strings::kPet_Colour(), "tf_Colour", 368, lbl_Colour, tf_Colour);
    row("lbl_Marks", Strings::kPet_Marks(), "tf_Marks", 426, lbl_Marks, tf_Marks);
    row("lbl_Passport", Strings::kPet_Passport(), "tf_Passport", 484, lbl_Passport, tf_Passport);

    pb_Close = DialogParts::button(c, "pb_Close", Strings::kClosing(), Strings::kClosingHelp());
    form.place(pb_Close, 892, 664, 88, 20, R | B, tab);
    Guard::connect(pb_Close, &QPushButton::clicked, this, &RegisterWindow::pb_Close_Action);
}

// ---------------------------------------------------------------- loading

void RegisterWindow::LoadPet(const QString& pet) {
    // Set before the read, so it names the animal asked for even when the row is missing or the
    // database raises.
    mCurrentPetGUID = pet;
    const std::optional<PetStore::RegistryPet> row =
        PetStore(mDatabase.database()).registryPet(pet);
    if (!row) {
        mServices.beep();
        for (QLineEdit* field : {tf_Transponder, tf_Genre, tf_Sex, tf_Neutered, tf_Name, tf_DOB,
                                 tf_Colour, tf_Marks, tf_Passport})
            field->clear();
        return;
    }
    tf_Transponder->setText(row->transponder);
    tf_Genre->setText(row->genre);
    tf_Sex->setText(row->sex);
    tf_Neutered->setText(row->neutered);
    tf_Name->setText(row->name);
    // The stored date in the user's short form; a text that is no stored
    // date is shown as it stands.
    const QDate birth = QDate::fromString(row->dayOfBirth, QStringLiteral("yyyy-MM-dd"));
    // Only the exact pattern counts as a date: 2021-03-05 is turned into the locale's short form,
    // while 2021 or an empty text gives an invalid QDate and is passed through.
    tf_DOB->setText(birth.isValid() ? QLocale().toString(birth, QLocale::ShortFormat)
                                    : row->dayOfBirth);
    tf_Colour->setText(row->colour);
    tf_Marks->setText(row->marks);
    tf_Passport->setText(row->passport);
}

// mRegistry must be set before the window is first shown. `page` stays empty after an exception
// too, and the viewer is then left as it is.
void RegisterWindow::Event_Open() {
    std::optional<QUrl> page;
    try {
        page = RegistryPages::pageFor(mRegistry);
    } catch (const std::exception&) {
        // The settings were read at the start already; an unusable file
        // gives no page.
    }
    if (page)
        wv_Register->load(*page);
}

void RegisterWindow::showEvent(QShowEvent* event) {
    Guard::run([&] {
        QDialog::showEvent(event);
        // A window gets another show event when it is hidden and shown again. Loading the page
        // anew would throw away what the user has typed into the registry's form, so the flag lets
        // only the first one through.
        if (!mOpened) {
            mOpened = true;
            Event_Open();
        }
    });
}

void RegisterWindow::pb_Close_Action() {
    close();
}

// ---------------------------------------------------------------- menus

bool RegisterWindow::_WindowMinimize_Action() {
    return DialogParts::minimize(*this);
}

bool RegisterWindow::_WindowZoom_Action() {
    return DialogParts::zoom(*this);
}

bool RegisterWindow::_WindowSize_Action() {
    // showNormal() comes first because a maximised window would not keep the new size, and
    // centring comes last because it depends on that size.
    showNormal();
    resize(minimumSizeHint());
    mHost.WindowCenter(this);
    return true;
}

// Qt's web view gives the keyboard focus to an inner child widget, so comparing with wv_Register
// alone would miss it. Without a focused widget the answer is false.
bool RegisterWindow::viewerHasFocus() const {
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == wv_Register || wv_Register->isAncestorOf(focus));
}

bool RegisterWindow::_EditCut_Action() {
    if (!viewerHasFocus())
        return false;
    wv_Register->pageAction(QWebEnginePage::Cut)->trigger();
    return true;
}

bool RegisterWindow::_EditCopy_Action() {
    if (!viewerHasFocus())
        return false;
    wv_Register->pageAction(QWebEnginePage::Copy)->trigger();
    return true;
}

bool RegisterWindow::_EditPaste_Action() {
    if (!viewerHasFocus())
        return false;
    wv_Register->pageAction(QWebEnginePage::Paste)->trigger();
    return true;
}

// The script runs in the application world, apart from the page's own scripts, so a page that
// redefines execCommand does not affect it. It runs asynchronously: true means the command was
// sent, not that something was deleted.
bool RegisterWindow::_EditClear_Action() {
    if (!viewerHasFocus())
        return false;
    // The page's own editing command: removes the selection in a field.
    wv_Register->page()->runJavaScript(QStringLiteral("document.execCommand('delete')"),
                                       QWebEngineScript::ApplicationWorld);
    return true;
}

bool RegisterWindow::_EditSelectAll_Action() {
    if (!viewerHasFocus())
        return false;
    wv_Register->pageAction(QWebEnginePage::SelectAll)->trigger();
    return true;
}

void RegisterWindow::Event_EnableMenuItems() {
    if (!viewerHasFocus())
        return;
    // Paste and Select All always; Cut, Copy and Delete need a selection.
    MainMenuBar& bar = mHost.menuBar();
    const bool selection = wv_Register->hasSelection();
    for (const char* name : {"EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"}) {
        const QLatin1String item(name);
        // An item the menu bar does not have is skipped. Without a selection only EditPaste and
        // EditSelectAll pass the test; with one, all five do.
        if (QAction* action = bar.item(item))
            action->setEnabled(selection || item == QLatin1String("EditPaste") ||
                               item == QLatin1String("EditSelectAll"));
    }
}
