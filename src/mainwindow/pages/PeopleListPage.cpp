/*
 * Turns the search text, the chosen search field and the state filter into one PeopleStore query
 * and shows its rows in lb_People. CreateControls builds the widgets and wires their signals to
 * the handlers here, which mostly pass on to Listbox_People, the main window, the dialogs or
 * mRows. No member holds what is searched: Listbox_People reads it back from the search field's
 * placeholder. Rows from the filter dialog, or handed in through showRows, replace the list's rows
 * without touching the search controls. A change of the selection stores the chosen person's GUID
 * in the main window, where the person page reads it.
 */
#include "mainwindow/pages/PeopleListPage.h"

#include "app/AppCore.h"
#include "app/widgets/Pictures.h"
#include "app/widgets/SelectablePopupMenu.h"
#include "app/widgets/myListBox.h"
#include "base/Guard.h"
#include "controls/Canvas.h"
#include "controls/FormLayout.h"
#include "controls/SearchControl.h"
#include "controls/SegmentedButton.h"
#include "db/PeopleStore.h"
#include "dialogs/DialogFactory.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/pages/ListPageParts.h"
#include "text/strings/AnimalIdentityStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/PeopleStrings.h"

#include <QAction>
#include <QPainter>

using namespace FormAnchors;
// lb_People is made in the initializer list because mRows takes a reference to it, and members are
// initialised in the order of their declaration, lb_People before mRows. For the same reason mRows
// gets the constructor's parameters: mDatabase, mServices and mDialogs are declared after it and
// not bound yet. The callback gives the row actions a way to reload the list.
PeopleListPage::PeopleListPage(MainWindow& window, DatabaseProvider& database, Services& services,
                               DialogFactory& dialogs, FormLayout& form, QWidget* parent)
    : QWidget(parent), lb_People(new myListBox(this)), mWindow(window),
      mRows(
          window, database, services, dialogs, *lb_People, [this] { Listbox_People(); }, false),
      mDatabase(database), mServices(services), mDialogs(dialogs) {
    setObjectName(QStringLiteral("PeopleListPage"));
    // Must come before the refill below, since pm_ppl_State is null until this has run.
    CreateControls(form);
    // Filled now, so that a find that shows this page without its page
    // method leaves a filter that the next keystroke can use.
    try {
        // A database error here is swallowed and the page is built all the same; fill() refills
        // the filter again when the page is loaded.
        ListPageParts::refill(mDatabase.database(), *pm_ppl_State, Strings::kVL_PeopleState());
    } catch (const TracedError&) {
    }
}

PeopleListPage::~PeopleListPage() = default;

void PeopleListPage::CreateControls(FormLayout& form) {
    cv_People = new Canvas(this);
    cv_People->setObjectName(QStringLiteral("cv_People"));
    form.place(cv_People, 220, 20, 48, 48, L | T, 2, NoTabStop);

    sc_People = new SearchControl(this);
    sc_People->setObjectName(QStringLiteral("sc_People"));
    // The search starts with the name. Listbox_People compares the placeholder with this same
    // string.
    ListPageParts::setUpSearchField(*sc_People, Strings::kPeople_Name());
    form.place(sc_People, 280, 41, 216, 22, L | T, 3);

    pm_ppl_State = new SelectablePopupMenu(this);
    pm_ppl_State->setObjectName(QStringLiteral("pm_ppl_State"));
    pm_ppl_State->setToolTip(Strings::kPeople_StatusHelp());
    pm_ppl_State->setInitialValue(Strings::kVL_PeopleState());
    pm_ppl_State->setListIndex(0);
    form.place(pm_ppl_State, 508, 42, 120, 20, L | T, 4);

    sg_People = new SegmentedButton(this);
    sg_People->setObjectName(QStringLiteral("sg_People"));
    ListPageParts::addToolbarSegments(*sg_People);
    form.place(sg_People, 804, 40, 200, 24, T | R, 5);
    sg_People->SizeToFit();

    lb_People->setObjectName(QStringLiteral("lb_People"));
    lb_People->setInitialValue(ListPageParts::peopleHeadings(true));
    lb_People->setColumnWidths(QStringLiteral("150,150, 38, 60, *, 150"));
    lb_People->setHeadingsWhole(true);
    // British postcodes whole, too.
    lb_People->setColumnMinimumWidth(
        3, lb_People->fontMetrics().horizontalAdvance(QStringLiteral("WC1A 1AA")) + 12);
    form.place(lb_People, 209, 76, 814, 692, L | T | R | B, 6);

    // Connected after the initial values are set, so that setInitialValue() and setListIndex(0)
    // above do not start a query while the page is still being built.
    Guard::connect(cv_People, &Canvas::Paint, this, &PeopleListPage::cv_People_Paint);
    Guard::connect(cv_People, &Canvas::DoubleClick, this, &PeopleListPage::cv_People_DoubleClick);
    Guard::connect(sc_People, &SearchControl::TextChange, this,
                   &PeopleListPage::sc_People_TextChange);
    Guard::connect(sc_People, &SearchControl::MenuClick, this,
                   &PeopleListPage::sc_People_MenuClick);
    Guard::connect(sc_People, &SearchControl::Open, this, &PeopleListPage::sc_People_Open);
    Guard::connect(sg_People, &SegmentedButton::Pressed, this, &PeopleListPage::sg_People_Pressed);
    Guard::connect(sg_People, &SegmentedButton::Open, this, &PeopleListPage::sg_People_Open);
    Guard::connect(lb_People, &myListBox::openRequested, this,
                   &PeopleListPage::lb_People_DoubleClick);
    // Hooks rather than signals, since both handlers give a bool back to the list. The position of
    // the click is not used.
    lb_People->setConstructContextualMenuHook([this](QMenu* menu, int row, QPoint) {
        return lb_People_ConstructContextualMenu(menu, row);
    });
    lb_People->setContextualMenuActionHook(
        [this](QAction* item) { return lb_People_ContextualMenuAction(item); });
    Guard::connect(lb_People, &myListBox::Change, this, &PeopleListPage::lb_People_Change);
    Guard::connect(pm_ppl_State, &SelectablePopupMenu::Change, this,
                   &PeopleListPage::pm_ppl_State_Change);

    // Makes Qt deliver a pending polish event now instead of at the first show. It stands after
    // the connects, so that whatever a control emits while it is polished reaches the handlers
    // above.
    sc_People->ensurePolished();
    sg_People->ensurePolished();
}

void PeopleListPage::fill() {
    // Enables the search field again on every way out of fill(), also when the refill or the query
    // throws.
    struct Enable {
        SearchControl* field;
        ~Enable() { field->setEnabled(true); }
    };
    sc_People->setEnabled(false);
    const Enable again{sc_People};
    ListPageParts::refill(mDatabase.database(), *pm_ppl_State, Strings::kVL_PeopleState());
    // While the filter is disabled, pm_ppl_State_Change() ignores its changes, so the list is
    // loaded by the call below and not by the popup as well.
    pm_ppl_State->setEnabled(false);
    Listbox_People();
    pm_ppl_State->setEnabled(true);
}

// Maps the placeholder to a column of the store and queries with the text and the state. With the
// city as placeholder, "Ul" typed and "%" in the filter, it asks for the people in any state whose
// city begins with "Ul".
void PeopleListPage::Listbox_People() {
    const QString mode = sc_People->PlaceHolderText();
    PeopleStore::SearchField field;
    if (mode == Strings::kPeople_Name())
        field = PeopleStore::SearchField::Name;
    else if (mode == Strings::kPeople_City())
        field = PeopleStore::SearchField::City;
    else if (mode == Strings::kPeople_Country())
        field = PeopleStore::SearchField::Country;
    else if (mode == Strings::kPeople_eMail())
        field = PeopleStore::SearchField::EMail;
    else
        return; // no search field of this list: the rows stay
    // Read straight into the list's compact rows; the list takes them when
    // the query is through, so a failing one leaves it as it was.
    lb_People->SetRowBlock(PeopleStore(mDatabase.database())
                               .listBlock(field, sc_People->Text(), pm_ppl_State->Text()));
}

// The search text and the filter keep what they show, so the next Listbox_People() replaces these
// rows with its own result.
void PeopleListPage::showRows(std::vector<ListRow> rows) {
    lb_People->SetRows(std::move(rows));
}

// The captions must be the strings that Listbox_People() tests for, because the chosen one becomes
// the placeholder. A new entry here needs a branch there, or choosing it leaves the rows
// unchanged.
void PeopleListPage::sc_People_Open() {
    sc_People->AddMenuItem(Strings::kPeople_Name());
    sc_People->AddMenuItem(QStringLiteral("-"));
    sc_People->AddMenuItem(Strings::kPeople_City());
    sc_People->AddMenuItem(Strings::kPeople_Country());
    sc_People->AddMenuItem(Strings::kPeople_eMail());
    sc_People->setToolTip(Strings::kSearchField_Help());
}

void PeopleListPage::sc_People_MenuClick(QAction* item, int) {
    ListPageParts::searchColumnChosen(*sc_People, item);
}

// Queries at once on a text change, without a minimum length.
void PeopleListPage::sc_People_TextChange() {
    Listbox_People();
}

// A disabled popup is being handled by fill(), which loads the list itself.
void PeopleListPage::pm_ppl_State_Change() {
    if (pm_ppl_State->isEnabled())
        Listbox_People();
}

void PeopleListPage::sg_People_Open() {
    ListPageParts::toolbarOpen(*sg_People);
}

// The index is the segment's position in the toolbar: 0 is New, 1 is Print, 2 is Filter.
void PeopleListPage::sg_People_Pressed(int index) {
    switch (index) {
    case 0:
        mWindow.People_New();
        break;
    case 1:
        mDialogs.printList(*lb_People);
        break;
    case 2: {
        const ListQuery query = mDialogs.peopleFilter(this);
        if (query.isEmpty())
            return; // cancelled: the list stays as it was
        showRows(ListRows::people(PeopleStore(mDatabase.database()).rows(query), true));
        break;
    }
    default:
        break;
    }
}

void PeopleListPage::cv_People_Paint(QPainter& g) {
    // Scales the picture to the canvas, whatever the picture's own size.
    g.drawPixmap(cv_People->rect(), Pictures::PeopleImage());
}

void PeopleListPage::cv_People_DoubleClick(int, int) {
    mDialogs.about();
}

void PeopleListPage::lb_People_DoubleClick() {
    mRows.open();
}

void PeopleListPage::lb_People_Change() {
    // PeoplePage::step() later uses the GUID and mRowIndex to find the shown person's row again.
    mWindow.mCurrentPeopleGUID = ListPageParts::chosenRow(*lb_People, mWindow.mRowIndex);
}

bool PeopleListPage::lb_People_ConstructContextualMenu(QMenu* menu, int row) {
    return mRows.constructContextualMenu(menu, row);
}

bool PeopleListPage::lb_People_ContextualMenuAction(QAction* item) {
    return mRows.contextualMenuAction(item);
}
