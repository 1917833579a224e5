/*
 * Shows the vaccinations and the medications side by side, each list with a print button below it.
 * Loading, opening and sorting are passed on to one helper object per list, which works on the
 * list widget it was given at construction. The vaccinations print from the list on screen, while
 * the medications print from a fresh query chosen in a menu. That menu and the handling of its
 * choice both go through the same table of schedules, with the item's text as the link between
 * them.
 */
#include "mainwindow/pages/MedicPage.h"

#include "app/AppCore.h"
#include "app/widgets/Pictures.h"
#include "app/widgets/myListBox.h"
#include "base/Guard.h"
#include "base/Services.h"
#include "controls/FormLayout.h"
#include "controls/PictureButton.h"
#include "controls/RecordPageParts.h"
#include "db/ReminderStore.h"
#include "mainwindow/pages/ListPageParts.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/ListsStrings.h"
#include "text/strings/MedicationStrings.h"
#include "text/strings/PrintStrings.h"
#include "text/strings/SuppliedStrings.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

using namespace FormAnchors;
using Period = MedicalStore::Period;
using Report = ReportPrinter::Kind;

namespace {

// Makes a list as a child of the page, which thereby owns it. The headings and the widths must
// agree in number and order, as both go by column position.
myListBox* list(QWidget* page, const char* name, MedicalList::Kind kind, const char* widths) {
    auto* box = new myListBox(page);
    box->setObjectName(QString::fromLatin1(name));
    box->setInitialValue(MedicalList::headings(kind));
    box->setColumnWidths(QString::fromLatin1(widths));
    box->setHeadingsWhole(true);
    return box;
}

PictureButton* printButton(QWidget* page, const char* name) {
    auto* button = new PictureButton(page);
    button->setObjectName(QString::fromLatin1(name));
    button->SetIcon(Pictures::PrinterIcon());
    button->setToolTip(Strings::kPrintHelp());
    return button;
}

} // namespace

// C++ initialises members in the order the class declares them, not in the order written here.
// Both list pointers must therefore be declared before mVaccinations and mMedications, which
// dereference them at once.
MedicPage::MedicPage(MainWindow&, DatabaseProvider& database, Services& services,
                     DialogFactory& dialogs, ReportPrinter& printer, FormLayout& form,
                     QWidget* parent)
    : QWidget(parent),
      lb_VaccPanel(list(this, "lb_VaccPanel", MedicalList::Kind::Vaccinations, "35%, *, 70")),
      lb_MedicPanel(list(this, "lb_MedicPanel", MedicalList::Kind::Medications, "105, 100, *")),
      mVaccinations(database, services, dialogs, *lb_VaccPanel, MedicalList::Kind::Vaccinations),
      mMedications(database, services, dialogs, *lb_MedicPanel, MedicalList::Kind::Medications),
      mDatabase(database), mServices(services), mDialogs(dialogs), mPrinter(printer) {
    setObjectName(QStringLiteral("MedicPage"));
    CreateControls(form);
}

MedicPage::~MedicPage() = default;

void MedicPage::CreateControls(FormLayout& form) {
    lbl_Vacccination = RecordPageParts::title(this, "lbl_Vacccination", Strings::kVaccination());
    form.place(lbl_Vacccination, 228, 22, 160, 20, L | T, 0, NoTabStop);
    // Column 2 is the last of the three, set to 70 in the constructor; the minimum is measured
    // from the font and can ask for more.
    ListPageParts::keepDaysWhole(*lb_VaccPanel, 2);
    form.place(lb_VaccPanel, 209, 54, 369, 672, L | T | B, 1);
    pb_VaccPrint = printButton(this, "pb_VaccPrint");
    form.place(pb_VaccPrint, 209, 728, 32, 20, L | B, 2);

    lbl_Medication = RecordPageParts::title(this, "lbl_Medication", Strings::kMedication());
    form.place(lbl_Medication, 600, 22, 160, 20, L | T, 3, NoTabStop);
    // Anchored right as well as left, unlike the vaccinations list, so this one takes up the extra
    // width of a wider page. The vaccinations list ends at 209 + 369 = 578, which leaves a gap of
    // 12 before 590.
    form.place(lb_MedicPanel, 590, 54, 434, 672, L | T | R | B, 4);
    pb_MedicPrint = printButton(this, "pb_MedicPrint");
    pb_MedicPrint->SetHasMenu(true);
    form.place(pb_MedicPrint, 590, 728, 42, 20, L | B, 5);

    Guard::connect(lb_VaccPanel, &myListBox::openRequested, this,
                   &MedicPage::lb_VaccPanel_DoubleClick);
    // The hook returns a key through `key` and answers whether it did. The medications list gets
    // no such hook here.
    lb_VaccPanel->setSortKeyHook([this](int row, int column, double& key) {
        return lb_VaccPanel_SortKey(row, column, key);
    });
    Guard::connect(lb_MedicPanel, &myListBox::openRequested, this,
                   &MedicPage::lb_MedicPanel_DoubleClick);
    Guard::connect(pb_VaccPrint, &PictureButton::Action, this, &MedicPage::pb_VaccPrint_Action);
    // Connected before the ensurePolished() at the end, so that a menu asked for at that point
    // already finds its handler.
    Guard::connect(pb_MedicPrint, &PictureButton::Open, this, &MedicPage::pb_MedicPrint_Open);
    Guard::connect(pb_MedicPrint, &PictureButton::MenuAction, this,
                   &MedicPage::pb_MedicPrint_MenuAction);

    // The menu now, not at the first showing of the page.
    pb_MedicPrint->ensurePolished();
}

// ---------------------------------------------------------------- the lists

void MedicPage::fill() {
    Listbox_VaccPanel();
    Listbox_MedicPanel();
}

void MedicPage::Listbox_VaccPanel() {
    mVaccinations.load();
}

void MedicPage::Listbox_MedicPanel() {
    mMedications.load();
}

void MedicPage::lb_VaccPanel_DoubleClick() {
    mVaccinations.open();
}

bool MedicPage::lb_VaccPanel_SortKey(int row, int column, double& key) const {
    return mVaccinations.sortKey(row, column, key);
}

void MedicPage::lb_MedicPanel_DoubleClick() {
    mMedications.open();
}

// ---------------------------------------------------------------- printing

const QList<MedicPage::Schedule>& MedicPage::schedules() {
    // The week's list of all animals is the one printed on the week's layout.
    static const QList<Schedule> entries = {
        {Period::Today, nullptr, Report::MedicTodayReport},
        {Period::Today, Strings::kDog, Report::MedicTodayReport},
        {Period::Today, Strings::kCat, Report::MedicTodayReport},
        {Period::Today, Strings::kBird, Report::MedicTodayReport},
        {Period::Today, Strings::kRodant, Report::MedicTodayReport},
        {Period::Today, Strings::kReptile, Report::MedicTodayReport},
        {Period::Week, nullptr, Report::MedicWeekReport},
        {Period::Week, Strings::kDog, Report::MedicTodayReport},
        {Period::Week, Strings::kCat, Report::MedicTodayReport},
        {Period::Week, Strings::kBird, Report::MedicTodayReport},
        {Period::Week, Strings::kRodant, Report::MedicTodayReport},
        {Period::Week, Strings::kReptile, Report::MedicTodayReport},
    };
    // Built on the first call and kept, so the reference stays valid. Within each period the entry
    // without a kind must come first, because the menu puts its separator after the first entry it
    // meets.
    return entries;
}

// The text is the menu label and also the key by which pb_MedicPrint_MenuAction() finds the
// schedule again, so no two entries may give the same one. An entry without a kind stands for all
// animals: {Week, nullptr} gives the week's word, a blank and the word for complete.
QString MedicPage::scheduleText(const Schedule& schedule) {
    const QString period = schedule.period == Period::Today ? Strings::kToday() : Strings::kWeek();
    const QString kind = schedule.kind ? schedule.kind({}) : Strings::kComplete();
    return period + QLatin1Char(' ') + kind;
}

void MedicPage::pb_MedicPrint_Open() {
    QMenu* root = pb_MedicPrint->Menu();
    // Emptied first, as every opening adds both submenus anew. mScheduleItems holds pointers to
    // the actions of the previous build and is emptied along with it.
    root->clear();
    mScheduleItems.clear();
    const auto submenu = [&](Period period, const QString& title) {
        QMenu* menu = root->addMenu(title);
        bool first = true;
        for (const Schedule& schedule : schedules()) {
            // For the week, the six entries of today are passed over; the seventh comes first,
            // followed by the separator and then the five kinds.
            if (schedule.period != period)
                continue;
            mScheduleItems.append({menu->addAction(scheduleText(schedule)), schedule.report});
            if (first)
                menu->addSeparator(); // between Complete and the kinds
            first = false;
        }
    };
    submenu(Period::Today, Strings::kPrint_MedicToday());
    root->addSeparator();
    submenu(Period::Week, Strings::kPrint_MedicWeek());
}

void MedicPage::pb_VaccPrint_Action() {
    // Goes by the rows in the list on screen, so what was last loaded decides what is printed.
    if (lb_VaccPanel->RowCount() == 0) {
        ReportPrinter::nothingToPrint(mServices);
        return;
    }
    mPrinter.printList(*lb_VaccPanel);
}

// Looks up the schedule whose text equals the item's, queries the store for it and prints the
// rows. The week's entry for cats, for example, asks for Period::Week with the word for cats and
// prints on MedicTodayReport, as its table entry says. A text that matches no entry does nothing.
void MedicPage::pb_MedicPrint_MenuAction(QAction* item) {
    if (!item)
        return;
    const QString text = item->text();
    for (const Schedule& schedule : schedules()) {
        if (scheduleText(schedule) != text)
            continue;
        // The day comes from the services' clock when the item is chosen, not when the menu was
        // built, so a menu left open past midnight still prints for the new day.
        const QDate today = ReminderStore::localDay(mServices.now());
        // An empty kind stands for all animals; otherwise the store gets the same word the menu
        // shows.
        const RowSet rows =
            MedicalStore(mDatabase.database())
                .schedule(schedule.period, schedule.kind ? schedule.kind({}) : QString(), today);
        if (rows.isEmpty())
            ReportPrinter::nothingToPrint(mServices);
        else
            mPrinter.printRows(schedule.report, rows);
        return;
    }
}
