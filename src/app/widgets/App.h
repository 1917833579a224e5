#pragma once

// The application object: the QApplication of the program together with its
// non-visual core (database, preferences, shelter values, helpers).

#include "app/AppCore.h"
#include "app/widgets/WindowHost.h"
#include "mainwindow/WindowServices.h"

#include <QApplication>
#include <QList>
#include <QPointer>

#include <exception>
#include <functional>
#include <memory>

class DesktopServices;
class DialogFactory;
class DoubleClickCheck;
class MainWindow;
class PrintDialogs;
class QSocketNotifier;
class QTranslator;
class QWidget;
class ReportPrinter;
class SleepNotification;

class App final : public QApplication, public AppCore, public WindowHost {
    Q_OBJECT

public:
    // What the process needs before the application object exists: the file
    // types, the OpenGL contexts shared with the web engine, and the web
    // engine's sandbox under the root account.
    static void PrepareProcess();

    App(int& argc, char** argv);
    ~App() override;

    // The whole run of the program, from the process's preparation to the
    // end of Event_Close; answers the exit code. `opened`, when given, runs
    // once the main window's opening has ended (a test's driver plays its
    // part there).
    static int run(int& argc, char** argv,
                   const std::function<void(MainWindow&)>& opened = nullptr);

    // The start: language, preferences, database, shelter values, sleep
    // handling, the update check. False when the program cannot run (the user
    // has been told why).
    bool Event_Open();
    // What the program hands its main window: itself (the database, the
    // shelter values) and the services, dialog factory and report printer
    // installed at this moment (a test installs its doubles first).
    WindowServices windowServices();
    // The dialog factory installed at this moment (a test's double, else the
    // program's own, made at the opening) and the printer's dialogs as they
    // are installed at each call: what the menu commands hand on.
    DialogFactory& dialogs();
    PrintDialogs& printDialogs();
    // The end: saves the preferences, closes the database and lets go of the
    // data folder. After a quit signal a failure is written to the error
    // output instead of waiting for a click.
    void Event_Close();
    // From now on SIGTERM, SIGINT and SIGHUP (the session ends, Ctrl+C, the
    // terminal closes) quit the program the normal way, as quitNormally(),
    // with nobody there to answer: the services turn unattended (their
    // messages go to the error output), running work (an import, an export,
    // a backup or restore) is cancelled as its Cancel button does, a box or
    // modal dialog that is open is closed as its own close does, and once
    // the work has returned the main window saves the shown page's edits
    // when they pass its checks instead of asking. Should the end not come,
    // the process ends anyway at the deadline after the first signal
    // (base/QuitDeadline.h), saying what was still open or running. A
    // signal during the opening (the first indexing, say) stops it, and no
    // window opens after it.
    void QuitOnSignals();
    // Quits as the user does: the windows close (the main window keeps its
    // frame, and may ask about unsaved changes), then the event loop ends and
    // main() runs Event_Close. A window that stays open keeps the program
    // running.
    void quitNormally();
    // For tests: the window that the closing of all windows meets first when
    // no box or modal dialog is open, in place of Qt's own order, which
    // changes from run to run; nullptr leaves that order.
    void setFirstToClose(QWidget* window);
    // The session manager asks the program to keep its state before the
    // session ends: the main window's unsaved-changes question (when the user
    // may be asked), its frame and the preferences are saved.
    void commitData(bool interactionAllowed);
    // Every event goes through here: an error that escapes an event handler
    // is reported through Event_UnhandledException, and the program runs on.
    // A double-click reaches a widget only when the widget received its
    // first press; a stray one (its context menu too), the stray click after
    // it and a third click on a window the double-click opened reach none
    // (app/widgets/DoubleClickCheck.h).
    bool notify(QObject* receiver, QEvent* event) override;
    // How often an error reached notify()'s catch, the very last resort: every
    // entry from Qt into the program's code ends its errors itself (Guard.h),
    // so tests expect 0.
    int lastResorts() const { return mLastResorts; }
    // Hands an error that nothing caught to the bug reporter. True when it was
    // reported; false when reporting failed in turn. After a quit signal it is
    // written to the error output: nobody may be there to answer the alert.
    bool Event_UnhandledException(const std::exception_ptr& error);
    // Starts the check for a newer version (when the installation names an
    // update address) and returns at once; a newer version opens UpdateWindow.
    void Kaju_Updater();

    // True while the desktop shows a dark appearance: judged from the palette,
    // asked anew on every call. darkModeChanged() follows palette changes.
    bool isMacOSDarkMode() const;
    // Makes a window very slightly see-through (mTransparency).
    void WindowTransparent(QWidget* window) override;
    // Places a window in the middle of its screen, somewhat above the centre.
    void WindowCenter(QWidget* window) override;

    // The Windows menu's list of open windows: a window enters itself when it
    // opens and leaves when it closes. The menu itself is the list: entries
    // stand in the order of opening and know their window by identity, never
    // by title, so two windows with one title have two entries.
    void WindowOpen(QWidget* window) override;
    void WindowClose(QWidget* window) override;
    // The shared menu bar, built at the opening in the interface language.
    MainMenuBar& menuBar() override;
    // The main window of the run (nullptr before it is made and after it
    // ended): the commands that run on it find it here.
    MainWindow* mainWindow() const override { return mMainWindow; }
    void setMainWindow(MainWindow* window) override { mMainWindow = window; }
    SpellChecker& spellChecker() override;
    // The windows of the Windows menu's entries, oldest first.
    QList<QWidget*> openWindows() const;

    // The Save command: saves the record or preferences page that the main
    // window shows, when that page has unsaved edits, and only while the main
    // window is in front. With a dialog in front (a treatment, say) Ctrl+S
    // would otherwise save the page behind it, and the user would believe the
    // dialog saved.
    void SaveData();
    // Whether SaveData would save now (the menu shows Save enabled exactly
    // then).
    bool canSaveData() const;

    // ---- menu commands of the application (see menus/widgets/MainMenuBar.h and
    // AppCommands.cpp): each answers whether it handled the item. A command
    // that runs on the main window opens it again when the user had closed
    // it (the same window; it is not brought to the front otherwise).
    // File > Save.
    Q_INVOKABLE bool _FileSave_Action();
    // File > Close window: closes the front window unless it is the main
    // window; never reports the item handled.
    Q_INVOKABLE bool _FileClose_Action();
    // File > File export/import > File import: shows the import window (the
    // open one, or a new one) in front.
    Q_INVOKABLE bool _FileImport_Action();
    // Help > About Pawtrail: shows the About window (the open one, or a new
    // one) in front.
    Q_INVOKABLE bool _HelpAbout_Action();
    // Help > Help: the help at its first page.
    Q_INVOKABLE bool _HelpHelp_Action();
    // Help > Pawtrail Homepage: the product's web page in the browser.
    Q_INVOKABLE bool _HelpWebsite_Action();
    // Help > Preferences: the main window's preferences page.
    Q_INVOKABLE bool _HelpPrefs_Action();
    // File > File export/import > File export ...: the CSV export of one
    // table, run by the main window.
    Q_INVOKABLE bool _FileExportPet_Action();
    Q_INVOKABLE bool _FileExportPeople_Action();
    Q_INVOKABLE bool _FileExportTreatment_Action();
    Q_INVOKABLE bool _FileExportMedication_Action();
    Q_INVOKABLE bool _FileExportVaccination_Action();
    Q_INVOKABLE bool _FileExportTest_Action();
    Q_INVOKABLE bool _FileExportDiary_Action();
    // Pets > New pet: a new animal on the main window's record page.
    Q_INVOKABLE bool _PetNew_Action();
    // File > Backup: a backup of the database into the Documents folder,
    // from whichever window is in front; it asks nothing.
    Q_INVOKABLE bool _FileBackup_Action();
    // Pets > Find and People > Find: the main window's finds.
    Q_INVOKABLE bool _PetFind_Action();
    Q_INVOKABLE bool _PeopleFind_Action();
    // Pets > Print and People > Print: the list reports through the print
    // dialog; Pets > PDF and People > PDF: the same written into Documents
    // and opened (reports/widgets/ReportCommands.h).
    Q_INVOKABLE bool _PetPrintList_Action();
    Q_INVOKABLE bool _PetPrintIntake_Action();
    Q_INVOKABLE bool _PetPrintRehome_Action();
    Q_INVOKABLE bool _PeoplePrintList_Action();
    Q_INVOKABLE bool _PetPDFList_Action();
    Q_INVOKABLE bool _PetPDFIntake_Action();
    Q_INVOKABLE bool _PetPDFRehome_Action();
    Q_INVOKABLE bool _PeoplePDFList_Action();
    // Pets > Print and Pets > PDF: the reports of the animal shown in the
    // main window (false without one).
    Q_INVOKABLE bool _PetPrintData_Action();
    Q_INVOKABLE bool _PetPrintTreatment_Action();
    Q_INVOKABLE bool _PetPrintMedic_Action();
    Q_INVOKABLE bool _PetPrintTest_Action();
    Q_INVOKABLE bool _PetPrintDiary_Action();
    Q_INVOKABLE bool _PetPDFData_Action();
    Q_INVOKABLE bool _PetPDFTreatment_Action();
    Q_INVOKABLE bool _PetPDFMedic_Action();
    Q_INVOKABLE bool _PetPDFTest_Action();
    Q_INVOKABLE bool _PetPDFDiary_Action();
    // People > New person: a new person on the main window's record page.
    Q_INVOKABLE bool _PeopleNew_Action();
    // The application's part of the menu enabling: Save is offered exactly
    // when it would save something.
    Q_INVOKABLE void Event_EnableMenuItems();

    // The power-message receiver, from the start on: closes the database
    // before the computer sleeps or shuts down, and opens it again after.
    SleepNotification* sleep() const { return mSleep.get(); }

Q_SIGNALS:
    void darkModeChanged(bool dark);
    // The list of open windows changed (WindowOpen, WindowClose).
    void windowListChanged();

protected:
    bool event(QEvent* event) override;

private:
    void installTranslations();
    void signalArrived();
    // After a quit signal: cancels the running work, closes every box,
    // modal dialog and context menu that is open, and once the work has returned and their
    // event loops have ended, the windows; again until all have closed.
    void endAfterSignal();
    void cancelRunningWork();
    // What the end's deadline writes, should it come now: what is still open
    // or running as this thread sees it. Recorded at every try of the end.
    QByteArray endLine() const;
    void recordTheEnd();
    void closeModalWindows();
    // quitNormally(): false when a window stayed open.
    bool closeWindows();
    // A failure while the program ends: a message box when the user ended it;
    // after a quit signal nobody may be there to click, so it goes to the
    // error output and the end goes on.
    void closingFailure(const QString& text, const QString& explanation);

    std::unique_ptr<DesktopServices> mDesktop;
    // Where dialogs and windows announce the rows they changed: the
    // program's one source, handed to what the application makes.
    TableChanges& mChanges;
    // The program's own dialog factory, made at opening with the services
    // installed then.
    std::unique_ptr<DialogFactory> mDialogs;
    // The program's own report printer, reading through this object.
    std::unique_ptr<ReportPrinter> mPrinter;
    std::unique_ptr<QTranslator> mQtTranslator;
    std::unique_ptr<SleepNotification> mSleep;
    QSocketNotifier* mSignalNotifier = nullptr;
    MainWindow* mMainWindow = nullptr;
    bool mDark = false;
    int mLastResorts = 0;
    // Watches the presses of the application's thread: a double-click acts
    // only where its first press went.
    DoubleClickCheck* mDoubleClicks = nullptr;
    // How many events the application's thread is delivering at this
    // moment: more than one while a handler lets events in from inside (a
    // progress window).
    int mEventDepth = 0;
    // The run is ending on a quit signal (SIGTERM, SIGINT, SIGHUP).
    bool mQuitBySignal = false;
    // Event_Close runs after a quit signal.
    bool mClosing = false;
    QPointer<QWidget> mFirstToClose;
};

// The one application object.
App* app();
