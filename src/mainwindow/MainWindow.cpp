#include "mainwindow/MainWindow.h"

#include "app/AppCore.h"
#include "app/ModernPreferences.h"
#include "app/TableChanges.h"
#include "app/TransponderCheck.h"
#include "app/widgets/Pictures.h"
#include "app/widgets/WindowHost.h"
#include "base/Guard.h"
#include "base/Services.h"
#include "controls/ErrorProvider.h"
#include "controls/FormLayout.h"
#include "controls/MyNSButtonMBS.h"
#include "controls/TQSourceList.h"
#include "controls/TQSourceListItem.h"
#include "dialogs/DialogParts.h"
#include "exchange/widgets/ExportCommand.h"
#include "mainwindow/NavigationState.h"
#include "mainwindow/pages/AccountsPage.h"
#include "mainwindow/pages/BackupPage.h"
#include "mainwindow/pages/ControlCentrePage.h"
#include "mainwindow/pages/GenrePage.h"
#include "mainwindow/pages/InOutPage.h"
#include "mainwindow/pages/MedicPage.h"
#include "mainwindow/pages/PdfFilesPage.h"
#include "mainwindow/pages/PeopleListPage.h"
#include "mainwindow/pages/PeoplePage.h"
#include "mainwindow/pages/PetListPage.h"
#include "mainwindow/pages/PetPage.h"
#include "mainwindow/pages/PrefsPage.h"
#include "mainwindow/pages/TassoPage.h"
#include "mainwindow/pages/ValueListsPage.h"
#include "menus/widgets/MainMenuBar.h"
#include "text/strings/CommunicationStrings.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/GeneralStrings.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>

using namespace FormAnchors;

namespace {

// The side bar: its sections in order, and each page's item with its section
// and icons. Captions are looked up when the side bar is filled.
struct NavItem {
    MainWindow::Page page;
    QString (*caption)(const QString&);
    QString (*section)(const QString&);
    QPixmap (*icon)();
    QPixmap (*icon2x)();
};

const NavItem kNavItems[] = {
    {MainWindow::PageCentral, Strings::kNav_Central, Strings::kNav_Main, Pictures::PTLIcon,
     Pictures::PTLIcon2x},
    {MainWindow::PagePetList, Strings::kNav_AnimalList, Strings::kNav_Animal,
     Pictures::TextListIcon, Pictures::TextListIcon2x},
    {MainWindow::PagePet, Strings::kNav_Animal, Strings::kNav_Animal, Pictures::TextListIcon,
     Pictures::TextListIcon2x},
    {MainWindow::PageMedic, Strings::kNav_Medic, Strings::kNav_Animal, Pictures::TextListIcon,
     Pictures::TextListIcon2x},
    {MainWindow::PageInOut, Strings::kNav_InOut, Strings::kNav_Animal, Pictures::TextListIcon,
     Pictures::TextListIcon2x},
    {MainWindow::PagePeopleList, Strings::kNav_PeopleList, Strings::kNav_People,
     Pictures::TextListIcon, Pictures::TextListIcon2x},
    {MainWindow::PagePeople, Strings::kNav_People, Strings::kNav_People, Pictures::TextListIcon,
     Pictures::TextListIcon2x},
    {MainWindow::PagePrefs, Strings::kNav_Prefs, Strings::kNav_Prefs, Pictures::SettingsIcon,
     Pictures::SettingsIcon2x},
    {MainWindow::PageTasso, Strings::kNav_Tasso, Strings::kNav_Prefs, Pictures::SettingsIcon,
     Pictures::SettingsIcon2x},
    {MainWindow::PageValueLists, Strings::kNav_ValueLists, Strings::kNav_Prefs,
     Pictures::SettingsIcon, Pictures::SettingsIcon2x},
    {MainWindow::PageGenre, Strings::kNav_Genre, Strings::kNav_Prefs, Pictures::SettingsIcon,
     Pictures::SettingsIcon2x},
    {MainWindow::PageBackup, Strings::kNav_Backup, Strings::kNav_Prefs, Pictures::SettingsIcon,
     Pictures::SettingsIcon2x},
    {MainWindow::PagePDF, Strings::kNav_PDFList, Strings::kNav_PDFFiles, Pictures::TextListIcon,
     Pictures::TextListIcon2x},
};

struct NavSection {
    QString (*caption)(const QString&);
    bool collapsible;
    const char* preferenceKey; // nullptr: always expanded
};

const NavSection kNavSections[] = {
    {Strings::kNav_Main, false, nullptr},           {Strings::kNav_Animal, true, "Nav_Animal"},
    {Strings::kNav_People, true, "Nav_People"},     {Strings::kNav_Prefs, true, "Nav_Prefs"},
    {Strings::kNav_PDFFiles, true, "Nav_PDFFiles"},
};

// The order in which the stored section states are applied.
const NavSection* const kRestoreOrder[] = {&kNavSections[1], &kNavSections[2], &kNavSections[4],
                                           &kNavSections[3]};

// A record page's record as its title line names it; a new record, whose
// title line is still empty, by the words its state line shows (without the
// full stop: the name stands in quotes within a sentence).
QString shownRecord(const QString& titleLine) {
    if (!titleLine.isEmpty())
        return titleLine;
    QString words = Strings::kRecord_New();
    if (words.endsWith(QLatin1Char('.')))
        words.chop(1);
    return words;
}

// A frame value from the preferences: a whole number, or nothing when the key
// is missing or holds something else (both count as a missing key).
std::optional<qint64> frameValue(const ModernPreferences::Prefs& prefs, const char* key) {
    const QString name = QString::fromLatin1(key);
    if (!prefs.contains(name))
        return std::nullopt;
    const QVariant value = prefs.Get(name);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QString: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok || !std::isfinite(number))
            return std::nullopt;
        return qint64(number);
    }
    default:
        return std::nullopt;
    }
}

// What a person does to the program: a click, a key, the wheel, a menu, a
// drop, closing a window. Moving the pointer over it is not among them.
bool isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
    case QEvent::DragEnter:
    case QEvent::Drop:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

// Watches the whole application while the main window's opening has steps
// to come: the first input, whatever it is meant for, has them run before
// it is delivered, so that it meets the window as the opening leaves it.
class OpeningGate final : public QObject {
public:
    explicit OpeningGate(MainWindow& window) : QObject(&window), mWindow(window) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        return Guard::answer(false, [&] {
            if (isInput(event->type()))
                mWindow.finishOpening();
            return QObject::eventFilter(watched, event);
        });
    }

private:
    MainWindow& mWindow;
};

} // namespace

MainWindow::MainWindow(const WindowServices& uses, QWidget* parent)
    : MainWindow(uses, Opening::Now, parent) {}

MainWindow::MainWindow(const WindowServices& uses, Opening opening, QWidget* parent)
    : QMainWindow(parent), qvListboxPrinter1(uses.services, uses.printDialogs), mCore(uses.core),
      mCoreAlive(uses.core.alive()), mHost(uses.host), mServices(uses.services),
      mDialogs(uses.dialogs), mPrinter(uses.printer), mOpening(opening) {
    mHost.setMainWindow(this);
    Layout();
    CreateControls();
    Guard::connect(&uses.changes, &TableChanges::changed, this, &MainWindow::tableChanged);
    mDatabaseListener = mCore.addDatabaseListener([this] { DatabaseReplaced(); });
    Event_Open();
}

MainWindow::~MainWindow() {
    if (mCoreAlive.expired())
        return;
    mCore.removeDatabaseListener(mDatabaseListener);
    if (mHost.mainWindow() == this)
        mHost.setMainWindow(nullptr);
}

void MainWindow::tableChanged(TableChanges::Table table) {
    switch (table) {
    case TableChanges::Table::Pet:
        reload_LB_Pet = true;
        break;
    case TableChanges::Table::People:
        reload_LB_People = true;
        break;
    case TableChanges::Table::Reminder:
        reload_LB_Reminder = true;
        break;
    case TableChanges::Table::Breed:
        reload_LB_Genre = true;
        break;
    case TableChanges::Table::User:
        reload_LB_User = true;
        break;
    }
}

// ---------------------------------------------------------------- layout

void MainWindow::Layout() {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(Strings::kSoftware_Version());
    setMenuBar(mHost.menuBar().createMenuBar(this));
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("MainWindowContent"));
    // The pages are designed for 1024 x 768: the menu bar comes on top.
    content->setMinimumSize(kDesignedWidth, kDesignedHeight);
    setCentralWidget(content);
    setMinimumSize(kDesignedWidth, kDesignedHeight + menuBarHeight());
    setMaximumSize(32000, 32000);
    resize(kDesignedWidth, kDesignedHeight + menuBarHeight());
}

int MainWindow::menuBarHeight() const {
    const QWidget* bar = menuWidget();
    if (!bar)
        return 0;
    // As the window's layout measures it, also before the window is shown.
    const int height = bar->heightForWidth(qMax(width(), bar->minimumWidth()));
    return height >= 0 ? height : bar->sizeHint().height();
}

QRect MainWindow::contentFrame() const {
    const QRect frame = geometry();
    const int top = menuBarHeight();
    return {frame.left(), frame.top() + top, frame.width(), frame.height() - top};
}

void MainWindow::setContentFrame(const QRect& content) {
    const int top = menuBarHeight();
    setGeometry(content.left(), content.top() - top, content.width(), content.height() + top);
}

void MainWindow::CreateControls() {
    QWidget* content = centralWidget();
    mForm = new FormLayout(content, kDesignedWidth, kDesignedHeight);

    NavigationList = new TQSourceList(content);
    NavigationList->setObjectName(QStringLiteral("NavigationList"));
    NavigationList->setSectionStore([this](const QString& name, bool expanded) {
        NavigationState::store(mServices, name, expanded);
    });
    mForm->place(NavigationList, 0, 0, 208, 768, L | T | B, 0);

    pp_Main = new QStackedWidget(content);
    pp_Main->setObjectName(QStringLiteral("pp_Main"));
    mForm->place(pp_Main, 208, 0, 816, 768, L | T | R | B, 1);
    // Each page with a class of its own places its controls itself (see
    // pages/); the others are empty until their issues build them.
    for (int i = 0; i < PageCount; ++i) {
        QWidget* page = nullptr;
        switch (i) {
        case PageCentral:
            page = mCentral =
                new ControlCentrePage(*this, mCore, mCore, mServices, mDialogs, *mForm, pp_Main);
            break;
        case PagePetList:
            page = mPetList = new PetListPage(*this, mCore, mServices, mDialogs, *mForm, pp_Main);
            break;
        case PagePet:
            page = mPet = new PetPage(*this, mCore, mCore, mServices, mHost.spellChecker(),
                                      mDialogs, *mForm, pp_Main);
            break;
        case PagePeopleList:
            page = mPeopleList =
                new PeopleListPage(*this, mCore, mServices, mDialogs, *mForm, pp_Main);
            break;
        case PageInOut:
            page = mInOut =
                new InOutPage(*this, mCore, mServices, mDialogs, mPrinter, *mForm, pp_Main);
            break;
        case PageMedic:
            page = mMedic =
                new MedicPage(*this, mCore, mServices, mDialogs, mPrinter, *mForm, pp_Main);
            break;
        case PagePrefs:
            page = mPrefs = new PrefsPage(*this, mCore, mCore, mServices, *mForm, pp_Main);
            break;
        case PageAccounts:
            page = mAccounts = new AccountsPage(*this, mCore, mServices, mDialogs, *mForm, pp_Main);
            break;
        case PageTasso:
            page = mTasso = new TassoPage(*this, mDialogs, *mForm, pp_Main);
            break;
        case PageValueLists:
            page = mValueLists =
                new ValueListsPage(*this, mCore, mServices, mDialogs, *mForm, pp_Main);
            break;
        case PageGenre:
            page = mGenre = new GenrePage(*this, mCore, mServices, mDialogs, *mForm, pp_Main);
            break;
        case PageBackup:
            page = mBackup = new BackupPage(*this, mCore, mServices, *mForm, pp_Main);
            break;
        case PagePeople:
            page = mPeople = new PeoplePage(*this, mCore, mCore, mServices, mHost.spellChecker(),
                                            mDialogs, *mForm, pp_Main);
            break;
        case PagePDF:
            page = mPdfFiles = new PdfFilesPage(*this, mServices, mDialogs, *mForm, pp_Main);
            break;
        default:
            page = new QWidget(pp_Main);
            break;
        }
        page->setObjectName(QStringLiteral("page%1").arg(i));
        pp_Main->addWidget(page);
    }
    pp_Main->setCurrentIndex(PageCentral);
    // A new person that was never saved is given up when its page is left.
    Guard::connect(pp_Main, &QStackedWidget::currentChanged, this, [this](int shown) {
        if (shown != PagePeople)
            mPeople->leaveUnsaved();
    });

    qvListboxPrinter1.UsePageNumbers = false;

    ErrorProvider1 = new ErrorProvider(this);
    ErrorProvider1->setObjectName(QStringLiteral("ErrorProvider1"));
    ErrorProvider1->SetDisableBlink(false);
    Guard::connect(ErrorProvider1, &ErrorProvider::MouseDown, this,
                   &MainWindow::ErrorProvider1_MouseDown);

    TASSOCheck = new TransponderCheck(this);
    TASSOCheck->setObjectName(QStringLiteral("TASSOCheck"));

    Guard::connect(NavigationList, &TQSourceList::SelectedItem, this,
                   &MainWindow::NavigationList_SelectedItem);
    NavigationList_Open();
}

QWidget* MainWindow::page(int number) const {
    return pp_Main->widget(number);
}

int MainWindow::currentPage() const {
    return pp_Main->currentIndex();
}

// ---------------------------------------------------------------- side bar

void MainWindow::NavigationList_Open() {
    NavigationList->setFocusRingVisible(false);
    NavigationList->ClickedButtonTriggerASelectedItem = true;
    NavigationList->setVerticalScrollBarShown(true);

    for (const NavSection& section : kNavSections) {
        NavigationList->AppendSection(section.caption({}), section.collapsible, false, false);
        for (const NavItem& entry : kNavItems) {
            if (entry.section != section.caption)
                continue;
            auto item = std::make_shared<TQSourceListItem>();
            item->Name = entry.caption({});
            item->Icon = entry.icon();
            item->Icon2x = entry.icon2x();
            item->ShowBadge = false;
            item->EjectButton = false;
            item->Tag = entry.caption({});
            NavigationList->AppendItem(item.get(), section.caption({}), -1, -1, false);
            mNavItems[entry.page] = item;
        }
    }

    // The stored section states; a missing key reads as expanded.
    const ModernPreferences::Prefs* prefs = ModernPreferences::Preferences();
    for (const NavSection* section : kRestoreOrder) {
        const QString key = QString::fromLatin1(section->preferenceKey);
        const bool expanded = !prefs || prefs->boolValue(key, true);
        if (expanded)
            NavigationList->ExpandSection(section->caption({}));
        else
            NavigationList->CollapseSection(section->caption({}));
    }
}

void MainWindow::NavigationList_SelectedItem(TQSourceListItem* item) {
    if (!item)
        return;
    // Items are known by identity; the tag comparison of older versions gave
    // the same answer but depended on every caption being unique.
    for (int number = 0; number < PageCount; ++number) {
        if (mNavItems[number].get() != item)
            continue;
        switch (number) {
        case PageCentral:
            DoPanel_Central();
            break;
        case PagePetList:
            DoPanel_PetList();
            break;
        case PagePet:
            DoPanel_Pet();
            break;
        case PagePeopleList:
            DoPanel_PeopleList();
            break;
        case PagePeople:
            DoPanel_People();
            break;
        case PagePrefs:
            DoPanel_Prefs();
            break;
        case PageAccounts:
            DoPanel_Accounts();
            break;
        case PageTasso:
            DoPanel_Tasso();
            break;
        case PageValueLists:
            DoPanel_ValueLists();
            break;
        case PageGenre:
            DoPanel_Genre();
            break;
        case PageBackup:
            DoPanel_Backup();
            break;
        case PagePDF:
            DoPanel_PDF();
            break;
        case PageInOut:
            DoPanel_InOut();
            break;
        case PageMedic:
            DoPanel_Medic();
            break;
        default:
            break;
        }
        return;
    }
}

TQSourceListItem* MainWindow::navigationItem(int number) const {
    return number >= 0 && number < PageCount ? mNavItems[number].get() : nullptr;
}

void MainWindow::SelectNavigationItem(int number) {
    TQSourceListItem* item = navigationItem(number);
    if (!item)
        return;
    if (!NavigationList->SelectItem(item))
        NavigationList_SelectedItem(item); // its section is collapsed: open the page all the same
}

// ---------------------------------------------------------------- pages

bool MainWindow::showPage(int number) {
    if (!SaveChangedOrStay())
        return false;
    showPageNow(number);
    return true;
}

bool MainWindow::SaveChangedOrStay() {
    if (SaveChanged())
        return true;
    // The page stays: so does its item, also after a click on another.
    selectItemQuietly(currentPage());
    return false;
}

void MainWindow::showPageNow(int number) {
    pp_Main->setCurrentIndex(number);
    selectItemQuietly(number);
    Q_EMIT pageShown(number);
}

void MainWindow::selectItemQuietly(int number) {
    if (TQSourceListItem* item = navigationItem(number))
        NavigationList->SelectItemQuietly(item);
}

void MainWindow::DoPanel_Central() {
    if (showPage(PageCentral))
        mCentral->fill();
}

void MainWindow::DoPanel_PetList() {
    if (showPage(PagePetList))
        mPetList->fill();
}

void MainWindow::DoPanel_Pet() {
    mPet->DoPanel_Pet();
}

void MainWindow::Pet_Valuelist() {
    mPet->Pet_Valuelist();
}

void MainWindow::DoPanel_PeopleList() {
    if (showPage(PagePeopleList))
        mPeopleList->fill();
}

void MainWindow::DoPanel_People() {
    if (mCurrentPeopleGUID.isEmpty()) {
        SelectNavigationItem(PagePeopleList);
        return;
    }
    if (!showPage(PagePeople) || mPeople->fill())
        return;
    // No person has that GUID (deleted meanwhile): the list to choose from.
    mServices.beep();
    mCurrentPeopleGUID.clear();
    SelectNavigationItem(PagePeopleList);
}

void MainWindow::DoPanel_Prefs() {
    if (showPage(PagePrefs))
        mPrefs->fill();
}

void MainWindow::DoPanel_Accounts() {
    if (showPage(PageAccounts))
        mAccounts->fill();
}

void MainWindow::DoPanel_Tasso() {
    showPage(PageTasso);
}

void MainWindow::DoPanel_ValueLists() {
    if (showPage(PageValueLists))
        mValueLists->fill();
}

void MainWindow::DoPanel_Genre() {
    if (showPage(PageGenre))
        mGenre->fill();
}

void MainWindow::DoPanel_Backup() {
    if (showPage(PageBackup))
        mBackup->fill();
}

void MainWindow::DoPanel_PDF() {
    if (showPage(PagePDF))
        mPdfFiles->fill();
}

void MainWindow::DoPanel_InOut() {
    if (showPage(PageInOut))
        mInOut->fill();
}

void MainWindow::DoPanel_Medic() {
    if (showPage(PageMedic))
        mMedic->fill();
}

bool MainWindow::hasUnsavedEdits() const {
    // The preferences page sets no change flag: its enabled Save button tells
    // that it holds edits.
    return mChanged || canSaveShownPage();
}

int MainWindow::askAboutEdits(const QString& cancel) {
    if (!mServices.unattended()) {
        mServices.beep();
        const int answer = mServices.alert(Services::Icon::Caution, Strings::kUnsaved_Warning(),
                                           Strings::kUnsaved_Explanation(), Strings::kSave(),
                                           cancel, Strings::kNoSave());
        // A quit signal that closed the box left it without the user's answer.
        if (!mServices.unattended() || answer == Services::Action || answer == Services::Alternate)
            return answer;
    }
    return kNobodyAnswers;
}

void MainWindow::settleUnattended() {
    const int shown = currentPage();
    // The page and the record whose edits they are, named as the worker sees
    // them now: the save rewrites the title line.
    QString what = Strings::kNav_Prefs();
    if (shown == PagePet)
        what = Strings::kQuit_EditsRecord().arg(Strings::kNav_Animal(),
                                                shownRecord(mPet->titleLine()));
    else if (shown == PagePeople)
        what = Strings::kQuit_EditsRecord().arg(Strings::kNav_People(),
                                                shownRecord(mPeople->titleLine()));
    const SaveResult result = SaveShownPage();
    if (result == SaveResult::Saved)
        mServices.message(Strings::kQuit_EditsSaved().arg(what));
    else if (result == SaveResult::Failed)
        mServices.message(Strings::kQuit_EditsLeft().arg(what));
    // What did not pass is given up, as with "Don't save": the program ends.
    if (canSaveShownPage())
        mSavers[shown].button->setEnabled(false);
    mChanged = false;
}

bool MainWindow::SaveChanged() {
    if (!hasUnsavedEdits())
        return true;
    const int answer = askAboutEdits(QString());
    if (answer == kNobodyAnswers) {
        settleUnattended();
        return true;
    }
    if (answer == Services::Action) {
        if (SaveShownPage() == SaveResult::Failed)
            return false;
    } else if (answer == Services::Alternate) {
        // The edits are given up; the page's next fill replaces them.
        if (canSaveShownPage())
            mSavers[currentPage()].button->setEnabled(false);
    } else {
        return false; // the box was closed without an answer
    }
    mChanged = false;
    return true;
}

void MainWindow::setPageCancel(int number, QPushButton* cancelButton) {
    if (number >= 0 && number < PageCount)
        mCancels[number] = cancelButton;
}

void MainWindow::setPageSaver(int number, QPushButton* saveButton, std::function<bool()> save) {
    if (number >= 0 && number < PageCount)
        mSavers[number] = {saveButton, std::move(save)};
}

bool MainWindow::canSaveShownPage() const {
    const int number = currentPage();
    if (number != PagePet && number != PagePeople && number != PagePrefs)
        return false;
    const PageSaver& saver = mSavers[number];
    return saver.button && saver.button->isEnabled() && saver.save;
}

MainWindow::SaveResult MainWindow::SaveShownPage() {
    if (!canSaveShownPage())
        return SaveResult::Nothing;
    return mSavers[currentPage()].save() ? SaveResult::Saved : SaveResult::Failed;
}

// ---------------------------------------------------------------- window events

void MainWindow::Event_Open() {
    restoreFrame();
    mHost.WindowTransparent(this);
    mHost.WindowOpen(this);

    // The help window is the program's one, which the Help menu opens too: it
    // gets the application's services, not this window's.
    v = new MyNSButtonMBS(mCore.services(), centralWidget());
    v->setObjectName(QStringLiteral("v"));
    mForm->place(v, kDesignedWidth - 32, 8, MyNSButtonMBS::kSize, MyNSButtonMBS::kSize, R | T);
    v->raise();

    mOpeningPending = true;
    if (mOpening == Opening::Now)
        finishOpening();
    else
        mOpeningGate = new OpeningGate(*this);
}

void MainWindow::finishOpening() {
    if (!mOpeningPending)
        return;
    mOpeningPending = false;
    if (mOpeningGate) {
        QCoreApplication::instance()->removeEventFilter(mOpeningGate);
        // It may be the caller: it goes once its filter has returned.
        mOpeningGate->deleteLater();
        mOpeningGate = nullptr;
    }
    SelectNavigationItem(PageCentral);
    Pet_Valuelist();
    Q_EMIT opened();
}

// The frame stored when the window last closed (the content area's place and
// size, the menu bar above it not counted): each value above 0 is applied in
// the order left, top, height, width; a missing or unreadable key ends the
// reading and the window is centred.
void MainWindow::restoreFrame() {
    mHost.WindowCenter(this); // where the window stands unless the store says otherwise
    const ModernPreferences::Prefs* prefs = ModernPreferences::Preferences();
    bool complete = prefs != nullptr;
    if (prefs) {
        for (const char* key :
             {"MainWindowLeft", "MainWindowTop", "MainWindowHeight", "MainWindowWidth"}) {
            const std::optional<qint64> value = frameValue(*prefs, key);
            if (!value) {
                complete = false;
                break;
            }
            if (*value <= 0)
                continue;
            QRect content = contentFrame();
            const int number = int(qMin<qint64>(*value, 32000));
            if (qstrcmp(key, "MainWindowLeft") == 0)
                content.moveLeft(number);
            else if (qstrcmp(key, "MainWindowTop") == 0)
                content.moveTop(number);
            else if (qstrcmp(key, "MainWindowHeight") == 0)
                content.setHeight(qMax(number, kDesignedHeight));
            else
                content.setWidth(qMax(number, kDesignedWidth));
            setContentFrame(content);
        }
    }
    if (!complete)
        mHost.WindowCenter(this);
    keepOnScreen();
}

// A stored frame may lie off every screen (a second monitor unplugged): it is
// moved onto the screen nearest to it, and made no larger than that screen's
// free area, though never smaller than the designed size.
void MainWindow::keepOnScreen() {
    const QRect frame = frameGeometry();
    QScreen* target = QGuiApplication::screenAt(frame.center());
    if (!target) {
        int best = -1;
        for (QScreen* screen : QGuiApplication::screens()) {
            const QRect overlap = screen->availableGeometry().intersected(frame);
            const int area = overlap.isValid() ? overlap.width() * overlap.height() : 0;
            if (area > best) {
                best = area;
                target = area > 0 ? screen : target;
            }
        }
    }
    if (!target)
        target = QGuiApplication::primaryScreen();
    if (!target)
        return;
    const QRect available = target->availableGeometry();
    // The decoration around the content area (menu bar, window frame).
    const int extraWidth = frame.width() - contentFrame().width();
    const int extraHeight = frame.height() - contentFrame().height();
    QRect content = contentFrame();
    content.setWidth(qMax(kDesignedWidth, qMin(content.width(), available.width() - extraWidth)));
    content.setHeight(
        qMax(kDesignedHeight, qMin(content.height(), available.height() - extraHeight)));
    setContentFrame(content);

    const QRect frameNow = frameGeometry();
    QRect placed = frameNow;
    placed.moveLeft(
        qMax(available.left(), qMin(placed.left(), available.right() + 1 - placed.width())));
    placed.moveTop(
        qMax(available.top(), qMin(placed.top(), available.bottom() + 1 - placed.height())));
    // Moved by its content, not by move(): before the window is first shown
    // it knows no frame, and move() would then put the frame's top where the
    // content belongs, pushing the window down by its title bar at every
    // start.
    if (placed != frameNow)
        setGeometry(geometry().translated(placed.topLeft() - frameNow.topLeft()));
}

void MainWindow::Event_Close() {
    if (mClosed)
        return;
    mClosed = true;
    mPeople->leaveUnsaved();
    mPet->leaveUnsaved();
    storeFrame();
    mHost.WindowClose(this);
}

void MainWindow::Reopen() {
    if (!mClosed)
        return;
    mClosed = false;
    restoreFrame();
    mHost.WindowTransparent(this);
    mHost.WindowOpen(this);
    show();
}

void MainWindow::storeFrame() {
    if (ModernPreferences::Prefs* prefs = ModernPreferences::Preferences()) {
        const QRect content = contentFrame();
        prefs->Set(QStringLiteral("MainWindowTop"), qint64(content.top()));
        prefs->Set(QStringLiteral("MainWindowLeft"), qint64(content.left()));
        prefs->Set(QStringLiteral("MainWindowHeight"), qint64(content.height()));
        prefs->Set(QStringLiteral("MainWindowWidth"), qint64(content.width()));
    }
}

void MainWindow::Event_EnableMenuItems() {
    // A menu opens or a shortcut is matched: the command meets the window
    // opened (a menu of the desktop's own bar comes without any input).
    finishOpening();
    if (!mCurrentPetGUID.isEmpty())
        return;
    MainMenuBar& bar = mHost.menuBar();
    for (const char* name :
         {"PetPDFData", "PetPDFDiary", "PetPDFMedic", "PetPDFTest", "PetPDFTreatment",
          "PetPrintData", "PetPrintDiary", "PetPrintMedic", "PetPrintTest", "PetPrintTreatment"}) {
        if (QAction* item = bar.item(QString::fromLatin1(name)))
            item->setEnabled(false);
    }
}

bool MainWindow::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    Guard::run([&] {
        if (event->type() == QEvent::WindowActivate) {
            Event_Activate();
        } else if (event->type() == QEvent::Paint && mOpeningPending && !mOpeningQueued) {
            // The painted window reaches the screen when this paint has
            // ended: the opening's last steps come right after.
            mOpeningQueued = true;
            QMetaObject::invokeMethod(this, Guard::guarded([this] { finishOpening(); }),
                                      Qt::QueuedConnection);
        }
    });
    return handled;
}

void MainWindow::Event_Activate() {
    Reload_LB();
}

namespace {

// Closes the dialogs that stand in front of `window` (shown without waiting,
// it their parent), each by its own close, as Quit closes them: closed with
// the window, none is left alone on the screen, and none goes without a
// close of its own when the program ends with the window. False when one
// stays open.
bool closeDialogsInFront(QWidget& window) {
    for (QDialog* dialog : window.findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
        if (dialog->isVisible() && !dialog->close())
            return false;
    }
    return true;
}

} // namespace

void MainWindow::closeEvent(QCloseEvent* event) {
    Guard::run([&] {
        // The page's question first: its Cancel keeps the dialogs open too.
        if (!mClosed && !mayClose()) {
            event->ignore();
            return;
        }
        if (!closeDialogsInFront(*this)) {
            event->ignore();
            return;
        }
        Event_Close();
        QMainWindow::closeEvent(event);
    });
}

// Escape presses the Cancel button of the page shown, when it has one and
// no control took the key before: an open list, calendar or menu closes and
// nothing more, a date being typed takes its typing back. On the other pages
// the key stays with the controls.
void MainWindow::keyPressEvent(QKeyEvent* event) {
    Guard::run([&] {
        QPushButton* cancel =
            event->matches(QKeySequence::Cancel) ? mCancels[currentPage()] : nullptr;
        if (cancel && cancel->isVisible() && cancel->isEnabled()) {
            cancel->animateClick();
            return;
        }
        QMainWindow::keyPressEvent(event);
    });
}

bool MainWindow::mayClose() {
    if (!hasUnsavedEdits())
        return true;
    const int answer = askAboutEdits(Strings::kCancel());
    if (answer == kNobodyAnswers) {
        settleUnattended();
        return true;
    }
    if (answer == Services::Action && SaveShownPage() == SaveResult::Failed)
        return false;
    if (answer != Services::Action && answer != Services::Alternate)
        return false; // Cancel: the window stays open with its edits
    mChanged = false;
    return true;
}

void MainWindow::ErrorProvider1_MouseDown(QWidget* source, int, int) {
    mServices.message(ErrorProvider1->GetMessage(source));
}

// ---------------------------------------------------------------- window commands

bool MainWindow::_WindowZoom_Action() {
    return DialogParts::zoom(*this);
}

bool MainWindow::_WindowMinimize_Action() {
    return DialogParts::minimize(*this);
}

bool MainWindow::_WindowSize_Action() {
    if (isMaximized() || isFullScreen())
        showNormal();
    setContentFrame(QRect(contentFrame().topLeft(), QSize(kDesignedWidth, kDesignedHeight)));
    mHost.WindowCenter(this);
    return true;
}

// ---------------------------------------------------------------- exports

void MainWindow::ExportPet() {
    ExportCommand::run(mCore, ExportStore::Table::Pet, this);
}
void MainWindow::ExportPeople() {
    ExportCommand::run(mCore, ExportStore::Table::People, this);
}
void MainWindow::ExportTreatment() {
    ExportCommand::run(mCore, ExportStore::Table::Treatment, this);
}
void MainWindow::ExportMedication() {
    ExportCommand::run(mCore, ExportStore::Table::Medication, this);
}
void MainWindow::ExportVaccination() {
    ExportCommand::run(mCore, ExportStore::Table::Vaccination, this);
}
void MainWindow::ExportTest() {
    ExportCommand::run(mCore, ExportStore::Table::Test, this);
}
void MainWindow::ExportDiary() {
    ExportCommand::run(mCore, ExportStore::Table::Diary, this);
}
