// The control centre and its due reminders: the page method, the list by the
// clock service's local day, opening a reminder (it is discharged only once
// its record is shown), the context menu, and the delete.

#include "PageFixture.h"

#include "controls/ErrorProvider.h"
#include "controls/TQSourceList.h"
#include "db/ReminderStore.h"
#include "mainwindow/pages/ControlCentrePage.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/PagesStrings.h"
#include "text/strings/TabsStrings.h"

#include <QLabel>
#include <QPushButton>

// Drives a MainWindow through its control centre and checks both what is shown and the database
// rows behind it. init() gives each test and each data row a new fixture with a fixed clock, one
// animal and one person, whose ids serve as the records that reminders point to. Most tests add
// their reminders first and then build the window, so its lists load with those rows in place.
// Answers to questions are queued in services().answers beforehand, while messages, beeps and
// dialog calls are read back afterwards.
class TestReminderPage : public QObject {
    Q_OBJECT

private:
    // Null outside the span from init() to cleanup(), so the three accessors below may only be
    // called in between.
    std::unique_ptr<PageFixture> m_fixture;
    // Ids handed out by ListData in init(); they mean something only in the current fixture's
    // database.
    QString m_pet;
    QString m_person;

    Database& db() { return m_fixture->db(); }
    FakeServices& services() { return m_fixture->services; }
    RecordingDialogs& dialogs() { return m_fixture->dialogs; }

    // Returns the new reminder's id, by which tests open it or look it up again. The title is "Dog
    // Rex" for all of them, so rows are told apart by their text.
    QString addReminder(const QString& when, const QString& table, const QString& record,
                        const QString& text) {
        return ListData::reminder(db(), when, table, record, text, QStringLiteral("Dog Rex"));
    }

private Q_SLOTS:
    void init() {
        // Qt Test calls init() before each test function and each data row, so no reminder, queued
        // answer or recorded message carries over.
        m_fixture = std::make_unique<PageFixture>();
        // The reminder dates in the tests are chosen around this moment, so moving it changes
        // which of them are due.
        services().fixedNow = QDateTime(QDate(2025, 6, 30), QTime(8, 0));
        m_pet = ListData::pet(db(), {{QStringLiteral("name"), QStringLiteral("Rex")},
                                     {QStringLiteral("genre"), QStringLiteral("Dog")},
                                     {QStringLiteral("intake_day"), QStringLiteral("2025-06-01")}});
        m_person = ListData::person(db(), {{QStringLiteral("lastname"), QStringLiteral("Miller")}});
    }
    // The windows are locals of the test functions and are already destroyed here, so they never
    // outlive the database and services they use.
    void cleanup() { m_fixture.reset(); }

    void thePageShowsAddressAndLists() {
        // Still counts as today although the clock says 08:00. The next reminder, one minute
        // later, belongs to tomorrow, so the limit is the end of the day and not the present
        // moment.
        addReminder(QStringLiteral("2025-06-30 23:59:00"), QStringLiteral("pet"), m_pet,
                    QStringLiteral("today"));
        addReminder(QStringLiteral("2025-07-01 00:00:00"), QStringLiteral("pet"), m_pet,
                    QStringLiteral("tomorrow"));
        addReminder(QStringLiteral("2025-05-02 10:00:00"), QStringLiteral("pet"), m_pet,
                    QStringLiteral("old"));
        // Set before the window is built; the label must then show it with its line breaks kept.
        app()->mAddress = QStringLiteral("Paws e.V.\nMain Street 1\n12345 Town");
        MainWindow window{app()->windowServices()};
        ControlCentrePage* centre = window.controlCentre();
        QCOMPARE(window.currentPage(), 0);
        QCOMPARE(control<QLabel>(window, "lbl_Address")->text(), app()->mAddress);
        QCOMPARE(column(*centre->lb_PetLatest, 0), QStringList{"Rex"});
        QCOMPARE(column(*centre->lb_PeopleLatest, 0), QStringList{"Miller"});
        // Column 1 holds the reminder text. The rows were added as today, tomorrow, old, but come
        // back by time with 2 May first and 1 July left out.
        QCOMPARE(column(*centre->lb_Reminder, 1), (QStringList{"old", "today"}));
        QCOMPARE(centre->lb_Reminder->CellHelpTag(1, 1), QStringLiteral("Dog Rex\ntoday"));
        QCOMPARE(centre->lb_PeopleLatest->ColumnCount(), 5);
        for (const char* name : {"lbl_MainReminder", "lbl_MainPeople", "lbl_MainVacccination",
                                 "lbl_MainMedication", "lb_VaccMain", "lb_MedicMain"})
            QVERIFY2(window.findChild<QWidget*>(QString::fromLatin1(name)), name);

        // Sorting by the date column goes by date and time.
        centre->lb_Reminder->setHeadingIndex(0);
        centre->lb_Reminder->setSortDirection(Qt::DescendingOrder);
        centre->lb_Reminder->Sort();
        QCOMPARE(column(*centre->lb_Reminder, 1), (QStringList{"today", "old"}));

        // The next day the list holds tomorrow's too, once the page is shown.
        services().fixedNow = QDateTime(QDate(2025, 7, 1), QTime(0, 1));
        window.DoPanel_Central();
        // No reminder was added: the third row is the one for 00:00 on 1 July, left out before and
        // due under the new date.
        QCOMPARE(centre->lb_Reminder->RowCount(), 3);
    }

    void openingAReminder_data() {
        // "collapsed" names the navigation section closed beforehand, empty for none. "page" is
        // the page expected afterwards: 2 for an animal, 4 for a person, and 0 when opening fails
        // and the control centre stays.
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("recordExists");
        QTest::addColumn<QString>("collapsed");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("discharged");
        QTest::addColumn<QString>("message"); // empty: none
        QTest::newRow("animal") << "pet" << true << "" << 2 << true << "";
        QTest::newRow("animal, section collapsed")
            << "pet" << true << Strings::kNav_Animal() << 2 << true << "";
        QTest::newRow("person") << "people" << true << "" << 4 << true << "";
        QTest::newRow("person, section collapsed")
            << "people" << true << Strings::kNav_People() << 4 << true << "";
        QTest::newRow("animal gone")
            << "pet" << false << "" << 0 << false << Strings::kReminder_RecordGone();
        QTest::newRow("person gone")
            << "people" << false << "" << 0 << false << Strings::kReminder_RecordGone();
        // The id belongs to a stored animal here, so only the table name can make the opening
        // fail, and it has a message of its own.
        QTest::newRow("unknown table")
            << "diary" << true << "" << 0 << false << Strings::kReminder_NoRecord();
    }

    void openingAReminder() {
        QFETCH(QString, table);
        QFETCH(bool, recordExists);
        QFETCH(QString, collapsed);
        QFETCH(int, page);
        QFETCH(bool, discharged);
        QFETCH(QString, message);
        // Any table other than "people" takes the animal's id, "diary" included.
        QString record = table == QLatin1String("people") ? m_person : m_pet;
        // A well-formed id that no stored record has, so the reminder points to nothing.
        if (!recordExists)
            record = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
        const QString guid =
            addReminder(QStringLiteral("2025-06-29 10:00:00"), table, record, QStringLiteral("r"));
        // One hour later than the first, so it sorts to row 1 and leaves the reminder under test
        // at row 0. It must survive in each case, which shows that opening discharges one reminder
        // and not the whole list.
        addReminder(QStringLiteral("2025-06-29 11:00:00"), QStringLiteral("pet"), m_pet,
                    QStringLiteral("other"));
        MainWindow window{app()->windowServices()};
        if (!collapsed.isEmpty())
            window.NavigationList->CollapseSection(collapsed);
        myListBox* list = window.controlCentre()->lb_Reminder;
        // Enter acts on the selected row, so the selection has to come first.
        list->setListIndex(0);
        QTest::keyClick(list, Qt::Key_Enter);

        QCOMPARE(window.currentPage(), page);
        // The right page alone is not enough, it must hold the right record. Rows that expect page
        // 0 skip both checks.
        if (page == MainWindow::PagePet)
            QCOMPARE(window.mCurrentPetGUID, record);
        if (page == MainWindow::PagePeople)
            QCOMPARE(window.mCurrentPeopleGUID, record);
        // The store, the table and the list must agree. Two reminders become 1 after a discharge
        // and stay 2 after a refusal, so the list also has to be reloaded once the row is deleted.
        QCOMPARE(ReminderStore(db()).target(guid).has_value(), !discharged);
        QCOMPARE(ListData::count(db(), QStringLiteral("reminder")), discharged ? 1 : 2);
        QCOMPARE(list->RowCount(), discharged ? 1 : 2);
        QCOMPARE(services().messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(services().beeps, message.isEmpty() ? 0 : 1);
    }

    // A reminder deleted meanwhile (by the reminder dialog, say) is reported;
    // a failing delete leaves the reminder.
    void goneOrUndeletable() {
        const QString guid = addReminder(QStringLiteral("2025-06-29 10:00:00"),
                                         QStringLiteral("pet"), m_pet, QStringLiteral("r"));
        MainWindow window{app()->windowServices()};
        ControlCentrePage* centre = window.controlCentre();
        // Runs after the window has loaded its list, so the list still shows a row that the
        // database no longer has. Opening it must report this and also reload, which brings the
        // row count to 0.
        db().execute(QStringLiteral("DELETE FROM reminder"));
        centre->ReminderOpen(guid);
        QCOMPARE(window.currentPage(), 0);
        QCOMPARE(services().messages, QStringList{Strings::kReminder_Gone()});
        QCOMPARE(centre->lb_Reminder->RowCount(), 0);

        const QString again = addReminder(QStringLiteral("2025-06-29 10:00:00"),
                                          QStringLiteral("pet"), m_pet, QStringLiteral("r"));
        // Throwing from the tracer makes this one statement fail. Other statements pass, so the
        // animal can still be read and shown.
        Database::setTracer([](const QString& sql) {
            if (sql.startsWith(QLatin1String("DELETE FROM reminder")))
                throw DatabaseError(8, QStringLiteral("attempt to write a readonly database"));
        });
        centre->ReminderOpen(again);
        // Removed before the checks, because a failing QCOMPARE returns at once and the tracer,
        // set on the Database class and not on the fixture, would stay for later tests.
        Database::setTracer({});
        // The record is shown before the delete is tried, so the page has changed even though the
        // delete failed.
        QCOMPARE(window.currentPage(), int(MainWindow::PagePet));
        // The message from the first half is still recorded, hence last().
        QCOMPARE(
            services().messages.last(),
            QStringLiteral("Error deleting from reminder: attempt to write a readonly database"));
        QVERIFY(ReminderStore(db()).target(again));
    }

    // Edits that cannot be saved stop the opening: nothing shown, nothing
    // deleted.
    void unsavedEditsComeFirst() {
        const QString guid = addReminder(QStringLiteral("2025-06-29 10:00:00"),
                                         QStringLiteral("pet"), m_pet, QStringLiteral("r"));
        MainWindow window{app()->windowServices()};
        auto* save = new QPushButton(window.page(MainWindow::PagePeople));
        // Refuses each time, as a save that fails would.
        window.setPageSaver(MainWindow::PagePeople, save, [] { return false; });
        window.mCurrentPeopleGUID = m_person;
        window.DoPanel_People();
        // Flag and button are set after the page is shown, so the switch to it has no edits to ask
        // about.
        window.mChanged = true;
        save->setEnabled(true);
        // The answer is to save. As the saver returns false, the window stays on the person page,
        // though the reminder's animal exists and could be shown.
        services().answers = {Services::Action};
        window.controlCentre()->ReminderOpen(guid);
        QCOMPARE(window.currentPage(), int(MainWindow::PagePeople));
        QVERIFY(ReminderStore(db()).target(guid));
    }

    // The page icons open the About window; a click on an error mark shows
    // its message.
    void iconsAndErrorMarks() {
        MainWindow window{app()->windowServices()};
        QVERIFY(control<QWidget>(window, "cv_Icon")->isEnabled());
        window.controlCentre()->cv_Icon_DoubleClick(10, 10);
        QCOMPARE(dialogs().methods(), QStringList{"about"});

        auto* field = new QWidget(window.page(MainWindow::PagePet));
        window.ErrorProvider1->ShowError(field, QStringLiteral("Please enter a name."));
        // Emitting the signal takes the place of a real click; the window has to be connected to
        // it for the message to appear.
        Q_EMIT window.ErrorProvider1->MouseDown(field, 2, 3);
        QCOMPARE(services().messages, QStringList{"Please enter a name."});
    }

    void theContextMenu() {
        addReminder(QStringLiteral("2025-06-29 10:00:00"), QStringLiteral("pet"), m_pet,
                    QStringLiteral("first"));
        addReminder(QStringLiteral("2025-06-29 11:00:00"), QStringLiteral("pet"), m_pet,
                    QStringLiteral("second"));
        MainWindow window{app()->windowServices()};
        ControlCentrePage* centre = window.controlCentre();
        QMenu below;
        // Row -1 stands for a click below the last row.
        QVERIFY(!centre->lb_Reminder_ConstructContextualMenu(&below, -1)); // no menu
        QVERIFY(below.isEmpty());

        QMenu menu;
        // Building the menu must also select the clicked row, because the commands act on the
        // selection. Here that makes "second" the target of Delete.
        QVERIFY(centre->lb_Reminder_ConstructContextualMenu(&menu, 1));
        QCOMPARE(centre->lb_Reminder->ListIndex(), 1);
        QCOMPARE(itemTexts(menu),
                 (QStringList{Strings::kOpen(), Strings::kEdit(), "-", Strings::kDelete()}));

        // Delete, cancelled, then confirmed: only the selected one goes.
        services().answers = {Services::Cancel, Services::Action};
        QVERIFY(centre->lb_Reminder_ContextualMenuAction(itemNamed(menu, Strings::kDelete())));
        QCOMPARE(centre->lb_Reminder->RowCount(), 2);
        QVERIFY(centre->lb_Reminder_ContextualMenuAction(itemNamed(menu, Strings::kDelete())));
        QCOMPARE(column(*centre->lb_Reminder, 1), QStringList{"first"});
        QCOMPARE(services().beeps, 2);

        // Edit opens the reminder dialog and reloads afterwards.
        centre->lb_Reminder->setListIndex(0);
        // Read before the edit, since the reload afterwards clears the selection, as the -1 below
        // shows.
        const QString guid = centre->lb_Reminder->RowTag(0).toString();
        QVERIFY(centre->lb_Reminder_ContextualMenuAction(itemNamed(menu, Strings::kEdit())));
        QCOMPARE(dialogs().calls, (QList<RecordingDialogs::Call>{{"editReminder", {guid}}}));
        QCOMPARE(centre->lb_Reminder->ListIndex(), -1);

        // Without a selected row the commands do nothing.
        QVERIFY(centre->lb_Reminder_ContextualMenuAction(itemNamed(menu, Strings::kOpen())));
        // Open was accepted as a known command, but the reload left no row selected, so the page
        // stays. A null action is not handled at all and gives false.
        QCOMPARE(window.currentPage(), 0);
        QVERIFY(!centre->lb_Reminder_ContextualMenuAction(nullptr));
    }
};

int main(int argc, char** argv) {
    // Widgets need the application object first, so it is built before the test runs. qExec()
    // returns the number of failures, which becomes the exit code.
    App application(argc, argv);
    TestReminderPage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reminder_page.moc"
