/*
 * Shows the animals linked to the person in the window's mCurrentPeopleGUID and leads from a row
 * to the animal's record or to a new reminder. The constructor builds the list with its two
 * captions and hooks the list's opening, sorting and context menu up to the methods below. Row
 * tags and cell tags carry the data behind the shown text: the row tag names the animal, the tag
 * of column 0 gives the sort number. Opening and the menu's actions work on the selected row, so a
 * row has to be selected before either runs.
 */
#include "mainwindow/pages/PeoplePetsTab.h"

#include "app/AppCore.h"
#include "app/widgets/myListBox.h"
#include "base/Guard.h"
#include "base/Services.h"
#include "controls/FormLayout.h"
#include "db/LinkStore.h"
#include "dialogs/DialogFactory.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/pages/ListPageParts.h"
#include "mainwindow/pages/PeoplePage.h"
#include "text/strings/AnimalIdentityStrings.h"
#include "text/strings/DiaryStrings.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/PagesStrings.h"
#include "text/strings/RemindersStrings.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

using namespace FormAnchors;

PeoplePetsTab::PeoplePetsTab(MainWindow& window, DatabaseProvider& database, Services& services,
                             DialogFactory& dialogs, PeoplePage& page, FormLayout& form,
                             QWidget* tab)
    : QObject(&page), mWindow(window), mDatabase(database), mServices(services), mDialogs(dialogs) {
    lb_people_Pet = new myListBox(tab);
    lb_people_Pet->setObjectName(QStringLiteral("lb_people_Pet"));
    // The order of the headings fixes the column numbers used further down: the sort hook reads
    // column 0 as the date, the reminder title takes column 1 as the name.
    lb_people_Pet->setInitialValue(QStringList{Strings::kDate(), Strings::kPet_Name(),
                                               Strings::kPet_Genre(), Strings::kPet_State(),
                                               Strings::kPet_ID()}
                                       .join(QLatin1Char('\t')));
    // One entry per heading, in the same order; the fixed widths add up to 460 of the 813 the list
    // is placed with.
    lb_people_Pet->setColumnWidths(QStringLiteral("70, 150, 90, *, 150"));
    lb_people_Pet->setHeadingsWhole(true);
    ListPageParts::keepDaysWhole(*lb_people_Pet, 0);
    form.place(lb_people_Pet, 210, 86, 813, 629, L | T | R | B, 0);

    lbl_PetTitle = new QLabel(Strings::kPeople_Pet(), tab);
    lbl_PetTitle->setObjectName(QStringLiteral("lbl_PetTitle"));
    lbl_PetTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // font() hands out a copy, so the bold version takes effect only through setFont; the palette
    // below works the same way.
    QFont bold = lbl_PetTitle->font();
    bold.setBold(true);
    lbl_PetTitle->setFont(bold);
    form.place(lbl_PetTitle, 229, 60, 160, 20, L | T, 1, NoTabStop);

    lbl_PetTitleInfo = new QLabel(Strings::kPeople_PetInfo(), tab);
    lbl_PetTitleInfo->setObjectName(QStringLiteral("lbl_PetTitleInfo"));
    lbl_PetTitleInfo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette grey = lbl_PetTitleInfo->palette();
    grey.setColor(QPalette::WindowText, QColor(0x79, 0x79, 0x79));
    lbl_PetTitleInfo->setPalette(grey);
    form.place(lbl_PetTitleInfo, 401, 60, 603, 20, L | T | R, 2, NoTabStop);

    Guard::connect(lb_people_Pet, &myListBox::openRequested, this,
                   &PeoplePetsTab::lb_people_Pet_DoubleClick);
    lb_people_Pet->setSortKeyHook([this](int row, int column, double& key) {
        return lb_people_Pet_SortKey(row, column, key);
    });
    lb_people_Pet->setConstructContextualMenuHook([this](QMenu* menu, int row, QPoint) {
        return lb_people_Pet_ConstructContextualMenu(menu, row);
    });
    lb_people_Pet->setContextualMenuActionHook(
        [this](QAction* item) { return lb_people_Pet_ContextualMenuAction(item); });
}

PeoplePetsTab::~PeoplePetsTab() = default;

// Queries the links again on every call and replaces the rows; it has to be called again once
// mCurrentPeopleGUID has changed.
void PeoplePetsTab::Listbox_PeoplePet() {
    lb_people_Pet->SetRows(ListRows::linkedAnimals(
        LinkStore(mDatabase.database()).animalsOf(mWindow.mCurrentPeopleGUID)));
}

void PeoplePetsTab::openSelected() {
    // An OutOfBoundsError from any step in here ends in a beep and the method returns normally.
    try {
        const int row = lb_people_Pet->ListIndex();
        if (row < 0)
            return;
        // Read before SaveChanged, so that the animal opened is the one selected at the start,
        // whatever the list holds after the question.
        const QString animal = lb_people_Pet->RowTag(row).toString();
        // The question for the person shown comes before the animal is chosen.
        if (!mWindow.SaveChanged())
            return;
        // DoPanel_Pet takes no argument: the GUID set here tells it which animal is meant, so this
        // line must come first.
        mWindow.mCurrentPetGUID = animal;
        mWindow.DoPanel_Pet();
    } catch (const OutOfBoundsError&) {
        mServices.beep();
    }
}

void PeoplePetsTab::lb_people_Pet_DoubleClick() {
    openSelected();
}

bool PeoplePetsTab::lb_people_Pet_SortKey(int row, int column, double& key) const {
    // False means that no key is given, and key stays untouched; only the date column is sorted by
    // a number from here.
    if (column != 0)
        return false;
    key = lb_people_Pet->CellTag(row, 0).toDouble(); // no key: 0
    return true;
}

bool PeoplePetsTab::lb_people_Pet_ConstructContextualMenu(QMenu* menu, int row) {
    if (row < 0)
        return false;
    // The action hook receives the menu item but no row, and reads ListIndex instead; without this
    // line it would act on the row selected earlier.
    lb_people_Pet->setListIndex(row);
    menu->addAction(Strings::kEdit());
    menu->addAction(Strings::kReminder());
    return true;
}

bool PeoplePetsTab::lb_people_Pet_ContextualMenuAction(QAction* item) {
    if (!item)
        return false;
    const int row = lb_people_Pet->ListIndex();
    if (row < 0)
        return true;
    // Items are recognised by their caption, so the strings compared here must be the ones added
    // when the menu was built.
    const QString text = item->text();
    if (text.compare(Strings::kEdit(), Qt::CaseInsensitive) == 0) {
        openSelected();
    } else if (text.compare(Strings::kReminder(), Qt::CaseInsensitive) == 0) {
        // "Bello 01/05/2020": the name, a blank and the day as shown.
        mDialogs.newReminder(QStringLiteral("pet"), lb_people_Pet->RowTag(row).toString(),
                             lb_people_Pet->Cell(row, 1) + QLatin1Char(' ') +
                                 lb_people_Pet->Cell(row, 0));
        // Refreshes the reminders whether or not one was made, as the outcome of newReminder is
        // not looked at.
        mWindow.Listbox_Reminder();
    }
    return true;
}
