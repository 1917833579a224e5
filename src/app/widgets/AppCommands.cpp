// The application's menu commands (see menus/widgets/MainMenuBar.h): one handler per
// item of the File, People, Pets and Help menus, each named after its item.
// Most pick their target and forward to it: the main window, the import or
// About window, the report commands.

#include "app/widgets/App.h"

#include "app/TableChanges.h"
#include "base/InstallSettings.h"
#include "base/Links.h"
#include "base/Services.h"
#include "controls/HelpWindow.h"
#include "exchange/widgets/ImportWindow.h"
#include "mainwindow/MainWindow.h"
#include "menus/widgets/AboutWindow.h"
#include "menus/widgets/MainMenuBar.h"
#include "reports/widgets/ReportCommands.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/MenusStrings.h"

#include <QAction>
#include <QUrl>

namespace {

// The main window for a command that runs on it. After the user closed it
// while another window stayed open, it opens again (the same window, listed
// in the Windows menu again) rather than a second one being built. It is not
// brought to the front otherwise: the command works behind the front window.
MainWindow* reopened(MainWindow* window) {
    if (window)
        window->Reopen();
    return window;
}

// The animal shown in `window`, which the per-animal reports print; empty
// without a window or an animal.
QString shownPet(const MainWindow* window) {
    return window ? window->mCurrentPetGUID : QString();
}

// Shows a window without waiting and brings it to the front.
void showInFront(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

bool App::_FileSave_Action() {
    SaveData();
    return true;
}

bool App::_FileClose_Action() {
    QWidget* front = activeWindow();
    // The main window is known by its title and cannot be closed from here.
    if (front && front->windowTitle() != Strings::kSoftware_Version() && front->isVisible())
        front->close();
    return false;
}

bool App::_FileImport_Action() {
    showInFront(ImportWindow::instance(*this, services(), mChanges, *this));
    return true;
}

bool App::_HelpAbout_Action() {
    showInFront(AboutWindow::shared(services(), *this));
    return true;
}

bool App::_HelpHelp_Action() {
    HelpWindow::showAnchor(services(), QStringLiteral("Page0"));
    return true;
}

bool App::_HelpWebsite_Action() {
    const QUrl homepage(InstallSettings::value(QString::fromLatin1(InstallSettings::kHomepage)));
    // A desktop without a web browser opens nothing; say so, with the address
    // to type elsewhere. An address the program may not open is refused with
    // the beep alone.
    if (!services().openUrl(homepage) && Links::allowed(homepage))
        services().message(Strings::kMenu_HomepageNotOpened().arg(homepage.toDisplayString()));
    return true;
}

bool App::_HelpPrefs_Action() {
    if (MainWindow* window = reopened(mMainWindow))
        window->DoPanel_Prefs();
    return true;
}

// An export without the main window has nothing to run on; it answers
// handled all the same, as the menu expects of these items.
bool App::_FileExportPet_Action() {
    if (MainWindow* window = reopened(mMainWindow))
        window->ExportPet();
    return true;
}

bool App::_FileExportPeople_Action() {
    if (MainWindow* window = reopened(mMainWindow))
        window->ExportPeople();
    return true;
}

bool App::_FileExportTreatment_Action() {
    if (MainWindow* window = reopened(mMainWindow))
        window->ExportTreatment();
    return true;
}

bool App::_FileExportMedication_Action() {
    if (MainWindow* window = reopened(mMainWindow))
        window->ExportMedication();
    return true;
}

bool App::_FileExportVaccination_Action() {
    if (MainWindow* window = reopened(mMainWindow))
        window->ExportVaccination();
    return true;
}

bool App::_FileExportTest_Action() {
    if (MainWindow* window = reopened(mMainWindow))
        window->ExportTest();
    return true;
}

bool App::_FileExportDiary_Action() {
    if (MainWindow* window = reopened(mMainWindow))
        window->ExportDiary();
    return true;
}

bool App::_PetNew_Action() {
    if (MainWindow* window = reopened(mMainWindow))
        window->Pet_New();
    return true;
}

bool App::_FileBackup_Action() {
    if (MainWindow* window = reopened(mMainWindow))
        window->BackupSync();
    return true;
}

bool App::_PetFind_Action() {
    if (MainWindow* window = reopened(mMainWindow))
        window->Pet_Find();
    return true;
}

bool App::_PeopleFind_Action() {
    if (MainWindow* window = reopened(mMainWindow))
        window->People_Find();
    return true;
}

bool App::_PetPrintList_Action() {
    return ReportCommands::PetList(*this, ReportCommands::Output::Print);
}

bool App::_PetPrintIntake_Action() {
    return ReportCommands::Intake(*this, ReportCommands::Output::Print);
}

bool App::_PetPrintRehome_Action() {
    return ReportCommands::Rehome(*this, ReportCommands::Output::Print);
}

bool App::_PeoplePrintList_Action() {
    return ReportCommands::PeopleList(*this, ReportCommands::Output::Print);
}

bool App::_PetPDFList_Action() {
    return ReportCommands::PetList(*this, ReportCommands::Output::Pdf);
}

bool App::_PetPDFIntake_Action() {
    return ReportCommands::Intake(*this, ReportCommands::Output::Pdf);
}

bool App::_PetPDFRehome_Action() {
    return ReportCommands::Rehome(*this, ReportCommands::Output::Pdf);
}

bool App::_PeoplePDFList_Action() {
    return ReportCommands::PeopleList(*this, ReportCommands::Output::Pdf);
}

bool App::_PetPrintData_Action() {
    return ReportCommands::PetData(*this, ReportCommands::Output::Print, shownPet(mMainWindow));
}

bool App::_PetPrintTreatment_Action() {
    return ReportCommands::PetTreatment(*this, ReportCommands::Output::Print,
                                        shownPet(mMainWindow));
}

bool App::_PetPrintMedic_Action() {
    return ReportCommands::PetMedic(*this, ReportCommands::Output::Print, shownPet(mMainWindow));
}

bool App::_PetPrintTest_Action() {
    return ReportCommands::PetTest(*this, ReportCommands::Output::Print, shownPet(mMainWindow));
}

bool App::_PetPrintDiary_Action() {
    return ReportCommands::PetDiary(*this, ReportCommands::Output::Print, shownPet(mMainWindow));
}

bool App::_PetPDFData_Action() {
    return ReportCommands::PetData(*this, ReportCommands::Output::Pdf, shownPet(mMainWindow));
}

bool App::_PetPDFTreatment_Action() {
    return ReportCommands::PetTreatment(*this, ReportCommands::Output::Pdf, shownPet(mMainWindow));
}

bool App::_PetPDFMedic_Action() {
    return ReportCommands::PetMedic(*this, ReportCommands::Output::Pdf, shownPet(mMainWindow));
}

bool App::_PetPDFTest_Action() {
    return ReportCommands::PetTest(*this, ReportCommands::Output::Pdf, shownPet(mMainWindow));
}

bool App::_PetPDFDiary_Action() {
    return ReportCommands::PetDiary(*this, ReportCommands::Output::Pdf, shownPet(mMainWindow));
}

bool App::_PeopleNew_Action() {
    if (MainWindow* window = reopened(mMainWindow))
        window->People_New();
    return true;
}

void App::Event_EnableMenuItems() {
    // Save is offered only when it would save: the main window in front with
    // an edited page.
    QAction* save = menuBar().item(QStringLiteral("FileSave"));
    if (save && !canSaveData())
        save->setEnabled(false);
}
