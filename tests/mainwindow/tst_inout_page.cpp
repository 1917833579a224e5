// The intake and rehome page: showing it (twenty years from the clock's,
// the current one selected, each list filled once), a year choice and a tab
// change refilling their list only, the rows and their sort by day, the
// context menus and what their items open, opening the animal, and printing
// a year's list or saying that there is nothing to print.

#include "FakePrintDialogs.h"
#include "PageFixture.h"
#include "PdfText.h"
#include "RecordingPrints.h"

#include "app/widgets/SelectablePopupMenu.h"
#include "controls/TQSourceList.h"
#include "mainwindow/pages/ControlCentrePage.h"
#include "mainwindow/pages/InOutPage.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/MedicationStrings.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/PagesStrings.h"
#include "text/strings/PeopleStrings.h"
#include "text/strings/RemindersStrings.h"
#include "text/strings/SuppliedStrings.h"
#include "text/strings/TreatmentStrings.h"
#include "text/strings/UsersStrings.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using Report = ReportPrinter::Kind;

namespace {

// Counts the year statements run while it lives.
class YearStatements {
public:
    // The tracer captures this object's address and adds to its counters, so the object has to
    // stay where it was built until the destructor removes the tracer.
    YearStatements() {
        Database::setTracer([this](const QString& sql) {
            // The match is on the literal text of the statement. If the page's SQL wrote this
            // expression differently, even with another space, the counter would stay at 0 and the
            // tests comparing it with 1 would fail.
            if (sql.contains(QLatin1String("strftime('%Y',intake_day)")))
                ++intakes;
            if (sql.contains(QLatin1String("strftime('%Y',rehome_day)")))
                ++rehomes;
        });
    }
    // An empty function takes the place of the tracer. Without this, a later statement would write
    // to counters that no longer exist. A tracer set before this object is not brought back.
    ~YearStatements() { Database::setTracer({}); }
    // Public and writable, so that a test can set them back to 0 between two steps without
    // installing a new tracer.
    int intakes = 0;
    int rehomes = 0;
};

// Collects the entries from the top down, so comparing the result checks their order and number as
// well as their texts.
QStringList rows(const SelectablePopupMenu& popup) {
    QStringList texts;
    for (int row = 0; row < popup.RowCount(); ++row)
        texts.append(popup.List(row));
    return texts;
}

} // namespace

// Each test function, and each of its data rows, runs between its own init() and cleanup(). They
// all start from the same five animals and the same clock, and nothing one of them stores reaches
// the next.
class TestInOutPage : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PageFixture> m_fixture;
    // Null once printingOnThePrinter() has dropped it, so prints() must not be called from there
    // on.
    std::unique_ptr<RecordingPrints> m_prints;
    // Filled by addPet() with the GUIDs the database rows got. A second animal of the same name
    // would replace the first one's entry, so the names have to differ.
    QHash<QString, QString> m_guid; // by name

    Database& db() { return m_fixture->db(); }
    FakeServices& services() { return m_fixture->services; }
    RecordingDialogs& dialogs() { return m_fixture->dialogs; }
    RecordingPrints& prints() { return *m_prints; }

    // Stores a pug with the given days. Every animal gets the rehome kind "Adoption", even one
    // without a rehome day, so it is the day and not the kind that decides whether it is on the
    // rehome list. The pet ID is the name plus "-7", which the PDF test looks for.
    void addPet(const QString& name, const QString& intake, const QString& kind,
                const QString& rehome = QString()) {
        m_guid.insert(
            name,
            ListData::pet(db(), {{QStringLiteral("name"), name},
                                 {QStringLiteral("genre"), QStringLiteral("Dog")},
                                 {QStringLiteral("breed"), QStringLiteral("Pug")},
                                 {QStringLiteral("petID"), name + "-7"},
                                 {QStringLiteral("transponder"), QStringLiteral("276098100000001")},
                                 {QStringLiteral("intake_day"), intake},
                                 {QStringLiteral("intake_kind"), kind},
                                 {QStringLiteral("rehome_day"), rehome},
                                 {QStringLiteral("rehome_kind"), QStringLiteral("Adoption")}}));
    }
    // Formats with the default locale, so the expected texts follow the machine's settings. A day
    // that is not in the calendar gives an empty string, which is why the row for "2025-02-30" is
    // compared with the stored text instead.
    static QString shortDate(const QString& day) {
        return QLocale().toString(QDate::fromString(day, Qt::ISODate), QLocale::ShortFormat);
    }

private Q_SLOTS:
    void init() {
        m_fixture = std::make_unique<PageFixture>();
        m_prints = std::make_unique<RecordingPrints>();
        // Fixes the current year at 2025, and the time an hour after the reminder that theItems()
        // stores for 07:00.
        services().fixedNow = QDateTime(QDate(2025, 6, 30), QTime(8, 0));
        m_guid.clear();
        // On the 2025 intake list only, as it has no rehome day.
        addPet(QStringLiteral("Rex"), QStringLiteral("2025-01-02"), QStringLiteral("Found"));
        // On both lists for 2025. The missing intake kind gives the reminder's reference text an
        // empty first part.
        addPet(QStringLiteral("Mia"), QStringLiteral("2025-02-10"), QString(),
               QStringLiteral("2025-06-01"));
        // February 30 passes SQLite's date functions, which accept days up to 31 in any month, so
        // the year is still found as 2025. QDate refuses it, so the list has to show a day it
        // cannot read.
        addPet(QStringLiteral("Odd"), QStringLiteral("2025-02-30"), QStringLiteral("Found"));
        // Its two days lie in different years: the intake list has it for 2024, the rehome list
        // for 2025.
        addPet(QStringLiteral("Old"), QStringLiteral("2024-05-05"), QStringLiteral("Handed in"),
               QStringLiteral("2025-02-01"));
        // Without an intake day it belongs to no year, so it must be missing from the lists and
        // the printouts.
        addPet(QStringLiteral("None"), QString(), QStringLiteral("Found"));
    }
    // Takes things down in the reverse order of init(). Resetting a pointer that a test has
    // already emptied does nothing.
    void cleanup() {
        m_prints.reset();
        m_fixture.reset();
    }

    // Twenty years from the clock's, the current one selected in both popups
    // and both lists filled once for it, whichever tab is shown; the tab
    // stays, a year chosen before is forgotten.
    void showingThePage() {
        MainWindow window{app()->windowServices()};
        InOutPage* page = window.inOut();
        // Chosen before the counting starts, so the refill that a tab change causes is not counted
        // below.
        page->tp_InOut->setCurrentIndex(1);
        YearStatements statements;
        window.DoPanel_InOut();
        QCOMPARE(window.currentPage(), int(MainWindow::PageInOut));
        QCOMPARE(window.NavigationList->selectedItem(),
                 window.navigationItem(MainWindow::PageInOut));
        // Filling a popup and selecting its year must not each start a refill: one statement per
        // list is all that is allowed.
        QCOMPARE(statements.intakes, 1);
        QCOMPARE(statements.rehomes, 1);
        QStringList years;
        // Runs from 2025 down to 2006, which makes twenty entries with the newest on top.
        for (int year = 2025; year > 2005; --year)
            years.append(QString::number(year));
        for (const char* name : {"pm_IOYearIntake", "pm_IOYearRehome"}) {
            auto* popup = control<SelectablePopupMenu>(window, name);
            QCOMPARE(rows(*popup), years);
            QCOMPARE(popup->Text(), QStringLiteral("2025"));
            QVERIFY(popup->isEnabled());
            QCOMPARE(popup->toolTip(), Strings::kSelect_Year());
        }
        QCOMPARE(page->tp_InOut->currentIndex(), 1);
        QCOMPARE(page->tp_InOut->tabText(0), Strings::kInOut_Tab0());
        QCOMPARE(page->tp_InOut->tabText(1), Strings::kInOut_Tab1());
        QCOMPARE(control<QLabel>(window, "IOSelectIntakeLabel")->text(), Strings::kSelect());
        QCOMPARE(control<QLabel>(window, "lbl_IORehome")->text(), Strings::kSelect());
        QCOMPARE(control<QPushButton>(window, "pb_IOPrintIntake")->text(), Strings::kPrint());
        myListBox* intakes = control<myListBox>(window, "lb_IOIntake");
        myListBox* rehomes = control<myListBox>(window, "lb_IORehome");
        // Newest first, going by the stored days: 2025-02-30, 2025-02-10, 2025-01-02. Old came in
        // 2024 and None has no day, so both are absent.
        QCOMPARE(column(*intakes, 2), (QStringList{"Odd", "Mia", "Rex"}));
        // The name is in column 1 here but in column 2 of the intake list, where column 1 holds
        // the kind.
        QCOMPARE(column(*rehomes, 1), (QStringList{"Mia", "Old"}));
        QCOMPARE(intakes->ListIndex(), -1);

        // A year choice refills its own list only.
        statements.intakes = statements.rehomes = 0;
        // Index 1 is 2024, the year in which only Old came in.
        control<SelectablePopupMenu>(window, "pm_IOYearIntake")->setListIndex(1);
        QCOMPARE(statements.intakes, 1);
        QCOMPARE(statements.rehomes, 0);
        QCOMPARE(column(*intakes, 2), QStringList{"Old"});
        // Index 6 is 2025 - 6 = 2019, a year without rehomings, so the list must end up empty and
        // not keep its earlier rows.
        control<SelectablePopupMenu>(window, "pm_IOYearRehome")->setListIndex(6);
        QCOMPARE(statements.rehomes, 1);
        QCOMPARE(statements.intakes, 1);
        QCOMPARE(rehomes->RowCount(), 0);

        // Showing it again brings back the current year.
        window.DoPanel_InOut();
        QCOMPARE(control<SelectablePopupMenu>(window, "pm_IOYearIntake")->Text(),
                 QStringLiteral("2025"));
        QCOMPARE(column(*intakes, 2), (QStringList{"Odd", "Mia", "Rex"}));
        QCOMPARE(rehomes->RowCount(), 2);

        // Another year on the clock, other years in the popups.
        services().fixedNow = QDateTime(QDate(2031, 1, 1), QTime(0, 5));
        window.DoPanel_InOut();
        auto* popup = control<SelectablePopupMenu>(window, "pm_IOYearRehome");
        QCOMPARE(popup->List(0), QStringLiteral("2031"));
        // The last of the twenty entries: 2031 - 19 = 2012.
        QCOMPARE(popup->List(InOutPage::kYears - 1), QStringLiteral("2012"));
        // The rows of 2025 are gone, as nobody came in during 2031.
        QCOMPARE(intakes->RowCount(), 0);
    }

    // Showing a tab refills its list, and only that one.
    void aTabRefillsItsList() {
        MainWindow window{app()->windowServices()};
        window.DoPanel_InOut();
        InOutPage* page = window.inOut();
        // Added after both lists were filled, so a list shows this animal only if it has been read
        // again.
        addPet(QStringLiteral("Late"), QStringLiteral("2025-06-29"), QStringLiteral("Found"),
               QStringLiteral("2025-06-30"));
        YearStatements statements;
        page->tp_InOut->setCurrentIndex(1);
        QCOMPARE(statements.rehomes, 1);
        QCOMPARE(statements.intakes, 0);
        QCOMPARE(column(*page->lb_IORehome, 1), (QStringList{"Late", "Mia", "Old"}));
        // Still without Late: the list on the hidden tab keeps its old rows until its tab is
        // shown.
        QCOMPARE(page->lb_IOIntake->RowCount(), 3);
        page->tp_InOut->setCurrentIndex(0);
        QCOMPARE(statements.intakes, 1);
        QCOMPARE(page->lb_IOIntake->RowCount(), 4);
    }

    // The rows: the day as a short date (one the list cannot read as
    // stored), the animal's columns, its GUID as the tag. The day column
    // sorts by the day, an unreadable one first; other columns by text.
    void rowsAndSorting() {
        MainWindow window{app()->windowServices()};
        window.DoPanel_InOut();
        InOutPage* page = window.inOut();
        myListBox* intakes = page->lb_IOIntake;
        const int rex = rowOf(*intakes, 2, QStringLiteral("Rex"));
        QCOMPARE(intakes->Cell(rex, 0), shortDate(QStringLiteral("2025-01-02")));
        // Column 0 was compared above. The empty string at the front of the expected texts only
        // fills its place, so that at(col) matches the column number.
        for (int col = 1; col < 6; ++col)
            QCOMPARE(intakes->Cell(rex, col),
                     (QStringList{"", "Found", "Rex", "Dog", "276098100000001", "Rex-7"}).at(col));
        QCOMPARE(intakes->RowTag(rex).toString(), m_guid.value("Rex"));
        QCOMPARE(intakes->Cell(rowOf(*intakes, 2, QStringLiteral("Odd")), 0),
                 QStringLiteral("2025-02-30"));
        QCOMPARE(page->lb_IORehome->Cell(0, 3), QStringLiteral("Pug"));
        QCOMPARE(page->lb_IORehome->Heading(3), Strings::kPet_Breed());
        QCOMPARE(intakes->Heading(1), Strings::kKind());

        // The unreadable day has the key 0 and comes before January 2 (Rex) and February 10 (Mia).
        intakes->setHeadingIndex(0);
        intakes->Sort();
        QCOMPARE(column(*intakes, 2), (QStringList{"Odd", "Rex", "Mia"}));
        intakes->setSortDirection(Qt::DescendingOrder);
        intakes->Sort();
        QCOMPARE(column(*intakes, 2), (QStringList{"Mia", "Rex", "Odd"}));
        double key = 5;
        // After the descending sort the rows are Mia, Rex, Odd, so row 0 has to give the key of
        // Mia's day and row 2 that of the unreadable one.
        QVERIFY(page->lb_IOIntake_SortKey(0, 0, key));
        QCOMPARE(key, ListRows::dayKey(QDate(2025, 2, 10)));
        QVERIFY(page->lb_IOIntake_SortKey(2, 0, key));
        QCOMPARE(key, 0.0); // the unreadable day
        // False means that there is no key for this column, and the rows are then compared by
        // their texts.
        QVERIFY(!page->lb_IORehome_SortKey(0, 2, key));
        intakes->setHeadingIndex(2);
        // The direction is still descending from the sort by day and has to be set back for the
        // order by name.
        intakes->setSortDirection(Qt::AscendingOrder);
        intakes->Sort();
        QCOMPARE(column(*intakes, 2), (QStringList{"Mia", "Odd", "Rex"}));
    }

    // The intake list's menu holds seven items, the rehome list's two, and
    // neither shows one below the rows.
    void theContextMenus() {
        MainWindow window{app()->windowServices()};
        window.DoPanel_InOut();
        InOutPage* page = window.inOut();
        QMenu intake;
        QVERIFY(page->lb_IOIntake_ConstructContextualMenu(&intake, 1));
        QCOMPARE(itemTexts(intake), (QStringList{Strings::kEdit(), Strings::kReminder(), "-",
                                                 Strings::kTreatment(), Strings::kVaccination(),
                                                 Strings::kTest_Title(), Strings::kMedication()}));
        QMenu rehome;
        QVERIFY(page->lb_IORehome_ConstructContextualMenu(&rehome, 0));
        QCOMPARE(itemTexts(rehome), (QStringList{Strings::kEdit(), Strings::kReminder()}));
        // Row -1 stands for a click below the rows. Each pass uses a new menu, so an item added by
        // mistake for either list would be noticed.
        for (const bool intakeList : {true, false}) {
            QMenu below;
            QVERIFY(!(intakeList ? page->lb_IOIntake_ConstructContextualMenu(&below, -1)
                                 : page->lb_IORehome_ConstructContextualMenu(&below, -1)));
            QVERIFY(below.isEmpty());
        }
    }

    // What each item opens for the selected row: the reminder with the
    // list's reference text (columns 1 and 0), after which the due reminders
    // are refilled, saved or not; the medical dialogs with the animal; Edit
    // shows the animal also while its side-bar section is collapsed.
    void theItems_data() {
        QTest::addColumn<bool>("intakeList");
        QTest::addColumn<QString>("animal");
        QTest::addColumn<QString>("item");
        // The name under which the recording dialogs note the call. An empty one means that no
        // dialog may open.
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("ref"); // the reminder's reference text
        const QString rex = shortDate(QStringLiteral("2025-01-02"));
        const QString mia = shortDate(QStringLiteral("2025-02-10"));
        QTest::newRow("intake reminder") << true << "Rex" << Strings::kReminder() << "newReminder"
                                         << "Found " + rex;
        // The space between the two columns stays even though the kind is empty, so the text
        // begins with it.
        QTest::newRow("intake reminder, no kind")
            << true << "Mia" << Strings::kReminder() << "newReminder"
            << " " + mia;
        // Column 1 of this list is the name, so the reference starts with the animal and not with
        // a kind.
        QTest::newRow("rehome reminder") << false << "Mia" << Strings::kReminder() << "newReminder"
                                         << "Mia " + shortDate(QStringLiteral("2025-06-01"));
        QTest::newRow("treatment") << true << "Rex" << Strings::kTreatment() << "newTreatment"
                                   << "";
        QTest::newRow("vaccination") << true << "Rex" << Strings::kVaccination() << "newVaccination"
                                     << "";
        QTest::newRow("test") << true << "Rex" << Strings::kTest_Title() << "newTest"
                              << "";
        QTest::newRow("medication") << true << "Rex" << Strings::kMedication() << "newMedication"
                                    << "";
        // The rehome list's menu does not offer this item. Handing it to the handler all the same
        // must open nothing.
        QTest::newRow("rehome: no treatment") << false << "Mia" << Strings::kTreatment() << ""
                                              << "";
    }

    void theItems() {
        QFETCH(bool, intakeList);
        QFETCH(QString, animal);
        QFETCH(QString, item);
        QFETCH(QString, method);
        QFETCH(QString, ref);
        MainWindow window{app()->windowServices()};
        window.DoPanel_InOut();
        InOutPage* page = window.inOut();
        myListBox* list = intakeList ? page->lb_IOIntake : page->lb_IORehome;
        const int row = rowOf(*list, intakeList ? 2 : 1, animal);
        list->setListIndex(row);
        const QString guid = m_guid.value(animal);
        // A reminder due today, stored while the page is shown: the refill
        // after the reminder dialog shows it, though the dialog was cancelled.
        ListData::reminder(db(), QStringLiteral("2025-06-30 07:00:00"), QStringLiteral("pet"),
                           guid);
        // Counted after the reminder was stored but before anything refills the list, so a refill
        // shows up as exactly one row more.
        const int dueBefore = window.controlCentre()->lb_Reminder->RowCount();
        // This action does not come from the page's menu and shares only its text, so the handler
        // has to recognise an item by that text.
        QAction action(item);
        // The handler returns true even when it opens nothing, as in the row without a dialog and
        // in the call without a selection below.
        QVERIFY(intakeList ? page->lb_IOIntake_ContextualMenuAction(&action)
                           : page->lb_IORehome_ContextualMenuAction(&action));
        if (method.isEmpty()) {
            QVERIFY(dialogs().calls.isEmpty());
            return;
        }
        QStringList arguments{guid};
        if (method == QLatin1String("newReminder"))
            arguments = QStringList{"pet", guid, ref};
        if (method == QLatin1String("newMedication"))
            arguments.append(QString()); // belongs to no treatment
        // Comparing the whole list also makes sure that no second dialog was opened.
        QCOMPARE(dialogs().calls, (QList<RecordingDialogs::Call>{{method, arguments}}));
        // Only the reminder item refills the due reminders. After a medical dialog the stored one
        // is still not shown.
        QCOMPARE(window.controlCentre()->lb_Reminder->RowCount(),
                 method == QLatin1String("newReminder") ? dueBefore + 1 : dueBefore);
        QCOMPARE(window.currentPage(), int(MainWindow::PageInOut));
        // The dialogs get the animal as an argument. Using them must not make it the window's
        // current animal.
        QVERIFY(window.mCurrentPetGUID.isEmpty());

        // Without a selected row the item does nothing.
        dialogs().calls.clear();
        // The recorded calls were cleared first, so any entry found below comes from this second
        // attempt.
        list->setListIndex(-1);
        QVERIFY(intakeList ? page->lb_IOIntake_ContextualMenuAction(&action)
                           : page->lb_IORehome_ContextualMenuAction(&action));
        QVERIFY(dialogs().calls.isEmpty());
    }

    // Edit, a double-click and the keys open the animal's record, also while
    // the animal section of the side bar is collapsed.
    void openingTheAnimal_data() {
        QTest::addColumn<bool>("intakeList");
        QTest::addColumn<QString>("how");
        // Two lists times five ways make ten rows, named for example "intakes, Edit".
        for (const bool intake : {true, false})
            for (const char* how : {"Edit", "double-click", "Return", "Space", "Enter"})
                QTest::addRow("%s, %s", intake ? "intakes" : "rehomings", how) << intake << how;
    }

    void openingTheAnimal() {
        QFETCH(bool, intakeList);
        QFETCH(QString, how);
        MainWindow window{app()->windowServices()};
        // Collapsed before the page is shown, so opening the animal has to work without its
        // side-bar section being open.
        window.NavigationList->CollapseSection(Strings::kNav_Animal());
        window.DoPanel_InOut();
        InOutPage* page = window.inOut();
        myListBox* list = intakeList ? page->lb_IOIntake : page->lb_IORehome;
        // Without a selection nothing opens.
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(window.currentPage(), int(MainWindow::PageInOut));

        // Row 1 is Mia on the intake list and Old on the rehome list.
        list->setListIndex(1);
        // Read before the record is opened, while the row is certain to be the one just selected.
        const QString guid = list->RowTag(1).toString();
        if (how == QLatin1String("Edit")) {
            QAction edit(Strings::kEdit());
            QVERIFY(intakeList ? page->lb_IOIntake_ContextualMenuAction(&edit)
                               : page->lb_IORehome_ContextualMenuAction(&edit));
        } else if (how == QLatin1String("double-click")) {
            // The handler is called directly and takes no row, so it works on the selected one.
            intakeList ? page->lb_IOIntake_DoubleClick() : page->lb_IORehome_DoubleClick();
        } else if (how == QLatin1String("Return")) {
            QTest::keyClick(list, Qt::Key_Return);
        } else if (how == QLatin1String("Space")) {
            QTest::keyClick(list, Qt::Key_Space);
        } else {
            // The keypad's Enter has a key code of its own, different from Return, so it needs its
            // own case.
            QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier);
        }
        QCOMPARE(window.currentPage(), int(MainWindow::PagePet));
        QCOMPARE(window.mCurrentPetGUID, guid);
    }

    // The Print buttons print the popup's year, newest day first, whatever
    // the list shows; a year without rows beeps and says so.
    void printing_data() {
        QTest::addColumn<bool>("intakeList");
        QTest::newRow("intakes") << true;
        QTest::newRow("rehomings") << false;
    }

    void printing() {
        QFETCH(bool, intakeList);
        MainWindow window{app()->windowServices()};
        window.DoPanel_InOut();
        InOutPage* page = window.inOut();
        myListBox* list = intakeList ? page->lb_IOIntake : page->lb_IORehome;
        // Sorting by name puts the intakes in the order Mia, Odd, Rex. The printout must still
        // have Odd, Mia, Rex, so it cannot simply copy the rows as shown.
        list->setHeadingIndex(intakeList ? 2 : 1);
        list->Sort();
        QPushButton* print = intakeList ? page->pb_IOPrintIntake : page->pb_IOPrintRehome;
        QVERIFY(print->isEnabled());
        QTest::mouseClick(print, Qt::LeftButton);
        QCOMPARE(prints().prints.size(), 1);
        // Refers to an entry inside the recorder's list, so it is read before the next click,
        // which could add to that list.
        const RecordingPrints::Print& printed = prints().prints.first();
        QCOMPARE(printed.kind, intakeList ? Report::IntakeReport : Report::RehomeReport);
        QCOMPARE(RecordingPrints::column(printed.rows, QStringLiteral("name")),
                 intakeList ? (QStringList{"Odd", "Mia", "Rex"}) : (QStringList{"Mia", "Old"}));
        // The first row is Odd for the intakes and Mia for the rehomings, whose kinds are "Found"
        // and "Adoption".
        QCOMPARE(RecordingPrints::column(printed.rows, intakeList ? QStringLiteral("intake_kind")
                                                                  : QStringLiteral("rehome_kind"))
                     .first(),
                 intakeList ? QStringLiteral("Found") : QStringLiteral("Adoption"));

        SelectablePopupMenu* year = intakeList ? page->pm_IOYearIntake : page->pm_IOYearRehome;
        // 2019 is among the years offered, but no animal has a day in it.
        year->SelectValue(QStringLiteral("2019"));
        QTest::mouseClick(print, Qt::LeftButton);
        // Still the one print from before: the empty year led to a beep and a message instead.
        QCOMPARE(prints().prints.size(), 1);
        QCOMPARE(services().beeps, 1);
        QCOMPARE(services().messages, QStringList{Strings::kWarning_PrintEmpty()});
    }

    // With the program's own reports, the buttons print the year's rows on
    // the printer chosen in the print dialog (here one that writes a PDF),
    // newest day first; a cancelled dialog prints nothing.
    void printingOnThePrinter_data() { printing_data(); }
    void printingOnThePrinter() {
        QFETCH(bool, intakeList);
        // Has to go before the first click, since the recorder would otherwise take the print in
        // place of the program's own reports.
        m_prints.reset();
        FakePrintDialogs printer;
        printer.output = QDir(m_fixture->home.path()).filePath(QStringLiteral("printed.pdf"));
        // One answer for each print dialog in turn: the first is cancelled, the second accepted.
        // That is why the file must be missing after the first click and there after the second.
        printer.answers = {false, true};
        MainWindow window{app()->windowServices()};
        window.DoPanel_InOut();
        InOutPage* page = window.inOut();
        QPushButton* print = intakeList ? page->pb_IOPrintIntake : page->pb_IOPrintRehome;
        QTest::mouseClick(print, Qt::LeftButton);
        QCOMPARE(printer.printDialogs, 1);
        QVERIFY(!QFileInfo::exists(printer.output));
        QTest::mouseClick(print, Qt::LeftButton);
        QCOMPARE(printer.printDialogs, 2);
        QCOMPARE(PdfText::pages(printer.output), 1);
        // Turns line breaks and runs of spaces into single spaces, so the searches below do not
        // depend on how the text is laid out on the page.
        const QString text = PdfText::page(printer.output, 1).simplified();
        QVERIFY(text.contains(intakeList ? Strings::kIntake() : Strings::kRehome()));
        const QStringList names =
            intakeList ? QStringList{"Odd", "Mia", "Rex"} : QStringList{"Mia", "Old"};
        // Each ID must stand further on in the text than the one before. Starting at -1 also
        // catches a missing one: indexOf() then returns -1, which is not greater.
        qsizetype at = -1;
        for (const QString& name : names) {
            const qsizetype next = text.indexOf(name + QStringLiteral("-7"));
            QVERIFY2(next > at, qPrintable(name));
            at = next;
        }
        QVERIFY(!text.contains(QStringLiteral("None-7")));
        // Neither the cancelled dialog nor the finished print may show a message.
        QVERIFY(services().messages.isEmpty());
    }
};

// The application object comes first because the tests create widgets, which need it. The exit
// code is what qExec() returns, 0 if no test failed.
int main(int argc, char** argv) {
    App application(argc, argv);
    TestInOutPage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_inout_page.moc"
