/*
 * Opens the program's dialogs on behalf of pages and menus, so that callers pass only GUIDs, ids
 * or a parent widget. Most methods build a dialog on the stack, load it, run it with exec() and
 * read any answer from it before it goes out of scope. A few windows are instead shown without
 * waiting and kept in guarded pointers, so that a later call finds the open one again. Dialogs
 * that need the window host get it through host(), which throws when the factory was made without
 * one; the others work without it.
 */
#include "dialogs/DialogFactory.h"

#include "app/AppCore.h"
#include "app/InstalledInstance.h"
#include "app/TableChanges.h"
#include "app/widgets/WindowHost.h"
#include "base/Guard.h"
#include "base/Services.h"
#include "dialogs/BreedWindow.h"
#include "dialogs/ComWindow.h"
#include "dialogs/DiaryWindow.h"
#include "dialogs/InputWindow.h"
#include "dialogs/MedicationWindow.h"
#include "dialogs/PeopleFilterWindow.h"
#include "dialogs/PeopleSearchWindow.h"
#include "dialogs/PetFilterWindow.h"
#include "dialogs/ReminderWindow.h"
#include "dialogs/SearchWindow.h"
#include "dialogs/TestWindow.h"
#include "dialogs/TreatmentWindow.h"
#include "dialogs/UserSearchWindow.h"
#include "dialogs/UserWindow.h"
#include "dialogs/VaccinationWindow.h"
#include "dialogs/ValueWindow.h"
#include "mainwindow/MainWindow.h"
#include "menus/widgets/AboutWindow.h"
#include "pdf/widgets/PDFViewer.h"
#include "pdf/widgets/qvListboxPrinter.h"
#include "registry/widgets/RegisterWindow.h"
#include "registry/widgets/TASSORegisterWindow.h"
#include "registry/widgets/TASSOWindow.h"

#include <QWidget>

namespace {

// The window a dialog shown within `parent` is the sheet of.
QWidget* sheetParent(QWidget* parent) {
    // A control deep inside a page yields its top-level window; without a parent the dialog stands
    // alone.
    return parent ? parent->window() : nullptr;
}

// The due reminders are read again once a reminder was stored or deleted.
void flagReminders(ReminderWindow& dialog, TableChanges& changes) {
    // The dialog is also the context object, so the connection ends with it. `changes` is held by
    // reference and must outlive the dialog.
    Guard::connect(&dialog, &ReminderWindow::reminderChanged, &dialog,
                   [&changes] { changes.announce(TableChanges::Table::Reminder); });
}

// Makes the window shown without waiting that `kept` holds when there is
// none or it was closed.
template <typename Window, typename Make> Window* shared(QPointer<Window>& kept, Make make) {
    // A closed window is deleted only when the event loop gets to it, so the pointer can still be
    // set while the window is already hidden. One that was made but never shown is replaced in the
    // same way.
    if (kept && !kept->isVisible()) {
        kept->deleteLater(); // closed: the next use starts afresh
        // Cleared by hand, since deleteLater leaves the object alive for now and the pointer would
        // not turn null in time for the check below.
        kept = nullptr;
    }
    if (!kept) {
        // With this attribute closing the window frees it, and the QPointer then becomes null by
        // itself.
        kept = make();
        kept->setAttribute(Qt::WA_DeleteOnClose);
        // The caller goes on at once; its list may be used meanwhile.
        kept->setWindowModality(Qt::NonModal);
    }
    // The window may still be hidden: callers load it first and show it only when that succeeded.
    return kept;
}

} // namespace

DialogFactory::DialogFactory(AppCore& core, Services& services, PrintDialogs& printDialogs,
                             TableChanges& changes, WindowHost* host)
    : mCore(core), mServices(services), mPrintDialogs(printDialogs), mChanges(changes),
      mHost(host) {}

// Null both without a host and while the host has no main window; as a parent, null simply makes a
// dialog stand alone.
MainWindow* DialogFactory::mainWindow() const {
    return mHost ? mHost->mainWindow() : nullptr;
}

WindowHost& DialogFactory::host() const {
    // Fails with a clear error instead of dereferencing null. It strikes only where a dialog asks
    // for the host: breeds, values and filters open without one.
    if (!mHost)
        throw NilObjectError("this dialog factory makes no windows: it has no host");
    return *mHost;
}

// Windows still open hold references to what the factory was given, and the reminder window to the
// factory itself, so they go first. Those already deleted, by closing or by their parent, have
// left a null pointer, for which delete does nothing.
DialogFactory::~DialogFactory() {
    delete mBreed.data();
    delete mUser.data();
    delete mReminder.data();
    delete mTassoPet.data();
    delete mTassoRegister.data();
}

DialogFactory& DialogFactory::get() {
    return InstalledInstance<DialogFactory>::get("there is no dialog factory");
}

void DialogFactory::setProgramOwn(DialogFactory* factory) {
    InstalledInstance<DialogFactory>::setProgramOwn(factory);
}

BreedWindow* DialogFactory::sharedBreed() {
    return shared(mBreed,
                  [this] { return new BreedWindow(mCore, mServices, mChanges, mainWindow()); });
}

UserWindow* DialogFactory::sharedUser() {
    return shared(mUser, [this] {
        return new UserWindow({mCore, host()}, mServices, mChanges, mainWindow());
    });
}

ReminderWindow* DialogFactory::sharedReminder() {
    // The signal is connected inside the maker, once per window. Connected at each use, a window
    // reused three times would announce one change three times.
    return shared(mReminder, [this] {
        auto* dialog = new ReminderWindow({mCore, host()}, mServices, *this, mainWindow());
        flagReminders(*dialog, mChanges);
        return dialog;
    });
}

DialogFactory* DialogFactory::install(DialogFactory* factory) {
    return InstalledInstance<DialogFactory>::install(factory);
}

// Uses a dialog of its own rather than the shared one, so a reminder open for editing is left
// alone. The signal is connected before exec(), which returns only after the dialog has closed.
void DialogFactory::newReminder(const QString& table, const QString& guid, const QString& ref) {
    ReminderWindow dialog({mCore, host()}, mServices, *this);
    flagReminders(dialog, mChanges);
    dialog.NewReminder(table, guid, ref);
    dialog.exec();
}

void DialogFactory::editReminder(const QString& guid) {
    ReminderWindow* dialog = sharedReminder();
    // When the reminder cannot be loaded, a visible window stays, since it was open before this
    // call; a hidden one was made just now and is closed again.
    if (!dialog->EditReminder(guid)) {
        if (!dialog->isVisible())
            dialog->close(); // made for nothing
        return;
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

namespace {

// After the treatment dialog closed through its vet's arrow: that person's
// page in the main window.
void goToVet(const TreatmentWindow& dialog, MainWindow* window) {
    const QString person = dialog.goToPeopleGUID();
    // The GUID is empty unless the dialog was left through the arrow, and then the main window
    // stays on its page.
    if (person.isEmpty() || !window)
        return;
    // Set before the page is opened: DoPanel_People takes no argument, so the person has to be in
    // place when it runs.
    window->mCurrentPeopleGUID = person;
    window->DoPanel_People();
}

} // namespace

void DialogFactory::newTreatment(const QString& pet) {
    TreatmentWindow dialog({mCore, host()}, mServices, *this);
    dialog.NewTreatment(pet);
    // Blocks until the dialog is closed; goToVet can still question it afterwards because it lives
    // on the stack until the method ends.
    dialog.exec();
    goToVet(dialog, mainWindow());
}

// The record dialogs stand alone (no parent) and hold the whole program
// while they are open.
void DialogFactory::newVaccination(const QString& pet) {
    VaccinationWindow dialog({mCore, host()}, mServices);
    dialog.NewVaccination(pet);
    dialog.exec();
}

void DialogFactory::newTest(const QString& pet) {
    TestWindow dialog({mCore, host()}, mServices);
    dialog.NewTest(pet);
    dialog.exec();
}

void DialogFactory::newMedication(const QString& pet, const QString& treatment) {
    MedicationWindow dialog({mCore, host()}, mServices);
    dialog.NewMedication(pet, treatment);
    dialog.exec();
}

// The result of exec() is not looked at: after Cancel too, the caller gets what sql() and
// sqlValues() then answer. Text and values belong together and must come from the same dialog.
ListQuery DialogFactory::petFilter(QWidget* parent) {
    PetFilterWindow dialog(mCore, mServices, sheetParent(parent));
    dialog.exec();
    return {dialog.sql(), dialog.sqlValues()};
}

ListQuery DialogFactory::peopleFilter(QWidget* parent) {
    PeopleFilterWindow dialog(mCore, mServices, sheetParent(parent));
    dialog.exec();
    return {dialog.sql(), dialog.sqlValues()};
}

QString DialogFactory::pickPerson(const QString& status, QWidget* parent) {
    PeopleSearchWindow picker({mCore, host()}, mServices, sheetParent(parent));
    // Without a status the picker keeps its own starting choice.
    if (!status.isEmpty())
        picker.preselectStatus(status);
    picker.exec();
    return picker.SearchText;
}

QString DialogFactory::prompt(const QString& text, const QString& defaultText, int left, int width,
                              const QString& alignment) {
    return InputWindow::ShowPrompt(host(), text, defaultText, false, left, width, alignment);
}

void DialogFactory::newCom(const QString& people, QWidget* parent) {
    ComWindow dialog(mCore, mServices, sheetParent(parent));
    dialog.NewCom(people);
    dialog.exec();
}

void DialogFactory::editCom(const QString& com, const QString& people, QWidget* parent) {
    ComWindow dialog(mCore, mServices, sheetParent(parent));
    // A missing entry has already been reported by EditCom, so nothing more is said and no empty
    // dialog appears.
    if (dialog.EditCom(com, people))
        dialog.exec();
}

// Built anew for each call, which gives NewBreed the blank fields it relies on.
void DialogFactory::newBreed() {
    BreedWindow dialog(mCore, mServices, mChanges);
    dialog.NewBreed();
    dialog.exec();
}

void DialogFactory::editBreed(qint64 id) {
    BreedWindow dialog(mCore, mServices, mChanges);
    if (dialog.EditBreed(id))
        dialog.exec();
}

// The counterpart of editBreed that does not wait: while the window is open, another call loads
// its breed into the same window instead of opening a second one.
void DialogFactory::editBreedShared(qint64 id) {
    BreedWindow* dialog = sharedBreed();
    if (!dialog->EditBreed(id)) {
        if (!dialog->isVisible())
            dialog->close(); // made for nothing
        return;
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void DialogFactory::newValue(const QString& listKey) {
    ValueWindow dialog(mCore, mServices);
    dialog.NewValue(listKey);
    dialog.exec();
}

void DialogFactory::editValue(qint64 id, const QString& listKey) {
    ValueWindow dialog(mCore, mServices);
    if (dialog.EditValue(id, listKey))
        dialog.exec();
}

QString DialogFactory::search() {
    SearchWindow prompt;
    prompt.exec();
    return prompt.SearchText;
}

void DialogFactory::about() {
    AboutWindow* window = AboutWindow::shared(mServices, host());
    window->show();
    window->raise();
    window->activateWindow();
}

void DialogFactory::viewPdf(const QString& path) {
    // Hands on the plain pointer instead of calling host(), so a factory without a host does not
    // throw here.
    PDFViewer::RunShared(path, {mServices, mPrintDialogs, mHost});
}

void DialogFactory::printList(myListBox& list) {
    // The main window's printer keeps the page setup for the whole run;
    // without the window, one of the same settings does.
    if (MainWindow* window = mainWindow()) {
        window->qvListboxPrinter1.Print(list, true);
        return;
    }
    // Made at the first print without a main window and then kept, so later prints share one
    // printer object.
    if (!mListPrinter) {
        mListPrinter = std::make_unique<qvListboxPrinter>(mServices, mPrintDialogs);
        mListPrinter->UsePageNumbers = false;
    }
    mListPrinter->Print(list, true);
}

void DialogFactory::editVaccination(const QString& guid) {
    VaccinationWindow dialog({mCore, host()}, mServices);
    if (dialog.EditVaccination(guid))
        dialog.exec();
}

void DialogFactory::editMedication(const QString& guid) {
    MedicationWindow dialog({mCore, host()}, mServices);
    if (dialog.EditMedication(guid))
        dialog.exec();
}

void DialogFactory::editTreatment(const QString& guid) {
    TreatmentWindow dialog({mCore, host()}, mServices, *this);
    // Leaves before goToVet as well: a dialog that never ran has no vet to go to.
    if (!dialog.EditTreatment(guid))
        return;
    dialog.exec();
    goToVet(dialog, mainWindow());
}

// The window is shown first and loaded afterwards. The handler is set ahead of LoadData so that it
// is in place before the window has anything to store.
void DialogFactory::tassoPet(const QString& holder, const QString& pet, const QString& refID,
                             std::function<void(const QString&)> stored) {
    TASSOWindow* dialog = showTassoPet();
    dialog->setStoredHandler(std::move(stored));
    dialog->LoadData(holder, pet, refID);
}

void DialogFactory::registerPet(const QString& pet, const QString& registry) {
    RegisterWindow window({mCore, host()}, mServices, mainWindow());
    window.LoadPet(pet);
    // Must precede exec(), which returns only when the window is closed.
    window.mRegistry = registry;
    window.exec();
}

void DialogFactory::newDiary(const QString& pet) {
    DiaryWindow dialog({mCore, host()}, mServices);
    dialog.NewDiary(pet);
    dialog.exec();
}

void DialogFactory::editDiary(const QString& guid) {
    DiaryWindow dialog({mCore, host()}, mServices);
    if (dialog.EditDiary(guid))
        dialog.exec();
}

void DialogFactory::editTest(const QString& guid) {
    TestWindow dialog({mCore, host()}, mServices);
    if (dialog.EditTest(guid))
        dialog.exec();
}

// Shown without waiting in the shared window, while editUser runs a dialog of its own and returns
// once that is closed.
void DialogFactory::newUser() {
    UserWindow* dialog = sharedUser();
    dialog->NewUser();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void DialogFactory::editUser(const QString& guid) {
    UserWindow dialog({mCore, host()}, mServices, mChanges);
    if (!dialog.EditUser(guid)) {
        mServices.beep(); // the account is gone; the page refills its list
        return;
    }
    dialog.exec();
}

void DialogFactory::tassoRegister() {
    // The returned window is dropped; null would only mean that it could not be opened.
    showTassoRegister();
}

namespace {

// `window` (shown without waiting) in front of the others.
void toFront(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace

TASSOWindow* DialogFactory::shownTassoPet() const {
    // Both tests are needed: a window just closed may exist until the event loop deletes it, and
    // it must not count as open.
    return mTassoPet && mTassoPet->isVisible() ? mTassoPet.data() : nullptr;
}

TASSORegisterWindow* DialogFactory::shownTassoRegister() const {
    return mTassoRegister && mTassoRegister->isVisible() ? mTassoRegister.data() : nullptr;
}

// Does not return null: the caller gets the visible window or a new one, so tassoPet can use it
// unchecked.
TASSOWindow* DialogFactory::showTassoPet() {
    TASSOWindow* dialog = shownTassoPet();
    if (!dialog) {
        // A closed one deletes itself.
        dialog = new TASSOWindow({mCore, host()}, mServices, mainWindow());
        mTassoPet = dialog;
    }
    toFront(*dialog);
    return dialog;
}

TASSORegisterWindow* DialogFactory::showTassoRegister() {
    if (TASSORegisterWindow* open = shownTassoRegister()) {
        toFront(*open);
        return open;
    }
    auto* dialog = new TASSORegisterWindow({mCore, host()}, mServices, mainWindow());
    mTassoRegister = dialog;
    // Runs before the window is shown, so a refused opening never flashes up. The pointer is
    // cleared at once because deleteLater removes the object only later, and the caller is told by
    // null.
    if (!dialog->Event_Open()) {
        mTassoRegister = nullptr;
        dialog->deleteLater();
        return nullptr;
    }
    toFront(*dialog);
    return dialog;
}

// The answer is whatever SearchText holds after closing; it is copied out before the picker is
// destroyed.
QString DialogFactory::pickUser(QWidget* parent) {
    UserSearchWindow picker(mCore, mServices, sheetParent(parent));
    picker.exec();
    return picker.SearchText;
}
