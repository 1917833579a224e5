#include "dialogs/DialogFactory.h"

#include "app/Services.h"
#include "dialogs/SearchWindow.h"

namespace {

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

void DialogFactory::absent() {
    Services::get().beep();
}

// One answer per kind, each on its own, so that the issues that add dialogs
// change separate lines.
bool DialogFactory::has(Kind kind) const {
    switch (kind) {
    case Kind::Search:
        return true;

    case Kind::NewReminder: // the reminder dialog
        return false;

    case Kind::EditReminder: // the reminder dialog
        return false;

    case Kind::NewTreatment: // the treatment dialog
        return false;

    case Kind::NewVaccination: // the vaccination dialog
        return false;

    case Kind::NewTest: // the test dialog
        return false;

    case Kind::NewMedication: // the medication dialog
        return false;

    case Kind::PetFilter: // the animal filter dialog
        return false;

    case Kind::PeopleFilter: // the people filter dialog
        return false;

    case Kind::About: // the About window
        return false;

    case Kind::ListPrinter: // the list printer
        return false;

    case Kind::PetNew: // the animal record page
        return false;

    case Kind::PeopleNew: // the person record page
        return false;

    case Kind::EditVaccination: // the vaccination dialog
        return false;

    case Kind::EditMedication: // the medication dialog
        return false;
    }
    return false;
}

void DialogFactory::newReminder(const QString&, const QString&, const QString&) {
    absent();
}

void DialogFactory::editReminder(const QString&) {
    absent();
}

void DialogFactory::newTreatment(const QString&) {
    absent();
}

void DialogFactory::newVaccination(const QString&) {
    absent();
}

void DialogFactory::newTest(const QString&) {
    absent();
}

void DialogFactory::newMedication(const QString&, const QString&) {
    absent();
}

ListQuery DialogFactory::petFilter() {
    absent();
    return {};
}

ListQuery DialogFactory::peopleFilter() {
    absent();
    return {};
}

QString DialogFactory::search() {
    SearchWindow prompt;
    prompt.exec();
    return prompt.SearchText;
}

void DialogFactory::about() {
    absent();
}

void DialogFactory::printList(myListBox&) {
    absent();
}

void DialogFactory::editVaccination(const QString&) {
    absent();
}

void DialogFactory::editMedication(const QString&) {
    absent();
}
