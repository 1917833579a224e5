/*
 * Shows the animals as a searchable, filterable list and starts what can be done with a row.
 * Typing or a change of filter leads to Listbox_Pet, which runs one query from the search field
 * and both popups and replaces the list's rows. The toolbar's filter goes through showRows instead
 * and passes these inputs by. Choosing a row updates mCurrentPetGUID in the main window, the value
 * from which the record page loads its animal. Double clicks, sort keys and the row menu are
 * handed to mRows, which works on the same list.
 */
#include "mainwindow/pages/PetListPage.h"

#include "app/AppCore.h"
#include "app/widgets/Pictures.h"
#include "app/widgets/SelectablePopupMenu.h"
#include "app/widgets/myListBox.h"
#include "base/Guard.h"
#include "controls/Canvas.h"
#include "controls/FormLayout.h"
#include "controls/SearchControl.h"
#include "controls/SegmentedButton.h"
#include "db/PetStore.h"
#include "db/ValueListStore.h"
#include "dialogs/DialogFactory.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/pages/ListPageParts.h"
#include "text/strings/AnimalIdentityStrings.h"
#include "text/strings/GeneralStrings.h"

#include <QAction>
#include <QPainter>

using namespace FormAnchors;
// The list is created in the initializers, not in CreateControls with the others, because mRows is
// given a reference to it. That relies on lb_Pet being declared before mRows in the class: members
// are initialized in order of declaration, whatever the order written here.
PetListPage::PetListPage(MainWindow& window, DatabaseProvider& database, Services& services,
                         DialogFactory& dialogs, FormLayout& form, QWidget* parent)
    : QWidget(parent), lb_Pet(new myListBox(this)), mWindow(window),
      mRows(window, services, dialogs, *lb_Pet), mDatabase(database), mServices(services),
      mDialogs(dialogs) {
    setObjectName(QStringLiteral("PetListPage"));
    CreateControls(form);
    // Filled now, so that a find that shows this page without its page
    // method leaves filters that the next keystroke can use. Without a
    // readable database they hold "%" alone until the page is shown.
    try {
        fillFilters();
    } catch (const TracedError&) {
    }
}

PetListPage::~PetListPage() = default;

void PetListPage::CreateControls(FormLayout& form) {
    cv_Animal = new Canvas(this);
    cv_Animal->setObjectName(QStringLiteral("cv_Animal"));
    form.place(cv_Animal, 220, 20, 48, 48, L | T, 0, NoTabStop);

    sc_Pet = new SearchControl(this);
    sc_Pet->setObjectName(QStringLiteral("sc_Pet"));
    ListPageParts::setUpSearchField(*sc_Pet, Strings::kPet_Name());
    form.place(sc_Pet, 280, 41, 216, 22, L | T, 1);

    pm_PetGenre = new SelectablePopupMenu(this);
    pm_PetGenre->setObjectName(QStringLiteral("pm_PetGenre"));
    pm_PetGenre->setToolTip(Strings::kPet_GenreHelp());
    form.place(pm_PetGenre, 508, 42, 112, 20, L | T, 2);

    pm_PetState = new SelectablePopupMenu(this);
    pm_PetState->setObjectName(QStringLiteral("pm_PetState"));
    pm_PetState->setToolTip(Strings::kPet_StateHelp());
    form.place(pm_PetState, 632, 42, 112, 20, L | T, 3);

    sg_Pet = new SegmentedButton(this);
    sg_Pet->setObjectName(QStringLiteral("sg_Pet"));
    ListPageParts::addToolbarSegments(*sg_Pet);
    form.place(sg_Pet, 804, 40, 200, 24, T | R, 4);
    sg_Pet->SizeToFit();

    lb_Pet->setObjectName(QStringLiteral("lb_Pet"));
    lb_Pet->setInitialValue(ListPageParts::petHeadings());
    // The percentages add up to 87, so the first column, "*", is left about 13%: some 106 of the
    // 814 pixels the list is placed with. There is one width for each heading set above.
    lb_Pet->setColumnWidths(QStringLiteral("*, 12%, 23%, 11%, 12%, 14%, 15%"));
    lb_Pet->setHeadingsWhole(true);
    ListPageParts::keepChipNumbersWhole(*lb_Pet);
    form.place(lb_Pet, 209, 76, 814, 692, L | T | R | B, 5);

    Guard::connect(cv_Animal, &Canvas::Paint, this, &PetListPage::cv_Animal_Paint);
    Guard::connect(cv_Animal, &Canvas::DoubleClick, this, &PetListPage::cv_Animal_DoubleClick);
    Guard::connect(sc_Pet, &SearchControl::TextChange, this, &PetListPage::sc_Pet_TextChange);
    Guard::connect(sc_Pet, &SearchControl::MenuClick, this, &PetListPage::sc_Pet_MenuClick);
    // Open has to be connected before the ensurePolished calls at the end of this method. They
    // bring the event on, and a handler connected later would miss it and leave the search field
    // without its menu.
    Guard::connect(sc_Pet, &SearchControl::Open, this, &PetListPage::sc_Pet_Open);
    Guard::connect(sg_Pet, &SegmentedButton::Pressed, this, &PetListPage::sg_Pet_Pressed);
    Guard::connect(sg_Pet, &SegmentedButton::Open, this, &PetListPage::sg_Pet_Open);
    Guard::connect(lb_Pet, &myListBox::openRequested, this, &PetListPage::lb_Pet_DoubleClick);
    // Sorting and the row menu use hooks instead of signals because the list needs an answer back:
    // the bool, and for sorting also the key written through the reference.
    lb_Pet->setSortKeyHook(
        [this](int row, int column, double& key) { return lb_Pet_SortKey(row, column, key); });
    lb_Pet->setConstructContextualMenuHook(
        [this](QMenu* menu, int row, QPoint) { return lb_Pet_ConstructContextualMenu(menu, row); });
    lb_Pet->setContextualMenuActionHook(
        [this](QAction* item) { return lb_Pet_ContextualMenuAction(item); });
    Guard::connect(lb_Pet, &myListBox::Change, this, &PetListPage::lb_Pet_Change);
    Guard::connect(pm_PetGenre, &SelectablePopupMenu::Change, this,
                   &PetListPage::pm_PetGenre_Change);
    Guard::connect(pm_PetState, &SelectablePopupMenu::Change, this,
                   &PetListPage::pm_PetState_Change);

    // The open events now, not at the first showing: the menu and the help
    // texts are there for whoever uses the page first.
    sc_Pet->ensurePolished();
    sg_Pet->ensurePolished();
}

// A database that cannot be read ends this with a TracedError. The constructor catches it; fill()
// lets it through, and then the list is not queried either.
void PetListPage::fillFilters() {
    ListPageParts::refill(mDatabase.database(), *pm_PetGenre, Strings::kVL_PetGenre());
    ListPageParts::refill(mDatabase.database(), *pm_PetState, Strings::kVL_PetState());
}

// The filters come first because Listbox_Pet reads their texts. Their Change handlers stay quiet
// during the refill, so showing the page costs one list query and not one more for each popup.
void PetListPage::fill() {
    fillFilters();
    Listbox_Pet();
}

void PetListPage::Listbox_Pet() {
    // The placeholder is compared with the same strings that sc_Pet_Open puts into the menu, so an
    // entry added there needs its branch here. A text that matches neither branch searches by
    // name.
    const QString mode = sc_Pet->PlaceHolderText();
    PetStore::SearchField field = PetStore::SearchField::Name;
    if (mode == Strings::kPet_Transponder())
        field = PetStore::SearchField::Transponder;
    else if (mode == Strings::kPet_ID())
        field = PetStore::SearchField::PetID;
    // Each row is read straight into the list's compact rows; the list takes
    // them when the query is through, so a failing one leaves it as it was.
    lb_Pet->SetRowBlock(
        PetStore(mDatabase.database())
            .listBlock(field, sc_Pet->Text(), pm_PetGenre->Text(), pm_PetState->Text()));
}

// These rows do not depend on the search field or the popups and last until the next Listbox_Pet:
// a single keystroke in the search field replaces them with that query's result.
void PetListPage::showRows(std::vector<ListRow> rows) {
    lb_Pet->SetRows(std::move(rows));
}

void PetListPage::sc_Pet_Open() {
    sc_Pet->AddMenuItem(Strings::kPet_Name());
    sc_Pet->AddMenuItem(QStringLiteral("-"));
    sc_Pet->AddMenuItem(Strings::kPet_Transponder());
    sc_Pet->AddMenuItem(Strings::kPet_ID());
}

void PetListPage::sc_Pet_MenuClick(QAction* item, int) {
    ListPageParts::searchColumnChosen(*sc_Pet, item);
}

void PetListPage::sc_Pet_TextChange() {
    Listbox_Pet();
}

void PetListPage::pm_PetGenre_Change() {
    // A disabled popup is one that fillFilters is still refilling. Without this test the list
    // would be queried with a filter that is only half set up.
    if (pm_PetGenre->isEnabled())
        Listbox_Pet();
}

void PetListPage::pm_PetState_Change() {
    if (pm_PetState->isEnabled())
        Listbox_Pet();
}

void PetListPage::sg_Pet_Open() {
    ListPageParts::toolbarOpen(*sg_Pet);
}

void PetListPage::sg_Pet_Pressed(int index) {
    // The cases follow the order of the toolbar's segments, New, Print and Filter, so moving a
    // segment means renumbering them.
    switch (index) {
    case 0:
        mWindow.Pet_New();
        break;
    case 1:
        mDialogs.printList(*lb_Pet);
        break;
    case 2: {
        const ListQuery query = mDialogs.petFilter(this);
        if (query.isEmpty())
            return; // cancelled: the list stays as it was
        showRows(ListRows::pets(PetStore(mDatabase.database()).rows(query)));
        break;
    }
    default:
        break;
    }
}

void PetListPage::cv_Animal_Paint(QPainter& g) {
    g.drawPixmap(cv_Animal->rect(), Pictures::AnimalImage());
}

void PetListPage::cv_Animal_DoubleClick(int, int) {
    mDialogs.about();
}

void PetListPage::lb_Pet_DoubleClick() {
    mRows.open();
}

void PetListPage::lb_Pet_Change() {
    // PetPage::DoPanel_Pet reads this GUID to know which animal to load, and PetPage::step
    // compares it with the row's tag before it moves on.
    mWindow.mCurrentPetGUID = ListPageParts::chosenRow(*lb_Pet, mWindow.mRowIndex);
}

bool PetListPage::lb_Pet_SortKey(int row, int column, double& key) const {
    return mRows.sortKey(row, column, key);
}

bool PetListPage::lb_Pet_ConstructContextualMenu(QMenu* menu, int row) {
    return mRows.constructContextualMenu(menu, row);
}

bool PetListPage::lb_Pet_ContextualMenuAction(QAction* item) {
    return mRows.contextualMenuAction(item);
}
