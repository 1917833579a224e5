// The animal list page and the animal lists' row actions: the page method,
// the search field and its fields, the filters, the toolbar, opening a row,
// the context menus on a row, below the rows and in an empty list, the sort
// by day of intake, and the find.

#include "PageFixture.h"

#include "app/widgets/SelectablePopupMenu.h"
#include "controls/SearchControl.h"
#include "controls/SegmentedButton.h"
#include "controls/TQSourceList.h"
#include "mainwindow/pages/ControlCentrePage.h"
#include "mainwindow/pages/PetListPage.h"
#include "text/strings/AnimalIdentityStrings.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/MedicationStrings.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/PagesStrings.h"
#include "text/strings/RemindersStrings.h"
#include "text/strings/TreatmentStrings.h"

#include <QStackedWidget>

// Drives a real main window over a small test database and checks what the animal list shows and
// does. Before a test or data row runs, the fixture is built anew with four animals whose names,
// genres, states and days are chosen so that a search or filter picks known ones. The test then
// makes its own window, shows a page, works the controls and compares rows, selection and current
// animal. Dialogs and system services are doubles: answers are queued before the command that asks
// for them, and recorded calls, messages and beeps are read back afterwards.
class TestPetListPage : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PageFixture> m_fixture;
    // Names must stay unique among the animals of a test: a second animal of the same name would
    // replace the first one's GUID here.
    QHash<QString, QString> m_guid; // by name

    Database& db() { return m_fixture->db(); }
    FakeServices& services() { return m_fixture->services; }
    RecordingDialogs& dialogs() { return m_fixture->dialogs; }

    // Inserts the row straight into the database, past the window, and keeps the GUID that the
    // insert returns. Animals therefore have to be added before the page is shown, or the list
    // does not have them yet.
    void addPet(const QString& name, const QString& genre, const QString& state,
                const QString& intake, const QString& transponder = {}) {
        m_guid.insert(name, ListData::pet(db(), {{QStringLiteral("name"), name},
                                                 {QStringLiteral("genre"), genre},
                                                 {QStringLiteral("state"), state},
                                                 {QStringLiteral("intake_day"), intake},
                                                 {QStringLiteral("transponder"), transponder}}));
    }

    // The value-list entries of the English genres and states.
    QStringList entries(const QString& list) {
        QStringList names;
        // The order by name is part of what is expected: the genre popup must list its entries in
        // this same order.
        const RowSet rows = db().select(
            QStringLiteral("SELECT name FROM valuelist WHERE value = ? ORDER BY name"), {list});
        for (int row = 0; row < rows.rowCount(); ++row)
            names.append(rows.text(row, QStringLiteral("name")));
        return names;
    }

private Q_SLOTS:
    // The values depend on one another. "el" is in Bella and Nelly, "e" is in all four names; Rex
    // is the one dog in the shelter; the two transponders first differ in their seventh digit.
    // Changing an animal here changes the expected rows in most tests below.
    void init() {
        m_fixture = std::make_unique<PageFixture>();
        m_guid.clear();
        addPet(QStringLiteral("Rex"), QStringLiteral("Dog"), QStringLiteral("Shelter"),
               QStringLiteral("2020-01-02"), QStringLiteral("276098100000001"));
        addPet(QStringLiteral("Bella"), QStringLiteral("Cat"), QStringLiteral("Shelter"),
               QStringLiteral("2019-12-31"), QStringLiteral("276098200000002"));
        addPet(QStringLiteral("Nelly"), QStringLiteral("Dog"), QStringLiteral("Rehomed"),
               QStringLiteral("2021-05-01"));
        // The animal with gaps: no day of intake and no transponder, and a name whose first letter
        // is outside ASCII, for the sorting and the upper and lower case checks.
        addPet(QStringLiteral("Ömer"), QStringLiteral("Cat"), QStringLiteral("Shelter"),
               QStringLiteral(""));
    }
    // The window is a local of the test function, so it is gone before the fixture whose database
    // and services it uses.
    void cleanup() { m_fixture.reset(); }

    void thePageMethodFillsFiltersAndList() {
        MainWindow window{app()->windowServices()};
        window.DoPanel_PetList();
        QCOMPARE(window.currentPage(), int(MainWindow::PagePetList));
        auto* genre = control<SelectablePopupMenu>(window, "pm_PetGenre");
        auto* state = control<SelectablePopupMenu>(window, "pm_PetState");
        QStringList genres;
        for (int row = 0; row < genre->RowCount(); ++row)
            genres.append(genre->List(row));
        // "%" comes first and is the choice that filters nothing, then "-", then the genres from
        // the value list. With the popup on "%" the list below has all four animals.
        QCOMPARE(genres, QStringList({"%", "-"}) + entries(Strings::kVL_PetGenre()));
        QCOMPARE(genre->Text(), QStringLiteral("%"));
        QCOMPARE(state->Text(), QStringLiteral("%"));
        QVERIFY(genre->isEnabled() && state->isEnabled());

        auto* list = control<myListBox>(window, "lb_Pet");
        QCOMPARE(list->ColumnCount(), 7);
        QCOMPARE(list->Heading(5), Strings::kPet_Transponder());
        // "Ömer" comes after "Rex": Ö is ordered behind the plain letters, not beside O, which
        // would put it between Nelly and Rex.
        QCOMPARE(column(*list, 0), (QStringList{"Bella", "Nelly", "Rex", "Ömer"}));
        QCOMPARE(list->ListIndex(), -1);
        // The row tag carries the animal's GUID, which ties a row to its record whatever the sort
        // order. Row 2 is Rex in the order checked above.
        QCOMPARE(list->RowTag(2).toString(), m_guid.value("Rex"));
        // A day of intake that is empty shows empty, never another row's day.
        QCOMPARE(list->Cell(3, 3), QString());
    }

    // Each keystroke reloads; the field chosen in the menu only changes the
    // placeholder until then; the filters narrow.
    void searchingAndFiltering() {
        MainWindow window{app()->windowServices()};
        window.DoPanel_PetList();
        auto* field = control<SearchControl>(window, "sc_Pet");
        auto* list = control<myListBox>(window, "lb_Pet");
        QCOMPARE(field->PlaceHolderText(), Strings::kPet_Name());
        QCOMPARE(field->Menu()->actions().size(), 4);

        // The keys arrive one by one, so the list reloads for "e" and again for "el". The text may
        // stand anywhere in the name: B-el-la, N-el-ly.
        QTest::keyClicks(field, QStringLiteral("el"));
        QCOMPARE(column(*list, 0), (QStringList{"Bella", "Nelly"}));
        // Every letter in either case: "ö" typed small finds "Ömer".
        field->clear();
        // insert() changes the text without a key event, so the reload has to follow from the
        // changed text and not from the key.
        field->insert(QStringLiteral("ö"));
        QCOMPARE(column(*list, 0), QStringList{"Ömer"});
        field->clear();
        QTest::keyClicks(field, QStringLiteral("el"));

        QAction* chip = itemNamed(*field->Menu(), Strings::kPet_Transponder());
        QVERIFY(chip);
        chip->trigger();
        QCOMPARE(field->PlaceHolderText(), Strings::kPet_Transponder());
        // The field still holds "el", which no transponder contains. Had the menu choice reloaded
        // the list, it would be empty now.
        QCOMPARE(column(*list, 0), (QStringList{"Bella", "Nelly"})); // not reloaded yet
        field->clear();
        // Seven digits are needed to tell the two apart: Rex has 2760981..., Bella 2760982....
        // With six digits both would be listed.
        QTest::keyClicks(field, QStringLiteral("2760981"));
        QCOMPARE(column(*list, 0), QStringList{"Rex"});

        // The text is cleared and the field set back to the name first, so that what follows shows
        // the effect of the filters alone.
        field->clear();
        itemNamed(*field->Menu(), Strings::kPet_Name())->trigger();
        auto* genre = control<SelectablePopupMenu>(window, "pm_PetGenre");
        genre->SelectValue(QStringLiteral("Dog"));
        QCOMPARE(column(*list, 0), (QStringList{"Nelly", "Rex"}));
        // The filters add up: Nelly is a dog but rehomed, Bella and Ömer are in the shelter but
        // cats, which leaves Rex.
        control<SelectablePopupMenu>(window, "pm_PetState")->SelectValue(QStringLiteral("Shelter"));
        QCOMPARE(column(*list, 0), QStringList{"Rex"});

        // Showing the page again keeps text and field but resets the filters.
        QTest::keyClicks(field, QStringLiteral("e"));
        window.DoPanel_Central();
        window.DoPanel_PetList();
        QCOMPARE(field->Text(), QStringLiteral("e"));
        QCOMPARE(genre->Text(), QStringLiteral("%"));
        // With genre and state back on "%", the kept "e" is the one condition left, and it occurs
        // in all four names.
        QCOMPARE(column(*list, 0), (QStringList{"Bella", "Nelly", "Rex", "Ömer"}));
    }

    // The day of intake sorts by date, not by its text ("31.12.19" after
    // "02.01.20" as text).
    void theDayOfIntakeSortsByDate() {
        MainWindow window{app()->windowServices()};
        window.DoPanel_PetList();
        auto* list = control<myListBox>(window, "lb_Pet");
        // The heading index picks the column to sort by and the direction is set apart from it;
        // the rows are compared after Sort() has run. Column 3 is the day of intake.
        list->setHeadingIndex(3);
        list->setSortDirection(Qt::AscendingOrder);
        list->Sort();
        // The empty day comes first, then 2019-12-31, 2020-01-02 and 2021-05-01. Sorted by the
        // text shown, Nelly's "01.05.21" would come before Rex's "02.01.20" and Bella's "31.12.19"
        // last.
        QCOMPARE(column(*list, 0), (QStringList{"Ömer", "Bella", "Rex", "Nelly"}));
        list->setSortDirection(Qt::DescendingOrder);
        list->Sort();
        QCOMPARE(column(*list, 0), (QStringList{"Nelly", "Rex", "Bella", "Ömer"}));
    }

    void theSelectionIsMirrored() {
        MainWindow window{app()->windowServices()};
        window.DoPanel_PetList();
        auto* list = control<myListBox>(window, "lb_Pet");
        list->setListIndex(2);
        QCOMPARE(window.mRowIndex, 2);
        QCOMPARE(window.mCurrentPetGUID, m_guid.value("Rex"));
        list->setListIndex(-1);
        // Without a selection the row index is 0, the same value as for the first row. Whether an
        // animal is selected can be told from the GUID, which is empty then.
        QCOMPARE(window.mRowIndex, 0);
        QVERIFY(window.mCurrentPetGUID.isEmpty());
        // The latest list's selection changes nothing.
        window.DoPanel_Central();
        // The list of latest intakes has rows at this point, so a real selection is made there;
        // the current animal still follows the animal list alone until a row is opened.
        window.controlCentre()->lb_PetLatest->setListIndex(0);
        QVERIFY(window.mCurrentPetGUID.isEmpty());
    }

    // An empty "collapsed" leaves the side bar as it is. With a section name, that section is
    // folded before the row is opened, and the animal's page must come up all the same.
    void openingARow_data() {
        QTest::addColumn<bool>("latest");
        QTest::addColumn<QString>("collapsed");
        QTest::newRow("animal list") << false << QString();
        QTest::newRow("animal list, section collapsed") << false << Strings::kNav_Animal();
        QTest::newRow("latest intakes") << true << QString();
    }

    void openingARow() {
        QFETCH(bool, latest);
        QFETCH(QString, collapsed);
        MainWindow window{app()->windowServices()};
        if (!collapsed.isEmpty())
            window.NavigationList->CollapseSection(collapsed);
        if (latest)
            window.DoPanel_Central();
        else
            window.DoPanel_PetList();
        myListBox* list =
            latest ? window.controlCentre()->lb_PetLatest : control<myListBox>(window, "lb_Pet");
        // The signal names row 0, yet the page stays: opening goes by the list's selection, not by
        // the row number passed along.
        Q_EMIT list->openRequested(0); // nothing selected: nothing happens
        QCOMPARE(window.currentPage(), latest ? 0 : 1);

        // The row is looked up by name because the two lists need not have the same order; column
        // 0 holds the name in both.
        const int row = rowOf(*list, 0, QStringLiteral("Nelly"));
        list->setListIndex(row);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(window.currentPage(), int(MainWindow::PagePet));
        // For the latest intakes this is where the current animal gets set, since selecting a row
        // there did not do it.
        QCOMPARE(window.mCurrentPetGUID, m_guid.value("Nelly"));
    }

    void contextMenus_data() {
        QTest::addColumn<bool>("latest");
        QTest::addColumn<bool>("empty");
        QTest::newRow("animal list") << false << false;
        QTest::newRow("latest intakes") << true << false;
        QTest::newRow("empty list") << false << true;
    }

    void contextMenus() {
        QFETCH(bool, latest);
        QFETCH(bool, empty);
        if (empty)
            db().execute(QStringLiteral("DELETE FROM pet"));
        // The window is made after the animals were deleted, so the page loads an empty list from
        // the start.
        MainWindow window{app()->windowServices()};
        latest ? window.DoPanel_Central() : window.DoPanel_PetList();
        PetListPage* page = window.petList();
        ControlCentrePage* centre = window.controlCentre();
        myListBox* list = latest ? centre->lb_PetLatest : page->lb_Pet;
        // Both pages offer the same handler, with -1 for a click that hit no row. It fills the
        // menu it is given and answers true when there is a menu to show.
        const auto construct = [&](QMenu* menu, int row) {
            return latest ? centre->lb_PetLatest_ConstructContextualMenu(menu, row)
                          : page->lb_Pet_ConstructContextualMenu(menu, row);
        };

        // Below the rows (and in an empty list): the new animal only.
        QMenu below;
        QVERIFY(construct(&below, -1));
        QCOMPARE(itemTexts(below), QStringList{Strings::kNew_Pet()});
        if (empty)
            return;

        // On a row: that row becomes the selected one.
        const int row = rowOf(*list, 0, QStringLiteral("Rex"));
        QMenu onRow;
        QVERIFY(construct(&onRow, row));
        // Nothing was selected before, so it is building the menu that selects the row. The menu's
        // actions rely on this, as they work on the selected animal.
        QCOMPARE(list->ListIndex(), row);
        QCOMPARE(itemTexts(onRow), (QStringList{Strings::kEdit(), Strings::kReminder(), "-",
                                                Strings::kTreatment(), Strings::kVaccination(),
                                                Strings::kTest_Title(), Strings::kMedication()}));
    }

    void menuActions() {
        MainWindow window{app()->windowServices()};
        window.DoPanel_PetList();
        PetListPage* page = window.petList();
        myListBox* list = page->lb_Pet;
        const QString rex = m_guid.value("Rex");
        // The reminder dialog saves a due reminder while it is open: the
        // control centre's list shows it once the dialog has closed.
        services().fixedNow = QDateTime(QDate(2025, 6, 30), QTime(12, 0));
        // Runs in the middle of a recorded dialog call and acts as the user who saves. The
        // arguments are the kind of record, its GUID and its title, as in the first call expected
        // below. At 12:00 on the same day a reminder for 09:00 is due, so the list of due
        // reminders has to show it.
        dialogs().whileOpen = [&](const RecordingDialogs::Call& call) {
            if (call.method == QLatin1String("newReminder"))
                ListData::reminder(db(), QStringLiteral("2025-06-30 09:00:00"),
                                   call.arguments.at(0), call.arguments.at(1),
                                   QStringLiteral("Worm cure"), call.arguments.at(2));
        };

        // Goes the way of a right click: a fresh menu on Rex's row, which also selects him, then
        // the item found by its text. The handler must report the item as handled.
        const auto choose = [&](const QString& text) {
            QMenu menu;
            page->lb_Pet_ConstructContextualMenu(&menu, rowOf(*list, 0, QStringLiteral("Rex")));
            QAction* item = itemNamed(menu, text);
            QVERIFY2(item, qPrintable(text));
            QVERIFY(page->lb_Pet_ContextualMenuAction(item));
        };
        choose(Strings::kReminder());
        choose(Strings::kTreatment());
        choose(Strings::kVaccination());
        choose(Strings::kTest_Title());
        choose(Strings::kMedication());
        // The calls are compared in the order chosen. The reminder gets a title made of genre and
        // name besides the GUID; a new medication gets an empty second argument.
        QCOMPARE(dialogs().calls, (QList<RecordingDialogs::Call>{
                                      {"newReminder", {"pet", rex, "Dog Rex"}},
                                      {"newTreatment", {rex}},
                                      {"newVaccination", {rex}},
                                      {"newTest", {rex}},
                                      {"newMedication", {rex, ""}},
                                  }));
        // The control centre's list has been reloaded although the animal list is the page shown.
        QCOMPARE(column(*window.controlCentre()->lb_Reminder, 1), QStringList{"Worm cure"});
        QCOMPARE(window.currentPage(), int(MainWindow::PagePetList));

        // No item: nothing handled. Edit opens the record.
        QVERIFY(!page->lb_Pet_ContextualMenuAction(nullptr));
        window.NavigationList->CollapseSection(Strings::kNav_Animal());
        choose(Strings::kEdit());
        QCOMPARE(window.currentPage(), int(MainWindow::PagePet));
        QCOMPARE(window.mCurrentPetGUID, rex);
    }

    void theToolbar() {
        // Taken in order, one per opened filter dialog: the empty answer stands for Cancel, the
        // second is a statement with the value bound to its placeholder.
        dialogs().filterAnswers = {
            {},
            {QStringLiteral("SELECT GUID, name, state FROM pet WHERE state = ? ORDER BY name "
                            "DESC"),
             {QStringLiteral("Shelter")}}};
        MainWindow window{app()->windowServices()};
        window.DoPanel_PetList();
        auto* toolbar = control<SegmentedButton>(window, "sg_Pet");
        QCOMPARE(toolbar->SegmentCount(), 3);
        QCOMPARE(toolbar->SegmentTitle(2), Strings::kFilter());
        QCOMPARE(toolbar->SegmentHelp(0), Strings::kSG_NewHelp());
        QVERIFY(toolbar->SegmentEnabled(2));

        auto* list = control<myListBox>(window, "lb_Pet");
        // A row is selected first, so that the test can tell a cancelled filter, which keeps the
        // selection, from an applied one, which drops it.
        list->setListIndex(1);
        const QStringList before = column(*list, 0);
        Q_EMIT toolbar->Pressed(2); // cancelled
        QCOMPARE(column(*list, 0), before);
        QCOMPARE(list->ListIndex(), 1);

        Q_EMIT toolbar->Pressed(2);
        // The rows come in the statement's own order, descending by name, without Nelly, who is
        // rehomed.
        QCOMPARE(column(*list, 0), (QStringList{"Ömer", "Rex", "Bella"}));
        // The statement's columns are matched by name, not by position: "state" is its third
        // column but lands in column 4 of the list.
        QCOMPARE(list->Cell(0, 4), QStringLiteral("Shelter"));
        QVERIFY(list->Cell(0, 1).isEmpty()); // a column the statement lacks
        QCOMPARE(list->RowTag(1).toString(), m_guid.value("Rex"));
        QCOMPARE(list->ListIndex(), -1);
        // The next keystroke brings the page's own rows back.
        QTest::keyClicks(control<SearchControl>(window, "sc_Pet"), QStringLiteral("l"));
        // Nelly is back although she is not in the shelter, so nothing of the filter statement is
        // left.
        QCOMPARE(column(*list, 0), (QStringList{"Bella", "Nelly"}));
        QCOMPARE(dialogs().methods(), (QStringList{"petFilter", "petFilter"}));
    }

    // The window and its pages work with the services and dialog factory
    // they were made with: doubles installed afterwards (as by a test that
    // runs while a window is open) reach neither the window's own commands
    // nor a page's.
    void theWindowKeepsWhatItWasMadeWith() {
        MainWindow window{app()->windowServices()};
        window.DoPanel_PetList();
        // Made while the window is open, these doubles must stay untouched to the end; the calls
        // and the beep below have to reach the fixture's own.
        RecordingDialogs laterDialogs;
        FakeServices laterServices;
        dialogs().searchAnswers = {QStringLiteral("xyz")};
        window.Pet_Find();
        window.petList()->sg_Pet_Pressed(2);
        QCOMPARE(dialogs().methods(), (QStringList{"search", "petFilter"}));
        QCOMPARE(services().beeps, 1); // nothing found
        QVERIFY(laterDialogs.calls.isEmpty());
        QCOMPARE(laterServices.beeps, 0);
    }

    // Pages are given by number: 0 is the control centre, where the window starts, 1 the animal
    // list, 2 an animal's page. One hit opens the animal, several are listed, none or an error
    // beeps and leaves the page as it was.
    void finds_data() {
        QTest::addColumn<QString>("text"); // empty: the prompt is cancelled
        QTest::addColumn<bool>("fails");
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<int>("beeps");
        QTest::newRow("cancelled") << "" << false << 0 << QStringList() << 0;
        QTest::newRow("none") << "xyz" << false << 0 << QStringList() << 1;
        QTest::newRow("one") << "NELL" << false << 2 << QStringList() << 0;
        QTest::newRow("Ömer as typed") << "Ömer" << false << 2 << QStringList() << 0;
        QTest::newRow("ömer finds Ömer") << "ömer" << false << 2 << QStringList() << 0;
        QTest::newRow("several") << "e" << false << 1
                                 << QStringList{"Rex", "Bella", "Nelly", "Ömer"} << 0;
        QTest::newRow("database error") << "e" << true << 0 << QStringList() << 1;
    }

    void finds() {
        QFETCH(QString, text);
        QFETCH(bool, fails);
        QFETCH(int, page);
        QFETCH(QStringList, listed);
        QFETCH(int, beeps);
        MainWindow window{app()->windowServices()};
        QCOMPARE(window.currentPage(), 0);
        auto* sideBarItem = window.NavigationList->selectedItem();
        dialogs().searchAnswers = {text};
        // Throws for statements that contain "lower(name)", as the find's does; the others run as
        // usual, so the window itself keeps working.
        if (fails)
            Database::setTracer([](const QString& sql) {
                if (sql.contains(QLatin1String("lower(name)")))
                    throw DatabaseError(1, QStringLiteral("no such column: name"));
            });
        QVERIFY(app()->_PetFind_Action());
        // The tracer is static, shared by whatever uses the database class, so it is taken out
        // right after the one command it was meant for.
        Database::setTracer({});
        QCOMPARE(dialogs().methods(), QStringList{"search"});
        QCOMPARE(window.currentPage(), page);
        QCOMPARE(services().beeps, beeps);
        QCOMPARE(services().messages,
                 fails ? QStringList{Strings::kError_Select() + "no such column: name"}
                       : QStringList());
        if (page == MainWindow::PagePet)
            QCOMPARE(window.mCurrentPetGUID, m_guid.value(text == "NELL" ? "Nelly" : "Ömer"));
        if (page == MainWindow::PagePetList) {
            auto* list = control<myListBox>(window, "lb_Pet");
            QStringList found = column(*list, 0);
            QCOMPARE(found.size(), listed.size());
            // Both lists are sorted before the comparison: which animals are found matters here,
            // not their order.
            found.sort();
            listed.sort();
            QCOMPARE(found, listed);
            QCOMPARE(list->ListIndex(), -1);
            // The side bar keeps its item; the filters are there for the
            // next keystroke, which lists the page's own rows.
            QCOMPARE(window.NavigationList->selectedItem(), sideBarItem);
            // No name contains "q", so the list goes empty; removing the letter brings back all
            // four animals through the page's own query.
            QTest::keyClicks(control<SearchControl>(window, "sc_Pet"), QStringLiteral("q"));
            QCOMPARE(list->RowCount(), 0);
            QTest::keyClick(control<SearchControl>(window, "sc_Pet"), Qt::Key_Backspace);
            QCOMPARE(list->RowCount(), 4);
        }
    }
};

// The application object comes first because the fixture and the windows reach it through app().
// The result of qExec is the exit code, 0 when no test failed.
int main(int argc, char** argv) {
    App application(argc, argv);
    TestPetListPage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_petlist_page.moc"
