// The people list page and the people lists' row actions: the page method,
// the search field and its fields, the state filter, opening a row, the
// context menus, the reminder's reference text, the delete, the toolbar and
// the find.

#include "DoubleClick.h"
#include "PageFixture.h"

#include "app/widgets/SelectablePopupMenu.h"
#include "controls/SearchControl.h"
#include "controls/SegmentedButton.h"
#include "controls/TQSourceList.h"
#include "db/PeopleStore.h"
#include "mainwindow/pages/ControlCentrePage.h"
#include "mainwindow/pages/PeopleListPage.h"
#include "text/strings/AnimalIdentityStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/PagesStrings.h"
#include "text/strings/PeopleStrings.h"
#include "text/strings/RemindersStrings.h"

#include <QPushButton>

// Drives a MainWindow through its people list and the control centre's list of latest people, and
// checks what is shown, stored and asked for. Qt Test calls init before each case and each data
// row, so every run starts from a new fixture with the same three people. The fixture's services
// and dialogs stand in for the user: a case stores the answers first, triggers the action, then
// reads the recorded alerts, beeps and calls. Where a data row has a "latest" flag, the same steps
// run on one list or the other. Windows are locals of the cases, so they are gone before cleanup
// drops the fixture.
class TestPeopleListPage : public QObject {
    Q_OBJECT

private:
    // Owns the database, services and dialogs that the three accessors below hand out by
    // reference. It is null outside init and cleanup, and a reference kept from one case dangles
    // in the next.
    std::unique_ptr<PageFixture> m_fixture;
    // Filled by addPerson. A second person with the same last name would replace the first one's
    // entry, so last names must stay unique within a case.
    QHash<QString, QString> m_guid; // by last name

    Database& db() { return m_fixture->db(); }
    FakeServices& services() { return m_fixture->services; }
    RecordingDialogs& dialogs() { return m_fixture->dialogs; }

    // Stores a person and remembers the GUID under the last name. The mail address is a row of its
    // own in "com", tied to the person by that GUID. With an empty mail no such row is written,
    // which the e-mail search and the row counts in deleting rely on.
    void addPerson(const QString& last, const QString& first, const QString& city,
                   const QString& status, const QString& mail = {}) {
        const QString guid = ListData::person(db(), {{QStringLiteral("lastname"), last},
                                                     {QStringLiteral("firstname"), first},
                                                     {QStringLiteral("city"), city},
                                                     {QStringLiteral("country"), "DE"},
                                                     {QStringLiteral("status"), status}});
        m_guid.insert(last, guid);
        if (!mail.isEmpty())
            ListData::com(db(), guid, QStringLiteral("eMail"), mail);
    }

private Q_SLOTS:
    // The three people differ where the cases need it: Adler and Zander are Members, Miller is the
    // one Adoptant and has no first name, and Zander has no mail address. That makes three rows in
    // "people" and two in "com". Changing one of them shifts expected values in most cases below.
    void init() {
        m_fixture = std::make_unique<PageFixture>();
        m_guid.clear();
        addPerson(QStringLiteral("Adler"), QStringLiteral("Bernd"), QStringLiteral("Berlin"),
                  QStringLiteral("Member"), QStringLiteral("b.adler@example.org"));
        addPerson(QStringLiteral("Miller"), QString(), QStringLiteral("Bonn"),
                  QStringLiteral("Adoptant"), QStringLiteral("miller@example.org"));
        addPerson(QStringLiteral("Zander"), QStringLiteral("Anna"), QStringLiteral("Aachen"),
                  QStringLiteral("Member"));
    }
    void cleanup() { m_fixture.reset(); }

    void thePageMethodFillsFilterAndList() {
        MainWindow window{app()->windowServices()};
        auto* state = control<SelectablePopupMenu>(window, "pm_ppl_State");
        // Filled when the page was built, "%" selected.
        QCOMPARE(state->Text(), QStringLiteral("%"));
        window.DoPanel_PeopleList();
        QCOMPARE(window.currentPage(), int(MainWindow::PagePeopleList));
        QCOMPARE(state->List(0), QStringLiteral("%"));
        QVERIFY(state->isSeparator(1));
        QVERIFY(state->isEnabled());
        QVERIFY(control<SearchControl>(window, "sc_People")->isEnabled());
        QCOMPARE(control<SearchControl>(window, "sc_People")->toolTip(),
                 Strings::kSearchField_Help());
        auto* list = control<myListBox>(window, "lb_People");
        QCOMPARE(list->ColumnCount(), 6);
        // With "%" selected nobody is filtered out. Zander, added last, stands on top, so Adler is
        // row 2 in the two checks that follow.
        QCOMPARE(column(*list, 0), (QStringList{"Zander", "Miller", "Adler"}));
        QCOMPARE(list->Cell(2, 5), QStringLiteral("Member"));
        // The row's tag carries the GUID, which is how a row leads back to its person without
        // relying on the name shown.
        QCOMPARE(list->RowTag(2).toString(), m_guid.value("Adler"));
    }

    void searchingAndFiltering() {
        MainWindow window{app()->windowServices()};
        window.DoPanel_PeopleList();
        auto* field = control<SearchControl>(window, "sc_People");
        auto* list = control<myListBox>(window, "lb_People");
        // Typed as keys, so that the field's own handling reloads the list. "a" finds Adler by
        // last name and Zander by the first name Anna; Miller has neither.
        QTest::keyClicks(field, QStringLiteral("a"));
        QCOMPARE(column(*list, 0), (QStringList{"Zander", "Adler"})); // last or first name
        itemNamed(*field->Menu(), Strings::kPeople_eMail())->trigger();
        QCOMPARE(column(*list, 0), (QStringList{"Zander", "Adler"})); // not reloaded yet
        QTest::keyClicks(field, QStringLiteral("d"));
        QCOMPARE(column(*list, 0), QStringList{}); // "ad": no address begins so
        field->clear();
        // An empty text in the e-mail field still lists just the people who have an address, so
        // Zander is missing here.
        QCOMPARE(column(*list, 0), (QStringList{"Adler", "Miller"})); // A to Z in this field
        // The state filter narrows the current search instead of replacing it: of Adler and
        // Miller, the Adoptant remains.
        control<SelectablePopupMenu>(window, "pm_ppl_State")
            ->SelectValue(QStringLiteral("Adoptant"));
        QCOMPARE(column(*list, 0), QStringList{"Miller"});
    }

    void openingARow_data() {
        QTest::addColumn<bool>("latest");
        QTest::newRow("people list") << false;
        QTest::newRow("latest people") << true;
    }

    void openingARow() {
        QFETCH(bool, latest);
        MainWindow window{app()->windowServices()};
        latest ? window.DoPanel_Central() : window.DoPanel_PeopleList();
        myListBox* list = latest ? window.controlCentre()->lb_PeopleLatest
                                 : control<myListBox>(window, "lb_People");
        // The row is looked up by name because the two lists need not share an order. It has to be
        // selected first, as the space key opens the selected row.
        list->setListIndex(rowOf(*list, 0, QStringLiteral("Miller")));
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(window.currentPage(), int(MainWindow::PagePeople));
        QCOMPARE(window.mCurrentPeopleGUID, m_guid.value("Miller"));
    }

    void contextMenus() {
        MainWindow window{app()->windowServices()};
        window.DoPanel_PeopleList();
        PeopleListPage* page = window.peopleList();
        QMenu below;
        // Row -1 stands for a click below the rows. No person is meant there, so the menu offers a
        // new one and nothing else.
        QVERIFY(page->lb_People_ConstructContextualMenu(&below, -1));
        QCOMPARE(itemTexts(below), QStringList{Strings::kNew_People()});

        QMenu onRow;
        QVERIFY(page->lb_People_ConstructContextualMenu(&onRow, 1));
        // Building the menu for a row also selects that row, so the items then act on the person
        // who was clicked.
        QCOMPARE(page->lb_People->ListIndex(), 1);
        QCOMPARE(itemTexts(onRow),
                 (QStringList{Strings::kEdit(), Strings::kReminder(), "-", Strings::kDelete()}));
    }

    // The reference text is the first name, a blank and the last name; the
    // control centre's list reloads the due reminders afterwards.
    void aReminderAboutAPerson_data() {
        QTest::addColumn<bool>("latest");
        QTest::newRow("people list") << false;
        QTest::newRow("latest people") << true;
    }

    void aReminderAboutAPerson() {
        QFETCH(bool, latest);
        // The clock is fixed at noon and the reminder below is set for nine o'clock the same day,
        // so it is already due when the list is reloaded.
        services().fixedNow = QDateTime(QDate(2025, 6, 30), QTime(12, 0));
        // Runs while the recorded dialog counts as open and stores the reminder a user would have
        // saved. The arguments are the table, the GUID and the reference text, in that order.
        // Without this row a reloaded reminder list would stay empty and look the same as one that
        // was not reloaded.
        dialogs().whileOpen = [&](const RecordingDialogs::Call& call) {
            ListData::reminder(db(), QStringLiteral("2025-06-30 09:00:00"), call.arguments.at(0),
                               call.arguments.at(1), QStringLiteral("Call back"),
                               call.arguments.at(2));
        };
        MainWindow window{app()->windowServices()};
        // The control centre is opened in both data rows, before any reminder exists, so its list
        // starts empty. A row found in it later can come only from a reload after the dialog.
        window.DoPanel_Central();
        myListBox* reminders = window.controlCentre()->lb_Reminder;
        if (!latest)
            window.DoPanel_PeopleList();
        myListBox* list =
            latest ? window.controlCentre()->lb_PeopleLatest : window.peopleList()->lb_People;
        QMenu menu;
        const auto construct = [&](int row) {
            return latest
                       ? window.controlCentre()->lb_PeopleLatest_ConstructContextualMenu(&menu, row)
                       : window.peopleList()->lb_People_ConstructContextualMenu(&menu, row);
        };
        QVERIFY(construct(rowOf(*list, 0, QStringLiteral("Miller"))));
        QAction* item = itemNamed(menu, Strings::kReminder());
        QVERIFY(latest ? window.controlCentre()->lb_PeopleLatest_ContextualMenuAction(item)
                       : window.peopleList()->lb_People_ContextualMenuAction(item));
        // Miller has no first name, and the blank is kept all the same, hence " Miller" with a
        // leading space.
        QCOMPARE(dialogs().calls,
                 (QList<RecordingDialogs::Call>{
                     {"newReminder", {"people", m_guid.value("Miller"), " Miller"}}}));
        // From the people list the reminder is stored too, but the control centre's list is not
        // reloaded and stays at 0 rows.
        QCOMPARE(reminders->RowCount(), latest ? 1 : 0);
    }

    void deleting_data() {
        QTest::addColumn<bool>("latest");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("fails");
        QTest::newRow("people list, confirmed") << false << int(Services::Action) << false;
        QTest::newRow("latest people, confirmed") << true << int(Services::Action) << false;
        QTest::newRow("cancelled") << false << int(Services::Cancel) << false;
        QTest::newRow("database error") << false << int(Services::Action) << true;
    }

    void deleting() {
        QFETCH(bool, latest);
        QFETCH(int, answer);
        QFETCH(bool, fails);
        const QString miller = m_guid.value("Miller");
        // A reminder about Miller, added to the mail address from init, gives the delete two kinds
        // of dependent rows to take along.
        ListData::reminder(db(), QStringLiteral("2025-06-30 09:00:00"), QStringLiteral("people"),
                           miller);
        MainWindow window{app()->windowServices()};
        latest ? window.DoPanel_Central() : window.DoPanel_PeopleList();
        myListBox* list =
            latest ? window.controlCentre()->lb_PeopleLatest : window.peopleList()->lb_People;
        QMenu menu;
        const int row = rowOf(*list, 0, QStringLiteral("Miller"));
        latest ? window.controlCentre()->lb_PeopleLatest_ConstructContextualMenu(&menu, row)
               : window.peopleList()->lb_People_ConstructContextualMenu(&menu, row);
        // Makes Miller the current person, so the case can see whether the delete clears that
        // GUID. It has to survive a cancel and a failed delete.
        window.mCurrentPeopleGUID = miller;
        services().answers = {answer};
        // The tracer sees each statement and throws at the delete of the person, which acts as a
        // failing database. The blank after "people" keeps the test from matching other tables
        // whose names merely begin that way.
        if (fails)
            Database::setTracer([](const QString& sql) {
                if (sql.startsWith(QLatin1String("DELETE FROM people ")))
                    throw DatabaseError(19, QStringLiteral("constraint failed"));
            });
        QAction* item = itemNamed(menu, Strings::kDelete());
        const bool handled =
            latest ? window.controlCentre()->lb_PeopleLatest_ContextualMenuAction(item)
                   : window.peopleList()->lb_People_ContextualMenuAction(item);
        // Taken off before the first check: the tracer is set on the class, not on one database,
        // and a failed QCOMPARE leaves the function at once, which would carry the error into
        // later cases.
        Database::setTracer({});

        // The one beep and the one alert belong to the question, so they are the same in all four
        // data rows; the error message adds neither.
        QCOMPARE(services().beeps, 1);
        QCOMPARE(services().alerts.size(), 1);
        QCOMPARE(services().alerts.first().text, Strings::kDelete_Warning());
        QCOMPARE(services().alerts.first().buttons,
                 (QStringList{Strings::kDelete(), Strings::kCancel(), QString()}));
        const bool deleted = answer == Services::Action && !fails;
        // A cancel counts as handled. False is returned just for the database error.
        QCOMPARE(handled, !fails);
        QCOMPARE(rowOf(*list, 0, QStringLiteral("Miller")) >= 0, !deleted);
        QCOMPARE(PeopleStore(db()).exists(miller), !deleted);
        // A confirmed delete takes Miller's address and reminder along: "com" goes from 2 rows to
        // 1, "reminder" from 1 to 0. After an error both counts are unchanged, so a delete that
        // fails midway must leave no part of its work behind.
        QCOMPARE(ListData::count(db(), QStringLiteral("com")), deleted ? 1 : 2);
        QCOMPARE(ListData::count(db(), QStringLiteral("reminder")), deleted ? 0 : 1);
        QCOMPARE(window.mCurrentPeopleGUID.isEmpty(), deleted);
        QCOMPARE(services().messages,
                 fails ? QStringList{"Error deleting from people: constraint failed"}
                       : QStringList());
        if (fails)
            QCOMPARE(list->ListIndex(), row);
    }

    void theToolbar() {
        // The answer of the filter dialog is a statement and the values for its placeholders. It
        // is stored before the toolbar is pressed, since the dialog is answered during the press.
        dialogs().filterAnswers = {{QStringLiteral("SELECT lastname, GUID FROM people WHERE "
                                                   "status = ?"),
                                    {QStringLiteral("Member")}}};
        MainWindow window{app()->windowServices()};
        window.DoPanel_PeopleList();
        auto* toolbar = control<SegmentedButton>(window, "sg_People");
        QVERIFY(toolbar->SegmentEnabled(0) && toolbar->SegmentEnabled(2));
        Q_EMIT toolbar->Pressed(2);
        auto* list = control<myListBox>(window, "lb_People");
        QStringList found = column(*list, 0);
        // The statement has no ORDER BY, so the names are sorted before they are compared.
        found.sort();
        QCOMPARE(found, (QStringList{"Adler", "Zander"}));
        list->setListIndex(0);
        // Item views get their mouse events on the viewport, and visualRect is in viewport
        // coordinates, so the click goes there and not to the list itself.
        doubleClick(list->viewport(), list->visualRect(list->model()->index(0, 0)).center());
        QCOMPARE(window.currentPage(), int(MainWindow::PagePeople));
        QCOMPARE(window.mCurrentPeopleGUID, list->RowTag(0).toString());
        Q_EMIT toolbar->Pressed(1);
        // Segment 2 asked for the filter and segment 1 printed. The recorded order also shows that
        // the double click opened no dialog.
        QCOMPARE(dialogs().methods(), (QStringList{"peopleFilter", "printList"}));
    }

    // "page" is the number expected from currentPage. "er" is in Adler, Miller and Zander, so the
    // find matches inside a name, unlike the search field, and shows a list of 3. "BERND" matches
    // one person, whose record opens directly. "rows" is checked just for the list page.
    void finds_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("beeps");
        QTest::newRow("cancelled") << "" << 0 << 0 << 0;
        QTest::newRow("none") << "qq" << 0 << 0 << 1;
        QTest::newRow("one, by first name") << "BERND" << 4 << 0 << 0;
        QTest::newRow("several") << "er" << 3 << 3 << 0;
    }

    void finds() {
        QFETCH(QString, text);
        QFETCH(int, page);
        QFETCH(int, rows);
        QFETCH(int, beeps);
        MainWindow window{app()->windowServices()};
        dialogs().searchAnswers = {text};
        // The action reports success even when the prompt is cancelled or nobody is found. Nothing
        // found is told by the beep alone, and the page stays as it was.
        QVERIFY(app()->_PeopleFind_Action());
        QCOMPARE(window.currentPage(), page);
        QCOMPARE(services().beeps, beeps);
        if (page == MainWindow::PagePeople)
            QCOMPARE(window.mCurrentPeopleGUID, m_guid.value("Adler"));
        if (page == MainWindow::PagePeopleList)
            QCOMPARE(control<myListBox>(window, "lb_People")->RowCount(), rows);
    }

    // "übermann" typed finds "Übermann": every letter in either case.
    void aFindIgnoresTheCaseOfEveryLetter() {
        // SQLite's own LIKE and NOCASE fold only the letters A to Z, so a find that leaned on them
        // would miss this name.
        addPerson(QStringLiteral("Übermann"), QStringLiteral("Jürgen"), QStringLiteral("München"),
                  QStringLiteral("Member"));
        MainWindow window{app()->windowServices()};
        dialogs().searchAnswers = {QStringLiteral("übermann")};
        QVERIFY(app()->_PeopleFind_Action());
        QCOMPARE(window.currentPage(), int(MainWindow::PagePeople));
        QCOMPARE(window.mCurrentPeopleGUID, m_guid.value("Übermann"));
        QCOMPARE(services().beeps, 0);
    }

    // The question comes before the prompt; a save that fails stops the find.
    void aFindAsksAboutUnsavedEditsFirst() {
        MainWindow window{app()->windowServices()};
        auto* button = new QPushButton(window.page(MainWindow::PagePeople));
        // The saver always fails, as a record that cannot be stored would. The button is a child
        // of the page, which deletes it.
        window.setPageSaver(MainWindow::PagePeople, button, [] { return false; });
        window.mCurrentPeopleGUID = m_guid.value("Zander");
        window.DoPanel_People();
        window.mChanged = true;
        button->setEnabled(true);
        services().answers = {Services::Action};
        // An answer is ready although no prompt may come: if one did, the find would go on to
        // Adler and show up in the recorded calls.
        dialogs().searchAnswers = {QStringLiteral("Adler")};
        window.People_Find();
        QCOMPARE(services().alerts.size(), 1);
        QVERIFY(dialogs().calls.isEmpty()); // no prompt
        QCOMPARE(window.currentPage(), int(MainWindow::PagePeople));
        // The edits still count as unsaved, so a later attempt to leave the page can ask again.
        QVERIFY(window.mChanged);
    }
};

int main(int argc, char** argv) {
    // Widgets need the application object first. The test object is declared after it and so is
    // destroyed before it.
    App application(argc, argv);
    TestPeopleListPage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_peoplelist_page.moc"
