#pragma once

// Every dialog, picker and prompt that the main window's pages open goes
// through this one factory, one method per way of opening. A method creates
// the dialog, runs its entry method, shows it modally and returns when it has
// closed; pickers and prompts return what the user chose (empty: cancelled).
// The dialogs write their own rows; the caller reloads its lists afterwards.
//
// The factory hands every dialog it makes what that dialog uses: the
// application object (the database as it is at the moment of asking, and
// the shelter's and the registry account's values), the services and the
// table-change announcements; the windows shown beside the main window get
// the host's main window as their parent. The application makes the program's own
// factory when it opens; the windows shown without waiting (the breed, user
// and reminder dialogs, the registry's two dialogs) are kept by the factory
// that made them, one of each.
//
// Tests install a double (tests/support/RecordingDialogs.h) that records the
// calls and answers for the user, so a page's test needs no real dialog.

#include "db/ListRows.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class AppCore;
class BreedWindow;
class QWidget;
class ReminderWindow;
class Services;
class TASSORegisterWindow;
class TASSOWindow;
class TableChanges;
class UserWindow;
class WindowHost;
class MainWindow;
class PrintDialogs;
class myListBox;
class qvListboxPrinter;

class DialogFactory {
public:
    // `host` is the application the windows run in (their menu bar, the
    // Windows menu, the main window as their parent); a factory made without
    // one (a test's double, a tool's) opens only the windows that need none.
    DialogFactory(AppCore& core, Services& services, PrintDialogs& printDialogs,
                  TableChanges& changes, WindowHost* host = nullptr);
    // Closes the windows it keeps: they use what the factory was given.
    virtual ~DialogFactory();
    DialogFactory(const DialogFactory&) = delete;
    DialogFactory& operator=(const DialogFactory&) = delete;

    // A new reminder about the row `guid` of `table` ("pet", "people"), with
    // the reference text `ref` shown in the dialog.
    virtual void newReminder(const QString& table, const QString& guid, const QString& ref);
    // The stored reminder `guid`: edit or delete it.
    virtual void editReminder(const QString& guid);
    // A new treatment, vaccination, test of the animal `pet`.
    virtual void newTreatment(const QString& pet);
    virtual void newVaccination(const QString& pet);
    virtual void newTest(const QString& pet);
    // A new medication of the animal `pet`, belonging to the treatment
    // `treatment` (empty: to none).
    virtual void newMedication(const QString& pet, const QString& treatment);
    // The filter dialogs: the list statement and its values; empty when the
    // user cancelled or filled in nothing. Within `parent`'s window the dialog
    // is its sheet; without one it stands alone (the print commands).
    virtual ListQuery petFilter(QWidget* parent = nullptr);
    virtual ListQuery peopleFilter(QWidget* parent = nullptr);
    // The search prompt of the finds: the text as typed; empty when cancelled.
    virtual QString search();
    // The person picker, opened on the people of `status` (empty: every
    // state): the chosen person's GUID; empty when cancelled.
    virtual QString pickPerson(const QString& status = {}, QWidget* parent = nullptr);
    // The text prompt: a line of text under `text`, starting from
    // `defaultText`, its field at `left` with `width` (0: as designed) and
    // aligned by `alignment` ("Left", "Center", "Right"); empty when
    // cancelled.
    virtual QString prompt(const QString& text, const QString& defaultText, int left, int width,
                           const QString& alignment);
    // A new communication entry of the person `people`, or the stored entry
    // `com`; written by the dialog.
    virtual void newCom(const QString& people, QWidget* parent = nullptr);
    virtual void editCom(const QString& com, const QString& people, QWidget* parent = nullptr);
    // A new breed, or the stored breed `id`; a save flags the breeds list for
    // reloading.
    virtual void newBreed();
    virtual void editBreed(qint64 id);
    // The stored breed `id` in the breeds list's one shared dialog, shown
    // without waiting (loaded into it when it is open already).
    virtual void editBreedShared(qint64 id);
    // A new entry of the value list `listKey` (its name in the interface
    // language), or the stored entry `id`.
    virtual void newValue(const QString& listKey);
    virtual void editValue(qint64 id, const QString& listKey);
    // The About window (not waited for).
    virtual void about();
    // The PDF file `path` in a new viewer window (not waited for).
    virtual void viewPdf(const QString& path);
    // Prints the list as it is shown, its columns fitted to the page width.
    virtual void printList(myListBox& list);
    // The stored vaccination or medication `guid`, to edit (the dialog saves
    // or discards it itself).
    virtual void editVaccination(const QString& guid);
    virtual void editMedication(const QString& guid);
    // The stored treatment `guid`, to edit.
    virtual void editTreatment(const QString& guid);
    // The registry's animal dialog (one shared window, shown and not waited
    // for) for the animal `pet`: a new registration when `refID` is empty,
    // else a change of that one; the holder is the person `holder`, or the
    // shelter's own registry data when empty. Once the dialog has written
    // the animal's registry, day of registration and reference, it calls
    // `stored` with the animal's GUID, so that the record page shows them.
    virtual void tassoPet(const QString& holder, const QString& pet, const QString& refID,
                          std::function<void(const QString& pet)> stored = {});
    // The web registration page of the registry named `registry` beside the
    // data of the animal `pet`; waited for.
    virtual void registerPet(const QString& pet, const QString& registry);

    // A new diary entry of the animal `pet`; the stored entry or test `guid`
    // (a key without a row: a message, and no dialog).
    virtual void newDiary(const QString& pet);
    virtual void editDiary(const QString& guid);
    virtual void editTest(const QString& guid);

    // A new user account in the one shared user dialog, shown without
    // waiting (its save flags the accounts list for reloading).
    virtual void newUser();
    // The stored account `guid`, to edit; waited for.
    virtual void editUser(const QString& guid);
    // The registry account dialog, its one shared instance, shown without
    // waiting.
    virtual void tassoRegister();

    // The registry dialogs are kept here, one shown instance each; opening
    // one while it is shown brings that one to the front (the animal dialog
    // keeps its request and its animal; the account dialog is not opened
    // again). A closed one ends, and the next opening makes a new one.
    // The animal dialog, shown (LoadData fills it).
    TASSOWindow* showTassoPet();
    // The account dialog, shown after its opening; nullptr when the opening
    // closed it again (the key question answered Cancel).
    TASSORegisterWindow* showTassoRegister();
    // The one shown now, or nullptr.
    TASSOWindow* shownTassoPet() const;
    TASSORegisterWindow* shownTassoRegister() const;
    // The account picker, within `parent`'s window: the chosen account's
    // GUID; empty when cancelled.
    virtual QString pickUser(QWidget* parent = nullptr);

    // The installed factory; the program's own until another is installed.
    // Raises NilObjectError before the application has made its own.
    static DialogFactory& get();
    // Installs `factory` (not owned) and answers the one it replaces; nullptr
    // brings back the program's own.
    static DialogFactory* install(DialogFactory* factory);
    // The application's own factory (not owned; nullptr: none any more).
    static void setProgramOwn(DialogFactory* factory);

protected:
    // The host's main window, or nullptr.
    MainWindow* mainWindow() const;
    // The application the windows run in; raises NilObjectError without one.
    WindowHost& host() const;

    AppCore& mCore;
    Services& mServices;
    PrintDialogs& mPrintDialogs;
    TableChanges& mChanges;
    WindowHost* mHost = nullptr;

private:
    // The windows shown without waiting, each made on first use and reused
    // while it is open; a closed one is made afresh. A new reminder window
    // announces its stored and deleted reminders as it is made.
    BreedWindow* sharedBreed();
    UserWindow* sharedUser();
    ReminderWindow* sharedReminder();

    QPointer<BreedWindow> mBreed;
    QPointer<UserWindow> mUser;
    QPointer<ReminderWindow> mReminder;
    QPointer<TASSOWindow> mTassoPet;
    QPointer<TASSORegisterWindow> mTassoRegister;
    // The list printer without a main window (a print command with none),
    // made on first use; it keeps its page setup as the window's does.
    std::unique_ptr<qvListboxPrinter> mListPrinter;
};
