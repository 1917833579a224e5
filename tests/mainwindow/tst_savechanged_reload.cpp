// The main window's unsaved-changes question (before a page switch and when
// the window closes) and the reload of flagged lists when it becomes active.

#include "PageFixture.h"

#include "controls/TQSourceList.h"
#include "mainwindow/pages/ControlCentrePage.h"
#include "mainwindow/pages/PeopleListPage.h"
#include "mainwindow/pages/PetListPage.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/GeneralStrings.h"

#include <QCloseEvent>
#include <QPushButton>

// Checks how a MainWindow protects unsaved edits and how it refreshes lists that were flagged as
// out of date. For the edits, showEdited() puts a page with a Save button and a counting saver
// into the window; a queued answer then decides whether a page switch or a close goes on. For the
// lists, rows are written straight to the database, reload flags are set, and an activation event
// must refresh just the flagged lists of the shown page. Both halves run from data tables whose
// last columns hold the expected outcome.
class TestSaveChangedReload : public QObject {
    Q_OBJECT

private:
    // Made new for each data row and destroyed after it, so alerts and beeps can be counted from
    // zero.
    std::unique_ptr<PageFixture> m_fixture;

    Database& db() { return m_fixture->db(); }
    FakeServices& services() { return m_fixture->services; }

    // A record or preferences page that can be saved, shown with edits.
    struct SavablePage {
        // Created by showEdited() as a child of the page, which then owns it. Its enabled state
        // marks the page as having edits.
        QPushButton* button = nullptr;
        // Counts calls of the saver, failed ones included.
        int saves = 0;
        // Set by the test before the question comes up; false makes the saver refuse.
        bool succeeds = true;
    };

    // Brings the window to the given page and marks it as edited. "flag" becomes the window's
    // mChanged, which the preferences rows leave false while their button is enabled.
    void showEdited(MainWindow& window, int page, SavablePage& savable, bool flag) {
        savable.button = new QPushButton(window.page(page));
        // The saver works on the caller's struct by reference, so the test can read the count
        // afterwards. A successful save disables the button, a failed one leaves it enabled and
        // the edits in place.
        window.setPageSaver(page, savable.button, [&savable] {
            ++savable.saves;
            if (savable.succeeds)
                savable.button->setEnabled(false);
            return savable.succeeds;
        });
        // Must match the GUID of the person stored next, and both must be in place before
        // DoPanel_People() runs.
        window.mCurrentPeopleGUID = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
        // The person record page shows stored people only.
        ListData::person(db(), {{QStringLiteral("GUID"), window.mCurrentPeopleGUID},
                                {QStringLiteral("lastname"), QStringLiteral("Adler")}});
        if (page == MainWindow::PagePrefs)
            window.DoPanel_Prefs();
        else
            window.DoPanel_People();
        QCOMPARE(window.currentPage(), page);
        // The edits are marked last, when the page is already shown, so getting there raises no
        // question.
        savable.button->setEnabled(true);
        window.mChanged = flag;
    }

private Q_SLOTS:
    void init() { m_fixture = std::make_unique<PageFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void theQuestionBeforeAPageSwitch_data() {
        // "page" to "succeeds" set up the case; "asked", "saves" and "goesOn" are the expected
        // results. A false "goesOn" means that the window stays on its page with the edits kept.
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("flag");   // the record page's change flag
        QTest::addColumn<bool>("edited"); // its Save button enabled
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("succeeds"); // the save
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("saves");
        QTest::addColumn<bool>("goesOn");
        const int people = MainWindow::PagePeople;
        const int prefs = MainWindow::PagePrefs;
        const int save = Services::Action;
        const int dontSave = Services::Alternate;
        // An answer is queued but must not be used: with flag and button both off, no question
        // appears.
        QTest::newRow("no edits") << people << false << false << save << true << false << 0 << true;
        QTest::newRow("record, saved")
            << people << true << true << save << true << true << 1 << true;
        QTest::newRow("record, save fails: edits stay")
            << people << true << true << save << false << true << 1 << false;
        QTest::newRow("record, don't save")
            << people << true << true << dontSave << true << true << 0 << true;
        // Closing the box without choosing a button counts as staying: nothing is saved and the
        // page does not change.
        QTest::newRow("record, box closed")
            << people << true << true << int(Services::None) << true << true << 0 << false;
        // The change flag is off in the preferences rows, so the enabled button alone must bring
        // up the question.
        QTest::newRow("preferences with edits, saved")
            << prefs << false << true << save << true << true << 1 << true;
        QTest::newRow("preferences, save fails")
            << prefs << false << true << save << false << true << 1 << false;
        QTest::newRow("preferences, don't save")
            << prefs << false << true << dontSave << true << true << 0 << true;
    }

    void theQuestionBeforeAPageSwitch() {
        QFETCH(int, page);
        QFETCH(bool, flag);
        QFETCH(bool, edited);
        QFETCH(int, answer);
        QFETCH(bool, succeeds);
        QFETCH(bool, asked);
        QFETCH(int, saves);
        QFETCH(bool, goesOn);
        MainWindow window{app()->windowServices()};
        SavablePage savable;
        savable.succeeds = succeeds;
        showEdited(window, page, savable, flag);
        // showEdited() always enables the button; this turns it off again for the row without
        // edits.
        savable.button->setEnabled(edited);
        services().answers = {answer};

        // As a click on the people list's item does.
        window.SelectNavigationItem(MainWindow::PagePeopleList);
        QCOMPARE(services().alerts.size(), asked ? 1 : 0);
        QCOMPARE(services().beeps, asked ? 1 : 0);
        if (asked) {
            const FakeServices::Alert& question = services().alerts.first();
            QCOMPARE(question.text, Strings::kUnsaved_Warning());
            QCOMPARE(question.explanation, Strings::kUnsaved_Explanation());
            // The middle button is empty: a page switch offers no Cancel, unlike closing the
            // window.
            QCOMPARE(question.buttons,
                     (QStringList{Strings::kSave(), QString(), Strings::kNoSave()}));
        }
        // Tells "don't save" (0 saves) from "saved" (1), as the window goes on in both cases. A
        // failed save also counts 1, but the window stays.
        QCOMPARE(savable.saves, saves);
        QCOMPARE(window.currentPage(), goesOn ? int(MainWindow::PagePeopleList) : page);
        // Going on clears the flag and disables the button even when the edits were dropped;
        // staying leaves both as they were.
        QCOMPARE(window.mChanged, goesOn ? false : flag);
        QCOMPARE(savable.button->isEnabled(), goesOn ? false : edited);
        // The side bar shows the page that is shown.
        QCOMPARE(window.NavigationList->selectedItem(),
                 window.navigationItem(window.currentPage()));
        // Once answered, the next switch asks nothing.
        if (goesOn) {
            window.DoPanel_Central();
            // The count stays at 1, or at 0 if nothing was asked, because no edits are left to ask
            // about.
            QCOMPARE(services().alerts.size(), asked ? 1 : 0);
        }
    }

    void closingTheWindow_data() {
        // "closes" is the expected result of close(). Only a failed save and Cancel keep the
        // window open.
        QTest::addColumn<bool>("edited");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<bool>("closes");
        QTest::newRow("no edits") << false << int(Services::Action) << true << true;
        QTest::newRow("save") << true << int(Services::Action) << true << true;
        QTest::newRow("save fails") << true << int(Services::Action) << false << false;
        QTest::newRow("don't save") << true << int(Services::Alternate) << true << true;
        QTest::newRow("cancel") << true << int(Services::Cancel) << true << false;
    }

    void closingTheWindow() {
        QFETCH(bool, edited);
        QFETCH(int, answer);
        QFETCH(bool, succeeds);
        QFETCH(bool, closes);
        MainWindow window{app()->windowServices()};
        // The window must be visible first, or the isVisible() check after a successful close
        // would prove nothing.
        window.show();
        SavablePage savable;
        savable.succeeds = succeeds;
        showEdited(window, MainWindow::PagePeople, savable, edited);
        savable.button->setEnabled(edited);
        services().answers = {answer};
        // close() returns whether the window accepted the close event, so a refusal shows up as
        // false.
        QCOMPARE(window.close(), closes);
        QCOMPARE(services().alerts.size(), edited ? 1 : 0);
        // All three buttons are present here, with Cancel in the middle.
        if (edited)
            QCOMPARE(services().alerts.first().buttons,
                     (QStringList{Strings::kSave(), Strings::kCancel(), Strings::kNoSave()}));
        QCOMPARE(window.isVisible(), !closes);
        // A closed window must also leave the application's list of open windows, while a refused
        // close keeps it there.
        QCOMPARE(app()->openWindows().contains(&window), !closes);
    }

    // Seven tests in order; a flag is cleared by the list that reloads for it.
    void reloadingFlaggedLists_data() {
        // "reloaded" and "left" follow from the shown page. With all three flags set, page 1
        // refreshes only lb_Pet, so "reminder" and "people" stay set for a later activation.
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("flags");    // set before the activation
        QTest::addColumn<QStringList>("reloaded"); // lists showing the new rows
        QTest::addColumn<QStringList>("left");     // flags still set after
        const QStringList all = {"pet", "reminder", "people"};
        QTest::newRow("control centre, all three")
            << 0 << all << QStringList{"lb_PetLatest", "lb_Reminder", "lb_PeopleLatest"}
            << QStringList{};
        QTest::newRow("control centre, reminders only")
            << 0 << QStringList{"reminder"} << QStringList{"lb_Reminder"} << QStringList{};
        QTest::newRow("animal list")
            << 1 << all << QStringList{"lb_Pet"} << QStringList{"reminder", "people"};
        QTest::newRow("people list")
            << 3 << all << QStringList{"lb_People"} << QStringList{"pet", "reminder"};
        // The new rows are in the database here too, but without a flag no list may pick them up.
        QTest::newRow("nothing flagged") << 0 << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("breeds page")
            << 9 << QStringList{"genre"} << QStringList{"lb_PrefsGenre"} << QStringList{};
        // The breeds list is not on the shown page, so its flag must stay set.
        QTest::newRow("breeds flagged, control centre shown")
            << 0 << QStringList{"genre"} << QStringList{} << QStringList{"genre"};
    }

    void reloadingFlaggedLists() {
        QFETCH(int, page);
        QFETCH(QStringList, flags);
        QFETCH(QStringList, reloaded);
        QFETCH(QStringList, left);
        // Fixes the day to that of the reminder added below, so that it is due once its list
        // reloads.
        services().fixedNow = QDateTime(QDate(2025, 6, 30), QTime(12, 0));
        MainWindow window{app()->windowServices()};
        // Visits the list pages before the new rows exist, then returns to the control centre. A
        // row "New" found later can therefore only come from a later load.
        window.DoPanel_PetList();
        window.DoPanel_PeopleList();
        window.DoPanel_Central();
        // Page 0 needs no case, as the control centre is already shown.
        switch (page) {
        case 1:
            window.DoPanel_PetList();
            break;
        case 3:
            window.DoPanel_PeopleList();
            break;
        case 9:
            window.DoPanel_Genre();
            break;
        default:
            break;
        }
        // What other windows saved meanwhile.
        const QString pet = ListData::pet(db(), {{QStringLiteral("name"), QStringLiteral("New")},
                                                 {QStringLiteral("intake_day"), "2025-06-30"}});
        // Each new row carries the text "New" in the column searched below, so one search fits all
        // six lists.
        ListData::person(db(), {{QStringLiteral("lastname"), QStringLiteral("New")}});
        ListData::reminder(db(), QStringLiteral("2025-06-30 09:00:00"), QStringLiteral("pet"), pet,
                           QStringLiteral("New"));
        db().execute(QStringLiteral("INSERT INTO breed (genre, breed) VALUES ('Dog', 'New')"));
        // Each flag is assigned outright, so whatever the page switches left in them does not
        // matter.
        window.reload_LB_Pet = flags.contains("pet");
        window.reload_LB_Reminder = flags.contains("reminder");
        window.reload_LB_People = flags.contains("people");
        window.reload_LB_Genre = flags.contains("genre");

        // Sent directly, the event is handled before sendEvent() returns, and the test does not
        // depend on the desktop giving the window focus.
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&window, &activate);

        for (const char* name : {"lb_PetLatest", "lb_Reminder", "lb_PeopleLatest", "lb_Pet",
                                 "lb_People", "lb_PrefsGenre"}) {
            const auto* list = control<myListBox>(window, name);
            // The reminder and breed lists have the searched text in column 1, the other four in
            // column 0.
            const int col =
                qstrcmp(name, "lb_Reminder") == 0 || qstrcmp(name, "lb_PrefsGenre") == 0 ? 1 : 0;
            // Checks both ways: a listed name must show the new row, and any other list, hidden
            // ones included, must not.
            QCOMPARE(rowOf(*list, col, QStringLiteral("New")) >= 0,
                     reloaded.contains(QString::fromLatin1(name)));
        }
        // Collected in the order pet, reminder, people, genre. The comparison with "left" depends
        // on order, so the data rows must use the same one.
        QStringList still;
        if (window.reload_LB_Pet)
            still.append("pet");
        if (window.reload_LB_Reminder)
            still.append("reminder");
        if (window.reload_LB_People)
            still.append("people");
        if (window.reload_LB_Genre)
            still.append("genre");
        QCOMPARE(still, left);
    }
};

int main(int argc, char** argv) {
    // The fixtures and windows made during the run need the application object, so it comes first
    // and is destroyed last.
    App application(argc, argv);
    TestSaveChangedReload test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_savechanged_reload.moc"
