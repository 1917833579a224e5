#pragma once

// The program's one main window: the navigation side bar at the left and the
// stack of fourteen pages beside it. The window owns the state every page
// shares (the current records, the change flag, the reload flags) and the page
// methods that show a page; the pages themselves fill their controls.

#include "app/TableChanges.h"
#include "mainwindow/WindowServices.h"
#include "pdf/widgets/qvListboxPrinter.h"

#include <QMainWindow>
#include <QRect>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class AccountsPage;
class AppCore;
class BackupPage;
class ControlCentrePage;
class DialogFactory;
class ErrorProvider;
class FormLayout;
class GenrePage;
class InOutPage;
class MedicPage;
class MyNSButtonMBS;
class PdfFilesPage;
class PeopleListPage;
class PeoplePage;
class PetListPage;
class PetPage;
class PrefsPage;
class QPushButton;
class QStackedWidget;
class ReportPrinter;
class Services;
class TQSourceList;
class TQSourceListItem;
class TassoPage;
class TransponderCheck;
class ValueListsPage;
using TQSourceListItemPtr = std::shared_ptr<TQSourceListItem>;

class WindowHost;
class MainWindow final : public QMainWindow {
    Q_OBJECT

public:
    // The pages of pp_Main.
    enum Page {
        PageCentral = 0,
        PagePetList = 1,
        PagePet = 2,
        PagePeopleList = 3,
        PagePeople = 4,
        PagePrefs = 5,
        PageAccounts = 6,
        PageTasso = 7,
        PageValueLists = 8,
        PageGenre = 9,
        PageBackup = 10,
        PagePDF = 11,
        PageInOut = 12,
        PageMedic = 13,
        PageCount = 14
    };

    static constexpr int kDesignedWidth = 1024;
    static constexpr int kDesignedHeight = 768;

    // How the window's opening ends.
    enum class Opening {
        // Before the constructor returns: the control centre selected and
        // filled, the animal record's value-list popups filled.
        Now,
        // The program's own start: the window is painted first (the control
        // centre still empty), and those last steps run right after its first
        // paint, which on a large database comes much sooner. Whatever a
        // person does before they have run (a click, a key, a menu) makes them
        // run first, so nothing ever meets a window half opened.
        AfterFirstPaint
    };

    // The window and its pages work with what `uses` holds (see
    // WindowServices.h).
    explicit MainWindow(const WindowServices& uses, QWidget* parent = nullptr);
    MainWindow(const WindowServices& uses, Opening opening, QWidget* parent = nullptr);
    ~MainWindow() override;

    // ---- state shared by the pages
    QString mCurrentPetGUID;
    QString mCurrentPeopleGUID;
    bool mChanged = false;
    int mRowIndex = 0;
    bool reload_LB_Pet = false;
    bool reload_LB_People = false;
    bool reload_LB_Reminder = false;
    bool reload_LB_Genre = false;
    bool reload_LB_User = false;

    // ---- the frame
    TQSourceList* NavigationList = nullptr;
    QStackedWidget* pp_Main = nullptr;
    MyNSButtonMBS* v = nullptr; // the help button

    QWidget* page(int page) const;
    int currentPage() const;
    // The pages.
    ControlCentrePage* controlCentre() const { return mCentral; }
    PetListPage* petList() const { return mPetList; }
    PetPage* pet() const { return mPet; }
    PeopleListPage* peopleList() const { return mPeopleList; }
    InOutPage* inOut() const { return mInOut; }
    MedicPage* medicPlan() const { return mMedic; }
    PrefsPage* prefs() const { return mPrefs; }
    AccountsPage* accounts() const { return mAccounts; }
    TassoPage* tasso() const { return mTasso; }
    ValueListsPage* valueLists() const { return mValueLists; }
    GenrePage* genre() const { return mGenre; }
    BackupPage* backup() const { return mBackup; }
    PeoplePage* people() const { return mPeople; }
    PdfFilesPage* pdfFiles() const { return mPdfFiles; }
    // The placement of the window's controls, which the pages use for theirs.
    FormLayout& form() const { return *mForm; }
    // The window's error marks: the record pages' checks mark fields with it.
    ErrorProvider* ErrorProvider1 = nullptr;
    // The result of the last record check: 0 when every field passed, else 1.
    int mValidate = 0;
    // The pet registry's chip-number look-up of the animal record.
    TransponderCheck* TASSOCheck = nullptr;

    // The one list printer of the run: the toolbars' and the medicine plan's
    // Print reach it through DialogFactory::printList. No page numbers.
    qvListboxPrinter qvListboxPrinter1;

    // ---- page methods: each asks about unsaved changes, then (unless the
    // edits could not be saved) shows its page, selects its side-bar item and
    // fills the page.
    void DoPanel_Central();
    void DoPanel_PetList();
    void DoPanel_Pet();
    void DoPanel_PeopleList();
    void DoPanel_People();
    void DoPanel_Prefs();
    void DoPanel_Accounts();
    void DoPanel_Tasso();
    void DoPanel_ValueLists();
    void DoPanel_Genre();
    void DoPanel_Backup();
    void DoPanel_PDF();
    void DoPanel_InOut();
    void DoPanel_Medic();

    // The unsaved-changes question, asked before the shown page or record is
    // replaced: while the change flag is set or the shown page's Save button
    // is enabled, it beeps and asks "Save" or "Don't save". Answers whether
    // the caller may go on: false when the save failed (its edits, the flag
    // and the page stay, and the save has told why).
    bool SaveChanged();

    // The first steps of a page method whose page fills itself in its own
    // way (the animal record): the unsaved-changes question, answering
    // whether the caller may go on (when not, the side bar goes back to the
    // shown page's item) ...
    bool SaveChangedOrStay();
    // ... then the page shown with its side-bar item selected, without the
    // item running the page method a second time.
    void showPageNow(int page);

    // The pages that can be saved (animal record, person record, preferences)
    // enter their Save button and save routine here when they are built. The
    // button is enabled while the page holds edits; the routine answers
    // whether it saved, and on success disables the button.
    void setPageSaver(int page, QPushButton* saveButton, std::function<bool()> save);
    enum class SaveResult { Nothing, Saved, Failed };
    // Saves the shown page when it is one of those and its Save button is
    // enabled.
    SaveResult SaveShownPage();
    // Whether SaveShownPage would save now.
    bool canSaveShownPage() const;

    // The record pages enter their Cancel button here: Escape presses the
    // shown page's one.
    void setPageCancel(int page, QPushButton* cancelButton);

    // Runs each time the window becomes active: reloads a list whose reload
    // flag is set while its page is shown, and clears that flag.
    void Reload_LB();
    // Sets the reload flag of the list that shows `table` (a dialog or
    // window announced a change through TableChanges).
    void tableChanged(TableChanges::Table table);

    // ---- lists that other code reloads (they live on their pages)
    void Listbox_PetLatest();
    void Listbox_Pet();
    void Listbox_PeopleLatest();
    void Listbox_People();
    void Listbox_Reminder();
    // The medical lists and the year lists (refilled by their pages only).
    void Listbox_VaccLatest();
    void Listbox_MedicLatest();
    void Listbox_VaccPanel();
    void Listbox_MedicPanel();
    void Listbox_IOIntake();
    void Listbox_IORehome();
    void Load_IOPanel();
    // The breeds and the user accounts (their pages hold them).
    void Listbox_Genre();
    void Listbox_User();

    // ---- the administration pages
    // Writes the preferences page; false when the database refused.
    bool Prefs_Save();
    // A backup of the database into the Documents folder (the backup page's
    // button and File > Backup, whichever page is shown).
    void BackupSync();
    // A restore has replaced the database: the current animal and person are
    // forgotten, unsaved edits with them, and the control centre shows the
    // restored data. Pages that keep choices of the old database listen to
    // databaseReplaced().
    void DatabaseReplaced();

    // ---- the animal record (pages/PetPage)
    // Refills the animal record's value-list popups; the last step of the
    // window's opening.
    void Pet_Valuelist();

    // ---- new records and the finds
    // A new, empty animal (pages/PetPage) or person on its record page. Both
    // ask about unsaved changes first and start nothing when the edits could
    // not be saved.
    void Pet_New();
    void People_New();
    // Ask for a name, then open the one animal (person) found, list several
    // on the list page, or beep when none is found.
    void Pet_Find();
    void People_Find();

    // Selects a page's side-bar item from code, which opens that page as a
    // click on it would (the way record-opening commands show their page).
    void SelectNavigationItem(int page);
    // The side-bar item of a page; nullptr for the user-accounts page.
    TQSourceListItem* navigationItem(int page) const;

    // ---- the File menu's CSV exports of whole tables (exchange/widgets/ExportCommand)
    void ExportPet();
    void ExportPeople();
    void ExportTreatment();
    void ExportMedication();
    void ExportVaccination();
    void ExportTest();
    void ExportDiary();

    // ---- side bar
    void NavigationList_Open();
    void NavigationList_SelectedItem(TQSourceListItem* item);

    // ---- the window's own events
    void Event_Open();
    // Whether the opening has run to its end (see Opening).
    bool isOpened() const { return !mOpeningPending; }
    // Runs the opening's last steps now when they are still to come.
    void finishOpening();
    void Event_Activate();
    void Event_Close();
    // After the user closed the window while another window kept the program
    // running: opens it again as it opened first (its frame, the Windows
    // menu's entry) and shows it. Does nothing while it is open.
    void Reopen();
    // A click on an error mark shows its message.
    void ErrorProvider1_MouseDown(QWidget* source, int x, int y);
    // The main window's part of the menu enabling, run while it is in front:
    // the per-animal reports need a current animal.
    Q_INVOKABLE void Event_EnableMenuItems();

    // ---- the frame
    // The content area below the menu bar on the screen: the designed
    // 1024 x 768 at least. The preferences keep this rectangle.
    QRect contentFrame() const;
    void setContentFrame(const QRect& content);
    // Writes the frame into the preferences (when the window closes, and when
    // the session asks the program to keep its state).
    void storeFrame();

    // ---- Windows-menu commands handled by the main window (see
    // menus/widgets/MainMenuBar.h); each answers true.
    Q_INVOKABLE bool _WindowZoom_Action();
    Q_INVOKABLE bool _WindowMinimize_Action();
    // The content area back to its designed size, the window centred.
    Q_INVOKABLE bool _WindowSize_Action();

Q_SIGNALS:
    // The opening has run to its end: the control centre is filled.
    void opened();
    // A page method has shown its page (before filling it).
    void pageShown(int page);
    // The database has been replaced by a restore (see DatabaseReplaced).
    void databaseReplaced();

protected:
    bool event(QEvent* event) override;
    // Asks about unsaved edits first: Save, Don't save or Cancel.
    void closeEvent(QCloseEvent* event) override;
    // Escape: the shown page's Cancel, when no control took the key.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Layout();
    void CreateControls();
    // Steps 1 to 3 of every page method: the unsaved-changes question, the
    // page, its side-bar item. False when the question stopped it.
    bool showPage(int page);
    // Selects a page's side-bar item without running its page method; the
    // side bar takes it for the item reported last, also while its section
    // is collapsed (no row is selected then).
    void selectItemQuietly(int page);
    // The question of the window's closing; true when it may close.
    bool mayClose();
    // Whether the shown page holds edits the unsaved-changes question asks
    // about.
    bool hasUnsavedEdits() const;
    // The unsaved-changes question ("Save", `cancel` when given, "Don't
    // save"); kNobodyAnswers after a quit signal, before it is asked or when
    // the signal closed it.
    static constexpr int kNobodyAnswers = -1;
    int askAboutEdits(const QString& cancel);
    // Nobody answers after a quit signal: the shown page's edits are saved
    // when they pass its checks, as "Save" would do, and given up otherwise;
    // the error output says which, naming the page and the record.
    void settleUnattended();
    void restoreFrame();
    void keepOnScreen();
    // The height of the menu bar above the content area.
    int menuBarHeight() const;

    AppCore& mCore;
    // Whether mCore (and the host, the same application) is still there.
    std::weak_ptr<const void> mCoreAlive;
    WindowHost& mHost;
    Services& mServices;
    DialogFactory& mDialogs;
    ReportPrinter& mPrinter;
    struct PageSaver {
        QPushButton* button = nullptr;
        std::function<bool()> save;
    };
    std::array<PageSaver, PageCount> mSavers{};
    std::array<QPushButton*, PageCount> mCancels{};
    FormLayout* mForm = nullptr;
    ControlCentrePage* mCentral = nullptr;
    PetListPage* mPetList = nullptr;
    PetPage* mPet = nullptr;
    PeopleListPage* mPeopleList = nullptr;
    InOutPage* mInOut = nullptr;
    MedicPage* mMedic = nullptr;
    PrefsPage* mPrefs = nullptr;
    AccountsPage* mAccounts = nullptr;
    TassoPage* mTasso = nullptr;
    ValueListsPage* mValueLists = nullptr;
    GenrePage* mGenre = nullptr;
    BackupPage* mBackup = nullptr;
    int mDatabaseListener = 0;
    PeoplePage* mPeople = nullptr;
    PdfFilesPage* mPdfFiles = nullptr;
    std::array<TQSourceListItemPtr, PageCount> mNavItems{};
    bool mClosed = false;
    Opening mOpening = Opening::Now;
    // The opening's last steps are still to come (Opening::AfterFirstPaint):
    // the first paint queues them, and until they have run a filter on the
    // application runs them before any input is delivered.
    bool mOpeningPending = false;
    bool mOpeningQueued = false;
    QObject* mOpeningGate = nullptr;
};
