// The main window's part of the lists: the reload of flagged lists, the
// one-line forwards to the pages that hold the lists, the new-record commands
// and the two finds.

#include "mainwindow/MainWindow.h"

#include "app/AppCore.h"
#include "base/Services.h"
#include "db/PeopleStore.h"
#include "db/PetStore.h"
#include "dialogs/DialogFactory.h"
#include "mainwindow/pages/AccountsPage.h"
#include "mainwindow/pages/BackupPage.h"
#include "mainwindow/pages/ControlCentrePage.h"
#include "mainwindow/pages/GenrePage.h"
#include "mainwindow/pages/InOutPage.h"
#include "mainwindow/pages/MedicPage.h"
#include "mainwindow/pages/PeopleListPage.h"
#include "mainwindow/pages/PeoplePage.h"
#include "mainwindow/pages/PetListPage.h"
#include "mainwindow/pages/PetPage.h"
#include "mainwindow/pages/PrefsPage.h"
#include "text/strings/PagesStrings.h"

#include <QStackedWidget>

void MainWindow::Reload_LB() {
    // In this order; each test reads the shown page anew. One flag serves two
    // lists: the first of them that is reloaded clears it.
    struct Test {
        int page;
        bool MainWindow::*flag;
        void (MainWindow::*loader)();
    };
    static const Test tests[] = {
        {PageCentral, &MainWindow::reload_LB_Pet, &MainWindow::Listbox_PetLatest},
        {PageCentral, &MainWindow::reload_LB_Reminder, &MainWindow::Listbox_Reminder},
        {PageCentral, &MainWindow::reload_LB_People, &MainWindow::Listbox_PeopleLatest},
        {PagePetList, &MainWindow::reload_LB_Pet, &MainWindow::Listbox_Pet},
        {PagePeopleList, &MainWindow::reload_LB_People, &MainWindow::Listbox_People},
        {PageGenre, &MainWindow::reload_LB_Genre, &MainWindow::Listbox_Genre},
        {PageAccounts, &MainWindow::reload_LB_User, &MainWindow::Listbox_User},
    };
    for (const Test& test : tests) {
        if (currentPage() != test.page || !(this->*test.flag) || !test.loader)
            continue;
        (this->*test.loader)();
        this->*test.flag = false;
    }
}

void MainWindow::Listbox_PetLatest() {
    mCentral->Listbox_PetLatest();
}

void MainWindow::Listbox_Pet() {
    mPetList->Listbox_Pet();
}

void MainWindow::Listbox_PeopleLatest() {
    mCentral->Listbox_PeopleLatest();
}

void MainWindow::Listbox_People() {
    mPeopleList->Listbox_People();
}

void MainWindow::Listbox_Reminder() {
    mCentral->Listbox_Reminder();
}

void MainWindow::Listbox_VaccLatest() {
    mCentral->Listbox_VaccLatest();
}

void MainWindow::Listbox_MedicLatest() {
    mCentral->Listbox_MedicLatest();
}

void MainWindow::Listbox_VaccPanel() {
    mMedic->Listbox_VaccPanel();
}

void MainWindow::Listbox_MedicPanel() {
    mMedic->Listbox_MedicPanel();
}

void MainWindow::Listbox_IOIntake() {
    mInOut->Listbox_IOIntake();
}

void MainWindow::Listbox_IORehome() {
    mInOut->Listbox_IORehome();
}

void MainWindow::Load_IOPanel() {
    mInOut->Load_IOPanel();
}

void MainWindow::Listbox_Genre() {
    mGenre->Listbox_Genre();
}

void MainWindow::Listbox_User() {
    mAccounts->Listbox_User();
}

bool MainWindow::Prefs_Save() {
    return mPrefs->Prefs_Save();
}

void MainWindow::BackupSync() {
    mBackup->BackupSync();
}

void MainWindow::DatabaseReplaced() {
    // Nothing of the old database stays at hand.
    mCurrentPetGUID.clear();
    mCurrentPeopleGUID.clear();
    mRowIndex = 0;
    mChanged = false;
    // The animal record's popups were filled from the old value lists.
    Pet_Valuelist();
    Q_EMIT databaseReplaced();
    DoPanel_Central();
}

void MainWindow::Pet_New() {
    mPet->Pet_New();
}

void MainWindow::People_New() {
    if (showPage(PagePeople))
        mPeople->People_New();
}

namespace {

// The search statement of a find; a failure is reported here and answers
// nothing.
template <typename Find> bool guardedFind(Services& services, Find&& find) {
    try {
        find();
        return true;
    } catch (const DatabaseError& error) {
        services.beep();
        // The text ends with a blank already.
        services.message(Strings::kError_Select() + error.message());
        return false;
    }
}

} // namespace

void MainWindow::Pet_Find() {
    if (!SaveChanged())
        return;
    const QString text = mDialogs.search();
    if (text.isEmpty())
        return;
    std::vector<PetListRow> hits;
    if (!guardedFind(mServices, [&] { hits = PetStore(mCore.database()).find(text); }))
        return;
    if (hits.size() == 1) {
        mCurrentPetGUID = hits.front().guid;
        DoPanel_Pet();
    } else if (hits.size() > 1) {
        // The list page shows the hits; its search field, filters and the
        // side bar keep what they had.
        pp_Main->setCurrentIndex(PagePetList);
        mPetList->showRows(ListRows::pets(std::move(hits)));
    } else {
        mServices.beep();
    }
}

void MainWindow::People_Find() {
    if (!SaveChanged())
        return;
    const QString text = mDialogs.search();
    if (text.isEmpty())
        return;
    std::vector<PeopleListRow> hits;
    if (!guardedFind(mServices, [&] { hits = PeopleStore(mCore.database()).find(text); }))
        return;
    if (hits.size() == 1) {
        mCurrentPeopleGUID = hits.front().guid;
        DoPanel_People();
    } else if (hits.size() > 1) {
        pp_Main->setCurrentIndex(PagePeopleList);
        mPeopleList->showRows(ListRows::people(std::move(hits), true));
    } else {
        mServices.beep();
    }
}
