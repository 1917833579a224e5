#include "dialogs/DialogFactory.h"

#include "app/Guard.h"
#include "app/Services.h"
#include "app/TableChanges.h"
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
    return parent ? parent->window() : nullptr;
}

DialogFactory*& installed() {
    static DialogFactory* factory = nullptr;
    return factory;
}

} // namespace

DialogFactory& DialogFactory::get() {
    static DialogFactory own;
    DialogFactory* factory = installed();
    return factory ? *factory : own;
}

DialogFactory* DialogFactory::install(DialogFactory* factory) {
    DialogFactory* previous = installed();
    installed() = factory;
    return previous;
}

namespace {

// The due reminders are read again once a reminder was stored or deleted.
void flagReminders(ReminderWindow& dialog) {
    Guard::connect(&dialog, &ReminderWindow::reminderChanged, &dialog,
                   [] { TableChanges::get().announce(TableChanges::Table::Reminder); });
}

} // namespace

void DialogFactory::newReminder(const QString& table, const QString& guid, const QString& ref) {
    ReminderWindow dialog;
    flagReminders(dialog);
    dialog.NewReminder(table, guid, ref);
    dialog.exec();
}

void DialogFactory::editReminder(const QString& guid) {
    const bool made = ReminderWindow::sharedIsNew();
    ReminderWindow* dialog = ReminderWindow::shared();
    if (made)
        flagReminders(*dialog);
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
void goToVet(const TreatmentWindow& dialog) {
    const QString person = dialog.goToPeopleGUID();
    MainWindow* window = MainWindow::instance();
    if (person.isEmpty() || !window)
        return;
    window->mCurrentPeopleGUID = person;
    window->DoPanel_People();
}

} // namespace

void DialogFactory::newTreatment(const QString& pet) {
    TreatmentWindow dialog;
    dialog.NewTreatment(pet);
    dialog.exec();
    goToVet(dialog);
}

// The record dialogs stand alone (no parent) and hold the whole program
// while they are open.
void DialogFactory::newVaccination(const QString& pet) {
    VaccinationWindow dialog;
    dialog.NewVaccination(pet);
    dialog.exec();
}

void DialogFactory::newTest(const QString& pet) {
    TestWindow dialog;
    dialog.NewTest(pet);
    dialog.exec();
}

void DialogFactory::newMedication(const QString& pet, const QString& treatment) {
    MedicationWindow dialog;
    dialog.NewMedication(pet, treatment);
    dialog.exec();
}

ListQuery DialogFactory::petFilter(QWidget* parent) {
    PetFilterWindow dialog(sheetParent(parent));
    dialog.exec();
    return {dialog.sql(), dialog.sqlValues()};
}

ListQuery DialogFactory::peopleFilter(QWidget* parent) {
    PeopleFilterWindow dialog(sheetParent(parent));
    dialog.exec();
    return {dialog.sql(), dialog.sqlValues()};
}

QString DialogFactory::pickPerson(const QString& status, QWidget* parent) {
    PeopleSearchWindow picker(sheetParent(parent));
    if (!status.isEmpty())
        picker.preselectStatus(status);
    picker.exec();
    return picker.SearchText;
}

QString DialogFactory::prompt(const QString& text, const QString& defaultText, int left, int width,
                              const QString& alignment) {
    return InputWindow::ShowPrompt(text, defaultText, false, left, width, alignment);
}

void DialogFactory::newCom(const QString& people, QWidget* parent) {
    ComWindow dialog(sheetParent(parent));
    dialog.NewCom(people);
    dialog.exec();
}

void DialogFactory::editCom(const QString& com, const QString& people, QWidget* parent) {
    ComWindow dialog(sheetParent(parent));
    if (dialog.EditCom(com, people))
        dialog.exec();
}

void DialogFactory::newBreed() {
    BreedWindow dialog;
    dialog.NewBreed();
    dialog.exec();
}

void DialogFactory::editBreed(qint64 id) {
    BreedWindow dialog;
    if (dialog.EditBreed(id))
        dialog.exec();
}

void DialogFactory::editBreedShared(qint64 id) {
    BreedWindow* dialog = BreedWindow::shared();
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
    ValueWindow dialog;
    dialog.NewValue(listKey);
    dialog.exec();
}

void DialogFactory::editValue(qint64 id, const QString& listKey) {
    ValueWindow dialog;
    if (dialog.EditValue(id, listKey))
        dialog.exec();
}

QString DialogFactory::search() {
    SearchWindow prompt;
    prompt.exec();
    return prompt.SearchText;
}

void DialogFactory::about() {
    AboutWindow* window = AboutWindow::shared();
    window->show();
    window->raise();
    window->activateWindow();
}

void DialogFactory::viewPdf(const QString& path) {
    PDFViewer::RunShared(path);
}

void DialogFactory::printList(myListBox& list) {
    // The main window's printer keeps the page setup for the whole run;
    // without the window, one of the same settings does.
    static qvListboxPrinter& alone = []() -> qvListboxPrinter& {
        static qvListboxPrinter printer;
        printer.UsePageNumbers = false;
        return printer;
    }();
    MainWindow* window = MainWindow::instance();
    qvListboxPrinter& printer = window ? window->qvListboxPrinter1 : alone;
    printer.Print(list, true);
}

void DialogFactory::editVaccination(const QString& guid) {
    VaccinationWindow dialog;
    if (dialog.EditVaccination(guid))
        dialog.exec();
}

void DialogFactory::editMedication(const QString& guid) {
    MedicationWindow dialog;
    if (dialog.EditMedication(guid))
        dialog.exec();
}

void DialogFactory::editTreatment(const QString& guid) {
    TreatmentWindow dialog;
    if (!dialog.EditTreatment(guid))
        return;
    dialog.exec();
    goToVet(dialog);
}

void DialogFactory::tassoPet(const QString& holder, const QString& pet, const QString& refID,
                             std::function<void(const QString&)> stored) {
    TASSOWindow* dialog = TASSOWindow::shared();
    dialog->setStoredHandler(std::move(stored));
    dialog->LoadData(holder, pet, refID);
}

void DialogFactory::registerPet(const QString& pet, const QString& registry) {
    RegisterWindow window(MainWindow::instance());
    window.LoadPet(pet);
    window.mRegistry = registry;
    window.exec();
}

void DialogFactory::newDiary(const QString& pet) {
    DiaryWindow dialog;
    dialog.NewDiary(pet);
    dialog.exec();
}

void DialogFactory::editDiary(const QString& guid) {
    DiaryWindow dialog;
    if (dialog.EditDiary(guid))
        dialog.exec();
}

void DialogFactory::editTest(const QString& guid) {
    TestWindow dialog;
    if (dialog.EditTest(guid))
        dialog.exec();
}

void DialogFactory::newUser() {
    UserWindow* dialog = UserWindow::shared();
    dialog->NewUser();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void DialogFactory::editUser(const QString& guid) {
    UserWindow dialog;
    if (!dialog.EditUser(guid)) {
        Services::get().beep(); // the account is gone; the page refills its list
        return;
    }
    dialog.exec();
}

void DialogFactory::tassoRegister() {
    TASSORegisterWindow::showShared();
}

QString DialogFactory::pickUser(QWidget* parent) {
    UserSearchWindow picker(sheetParent(parent));
    picker.exec();
    return picker.SearchText;
}
