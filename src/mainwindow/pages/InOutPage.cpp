/*
 * Shows the intakes and rehomings of a chosen year on two tabs, each with a year popup, a print
 * button and a list. fill() rebuilds both popups from the current year and loads both lists. After
 * that, a new year reloads its own list and a change of tab reloads the list of the tab now shown.
 * The popup's text is the year handed to the store, for the list and for printing alike. Printing
 * queries the store again instead of reading the list box, and actions on rows go to one helper
 * for each list.
 */
#include "mainwindow/pages/InOutPage.h"

#include "app/AppCore.h"
#include "app/widgets/SelectablePopupMenu.h"
#include "app/widgets/myListBox.h"
#include "base/Guard.h"
#include "base/Services.h"
#include "controls/FormLayout.h"
#include "db/ReminderStore.h"
#include "dialogs/ReportPrinter.h"
#include "mainwindow/pages/ListPageParts.h"
#include "text/strings/AnimalIdentityStrings.h"
#include "text/strings/DiaryStrings.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/PagesStrings.h"
#include "text/strings/PeopleStrings.h"
#include "text/strings/SuppliedStrings.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

using namespace FormAnchors;
using YearList = MedicalStore::YearList;

namespace {

// The box gets no parent because the tabs do not exist yet when the constructor's initialisers
// run. CreateControls hands it to its tab, which owns it from then on. Headings and widths must
// have the same number of entries, six each for both lists.
myListBox* list(const char* name, const QStringList& headings, const char* widths) {
    auto* box = new myListBox;
    box->setObjectName(QString::fromLatin1(name));
    box->setInitialValue(headings.join(QLatin1Char('\t')));
    box->setColumnWidths(QString::fromLatin1(widths));
    box->setHeadingsWhole(true);
    return box;
}

QLabel* label(QWidget* tab, const char* name) {
    auto* label = new QLabel(Strings::kSelect(), tab);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

SelectablePopupMenu* yearPopup(QWidget* tab, const char* name) {
    auto* popup = new SelectablePopupMenu(tab);
    popup->setObjectName(QString::fromLatin1(name));
    popup->setToolTip(Strings::kSelect_Year());
    return popup;
}

QPushButton* printButton(QWidget* tab, const char* name) {
    auto* button = new QPushButton(Strings::kPrint(), tab);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(Strings::kPrintHelp());
    // Keeps Return from pressing this button on behalf of another control.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// The lists are created before the row helpers, which bind to them by reference. Initialisation
// follows the order of declaration, so the class has to declare them in this order too. The
// helpers differ in their list and in the menu they are told to offer.
InOutPage::InOutPage(MainWindow& window, DatabaseProvider& database, Services& services,
                     DialogFactory& dialogs, ReportPrinter& printer, FormLayout& form,
                     QWidget* parent)
    : QWidget(parent),
      lb_IOIntake(list("lb_IOIntake",
                       {Strings::kDate(), Strings::kKind(), Strings::kPet_Name(),
                        Strings::kPet_Genre(), Strings::kPet_Transponder(), Strings::kPet_ID()},
                       "70, 180, *, 100, 150, 130")),
      lb_IORehome(list("lb_IORehome",
                       {Strings::kDate(), Strings::kPet_Name(), Strings::kPet_Genre(),
                        Strings::kPet_Breed(), Strings::kPet_Transponder(), Strings::kPet_ID()},
                       "70, *, 100, 180, 150, 130")),
      mIntakeRows(window, services, dialogs, *lb_IOIntake, PetRowActions::Menu::Intake),
      mRehomeRows(window, services, dialogs, *lb_IORehome, PetRowActions::Menu::Rehome),
      mDatabase(database), mServices(services), mDialogs(dialogs), mPrinter(printer) {
    setObjectName(QStringLiteral("InOutPage"));
    CreateControls(form);
}

InOutPage::~InOutPage() = default;

void InOutPage::CreateControls(FormLayout& form) {
    tp_InOut = new QTabWidget(this);
    tp_InOut->setObjectName(QStringLiteral("tp_InOut"));
    auto* intakes = new QWidget;
    intakes->setObjectName(QStringLiteral("tp_InOut_Tab0"));
    auto* rehomes = new QWidget;
    rehomes->setObjectName(QStringLiteral("tp_InOut_Tab1"));
    tp_InOut->addTab(intakes, Strings::kInOut_Tab0());
    tp_InOut->addTab(rehomes, Strings::kInOut_Tab1());
    tp_InOut->setCurrentIndex(0);
    form.place(tp_InOut, 208, 12, 816, 756, L | T | R | B, 0);

    // Tab 0: the controls stand at window coordinates, as on the tab.
    IOSelectIntakeLabel = label(intakes, "IOSelectIntakeLabel");
    form.place(IOSelectIntakeLabel, 227, 50, 100, 20, L | T, 0, NoTabStop);
    pm_IOYearIntake = yearPopup(intakes, "pm_IOYearIntake");
    form.place(pm_IOYearIntake, 339, 50, 80, 20, L | T, 1);
    pb_IOPrintIntake = printButton(intakes, "pb_IOPrintIntake");
    form.place(pb_IOPrintIntake, 924, 50, 80, 20, T | R, 2);
    // The list was created without a parent; from here on the tab owns it.
    lb_IOIntake->setParent(intakes);
    // Columns count from 0 in the order of the headings. In both lists 0 is the date and 4 the
    // transponder, so moving a heading means changing these numbers, and for the date dayKey() as
    // well.
    ListPageParts::keepDaysWhole(*lb_IOIntake, 0);
    ListPageParts::keepChipNumbersWhole(*lb_IOIntake, 4);
    form.place(lb_IOIntake, 209, 76, 814, 676, L | T | R | B, 3);

    // Tab 1.
    lbl_IORehome = label(rehomes, "lbl_IORehome");
    form.place(lbl_IORehome, 227, 50, 100, 20, L | T, 0, NoTabStop);
    pm_IOYearRehome = yearPopup(rehomes, "pm_IOYearRehome");
    form.place(pm_IOYearRehome, 339, 50, 80, 20, L | T, 1);
    pb_IOPrintRehome = printButton(rehomes, "pb_IOPrintRehome");
    form.place(pb_IOPrintRehome, 924, 50, 80, 20, T | R, 2);
    lb_IORehome->setParent(rehomes);
    ListPageParts::keepDaysWhole(*lb_IORehome, 0);
    ListPageParts::keepChipNumbersWhole(*lb_IORehome, 4);
    form.place(lb_IORehome, 209, 76, 814, 676, L | T | R | B, 3);

    // Must stay below the creation of the tabs and popups. QTabWidget already emits currentChanged
    // when the first tab is added, and the handler would then read a year popup that does not
    // exist yet.
    Guard::connect(tp_InOut, &QTabWidget::currentChanged, this, &InOutPage::tp_InOut_Change);
    Guard::connect(pm_IOYearIntake, &SelectablePopupMenu::Change, this,
                   &InOutPage::pm_IOYearIntake_Change);
    Guard::connect(pm_IOYearRehome, &SelectablePopupMenu::Change, this,
                   &InOutPage::pm_IOYearRehome_Change);
    Guard::connect(pb_IOPrintIntake, &QPushButton::clicked, this,
                   &InOutPage::pb_IOPrintIntake_Action);
    Guard::connect(pb_IOPrintRehome, &QPushButton::clicked, this,
                   &InOutPage::pb_IOPrintRehome_Action);

    Guard::connect(lb_IOIntake, &myListBox::openRequested, this,
                   &InOutPage::lb_IOIntake_DoubleClick);
    lb_IOIntake->setSortKeyHook(
        [this](int row, int column, double& key) { return lb_IOIntake_SortKey(row, column, key); });
    lb_IOIntake->setConstructContextualMenuHook([this](QMenu* menu, int row, QPoint) {
        return lb_IOIntake_ConstructContextualMenu(menu, row);
    });
    lb_IOIntake->setContextualMenuActionHook(
        [this](QAction* item) { return lb_IOIntake_ContextualMenuAction(item); });

    Guard::connect(lb_IORehome, &myListBox::openRequested, this,
                   &InOutPage::lb_IORehome_DoubleClick);
    lb_IORehome->setSortKeyHook(
        [this](int row, int column, double& key) { return lb_IORehome_SortKey(row, column, key); });
    lb_IORehome->setConstructContextualMenuHook([this](QMenu* menu, int row, QPoint) {
        return lb_IORehome_ConstructContextualMenu(menu, row);
    });
    lb_IORehome->setContextualMenuActionHook(
        [this](QAction* item) { return lb_IORehome_ContextualMenuAction(item); });
}

// ---------------------------------------------------------------- showing and filling

void InOutPage::fill() {
    // Enables the popups again when the block is left, also through an exception. Otherwise they
    // would stay disabled, out of the user's reach and ignored by their change handlers.
    struct Enable {
        SelectablePopupMenu* popups[2];
        ~Enable() {
            for (SelectablePopupMenu* popup : popups)
                popup->setEnabled(true);
        }
    };
    // The year is that of the clock service's local day, so around New Year the local date decides
    // which year comes first.
    const int year = ReminderStore::localDay(mServices.now()).year();
    {
        // Disabled while they are refilled: their change handlers load nothing.
        const Enable again{{pm_IOYearIntake, pm_IOYearRehome}};
        for (SelectablePopupMenu* popup : again.popups) {
            popup->setEnabled(false);
            popup->DeleteAllRows();
            // Counts back from the current year: for 2024 the rows are 2024, 2023 and so on down
            // to 2024 - kYears + 1. Years are padded to four digits.
            for (int back = 0; back < kYears; ++back)
                popup->AddRow(QStringLiteral("%1").arg(year - back, 4, 10, QLatin1Char('0')));
            // Row 0 is the current year; a year chosen before the refill is not kept.
            popup->setListIndex(0);
        }
    }
    // Each list once, for the current year, whichever tab is shown.
    Listbox_IOIntake();
    Listbox_IORehome();
}

// The year goes to the store as the popup's text, such as "2024", so the popup has to be filled
// before the first load. Listbox_IORehome does the same with its own popup.
void InOutPage::Listbox_IOIntake() {
    lb_IOIntake->SetRows(ListRows::intakes(
        MedicalStore(mDatabase.database()).year(YearList::Intake, pm_IOYearIntake->Text())));
}

void InOutPage::Listbox_IORehome() {
    lb_IORehome->SetRows(ListRows::rehomes(
        MedicalStore(mDatabase.database()).year(YearList::Rehome, pm_IOYearRehome->Text())));
}

// Reloads only the list of the tab in front; the other one is read again when its tab is chosen.
// With no current tab the index is -1 and nothing is loaded.
void InOutPage::Load_IOPanel() {
    switch (tp_InOut->currentIndex()) {
    case 0:
        Listbox_IOIntake();
        break;
    case 1:
        Listbox_IORehome();
        break;
    default:
        break;
    }
}

void InOutPage::tp_InOut_Change() {
    Load_IOPanel();
}

// fill() empties and refills the popup while it is disabled and loads the list itself afterwards.
// Without this test those changes could start queries with a half-filled popup.
void InOutPage::pm_IOYearIntake_Change() {
    if (pm_IOYearIntake->isEnabled())
        Listbox_IOIntake();
}

void InOutPage::pm_IOYearRehome_Change() {
    if (pm_IOYearRehome->isEnabled())
        Listbox_IORehome();
}

// ---------------------------------------------------------------- printing

void InOutPage::print(YearList which, const SelectablePopupMenu& year) {
    // Read from the database at the moment of printing, so the report does not depend on how the
    // list box is sorted or what is selected in it.
    const RowSet rows = MedicalStore(mDatabase.database()).yearRows(which, year.Text());
    // A year without entries gives a message and no report.
    if (rows.isEmpty()) {
        ReportPrinter::nothingToPrint(mServices);
        return;
    }
    // The same value selects the query and the kind of report, which keeps the two in step. A
    // value other than Intake is printed as a rehoming report.
    mPrinter.printRows(which == YearList::Intake ? ReportPrinter::Kind::IntakeReport
                                                 : ReportPrinter::Kind::RehomeReport,
                       rows);
}

void InOutPage::pb_IOPrintIntake_Action() {
    print(YearList::Intake, *pm_IOYearIntake);
}

void InOutPage::pb_IOPrintRehome_Action() {
    print(YearList::Rehome, *pm_IOYearRehome);
}

// ---------------------------------------------------------------- the lists' rows

bool InOutPage::dayKey(const myListBox& list, int row, int column, double& key) {
    // Other columns leave the key untouched and return false. Dates need the number from the cell
    // tag, since as text "02.01.2024" would come before "03.01.2023".
    if (column != 0)
        return false;
    key = list.CellTag(row, 0).toDouble(); // no number: 0
    return true;
}

bool InOutPage::lb_IOIntake_SortKey(int row, int column, double& key) const {
    return dayKey(*lb_IOIntake, row, column, key);
}

// Which entries the menu gets depends on the Menu value given to the helper in the constructor,
// Intake here and Rehome for the other list.
bool InOutPage::lb_IOIntake_ConstructContextualMenu(QMenu* menu, int row) {
    return mIntakeRows.constructContextualMenu(menu, row);
}

bool InOutPage::lb_IOIntake_ContextualMenuAction(QAction* item) {
    return mIntakeRows.contextualMenuAction(item);
}

// The helper reads the selected row from the list box it was bound to, so no row is passed; the
// rehoming list works the same way.
void InOutPage::lb_IOIntake_DoubleClick() {
    mIntakeRows.open();
}

bool InOutPage::lb_IORehome_SortKey(int row, int column, double& key) const {
    return dayKey(*lb_IORehome, row, column, key);
}

bool InOutPage::lb_IORehome_ConstructContextualMenu(QMenu* menu, int row) {
    return mRehomeRows.constructContextualMenu(menu, row);
}

bool InOutPage::lb_IORehome_ContextualMenuAction(QAction* item) {
    return mRehomeRows.contextualMenuAction(item);
}

void InOutPage::lb_IORehome_DoubleClick() {
    mRehomeRows.open();
}
